#include "assets/BuildNumber.h"


namespace qz {
namespace {

constexpr int digit(char c) { return c >= '0' && c <= '9' ? c - '0' : 0; }

// __DATE__ is "Mmm dd yyyy" (day padded with a space), __TIME__ "hh:mm:ss".
constexpr std::int64_t fromCompilerStamp(const char* date, const char* time) {
    constexpr const char* months = "JanFebMarAprMayJunJulAugSepOctNovDec";
    int month = 0;
    for (int m = 0; m < 12; ++m) {
        if (date[0] == months[m * 3] && date[1] == months[m * 3 + 1] && date[2] == months[m * 3 + 2]) month = m + 1;
    }
    const int day = digit(date[4]) * 10 + digit(date[5]);
    const int year = digit(date[7]) * 1000 + digit(date[8]) * 100 + digit(date[9]) * 10 + digit(date[10]);
    const int hour = digit(time[0]) * 10 + digit(time[1]);
    const int minute = digit(time[3]) * 10 + digit(time[4]);
    return ((((static_cast<std::int64_t>(year) * 100 + month) * 100 + day) * 100 + hour) * 100) + minute;
}

} // namespace

std::int64_t buildNumber() {
#ifdef QZ_BUILD_NUMBER
    // A packaging script may pin the number (0 marks a development build).
    static constexpr std::int64_t kBuild = QZ_BUILD_NUMBER;
#else
    static constexpr std::int64_t kBuild = fromCompilerStamp(__DATE__, __TIME__);
#endif
    return kBuild;
}

} // namespace qz
