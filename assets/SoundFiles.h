#pragma once

#include <memory>
#include <string>

namespace qz {

// A sound file name fit to be appended to a folder and to a request path:
// non-empty, no path separator, no "..", no ':' and no control byte.
bool soundFileNameSafe(const std::string& name);

// The effect files of the content server's "sound/" folder, each downloaded
// once into a folder of the disk cache on a thread of its own, so a frame
// never waits for one. A file the server does not have (404) is logged once
// and never asked for again during the run; any other failure is logged and
// tried again after a pause. Main thread only (the downloads share their
// state with it under a lock).
class SoundFiles {
public:
    enum class Status { Ready, Fetching, Missing };

    // `dir` ends with a path separator and is created with the first download.
    SoundFiles(std::string baseUrl, std::string dir);
    ~SoundFiles();
    SoundFiles(const SoundFiles&) = delete;
    SoundFiles& operator=(const SoundFiles&) = delete;

    // Ready when the file is in the folder (from this run or an earlier one);
    // otherwise starts its download unless one runs or the last one failed a
    // moment ago, and answers Fetching, or Missing for a file the server does
    // not have or a name that is refused.
    Status want(const std::string& name);
    // The player could not read the file found in the folder (one an
    // earlier run kept, perhaps cut short): removes it and downloads it
    // again, with a log line, and answers true; want() says Fetching until
    // it lands. False, and nothing done, for a file this run downloaded
    // itself, so a file is fetched again at most once.
    bool refetch(const std::string& name);

    const std::string& dir() const { return dir_; }

    struct Shared;

private:
    std::string baseUrl_;
    std::string dir_;
    std::shared_ptr<Shared> shared_;
};

} // namespace qz
