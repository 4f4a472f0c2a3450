// The portrait picture of a character class.
#include <string>

#include "hud/Hud.h"

namespace qz {

std::string classPortraitPath(int classId, int gender) {
    // Class 8 has one portrait, the female one.
    if (classId == 8) return "img/class-f8.jpg";
    return std::string("img/class-") + (gender == 1 ? "f" : "m") + std::to_string(classId) + ".jpg";
}

}  // namespace qz
