#pragma once
#include <SDL.h>

#include <string>

namespace qz {

// A start-up failure that ends the program: the Portuguese text goes to the
// log (and with it to the standard error stream and, once it is open, the
// performance log) and to an error message box titled "Quorvane". Without a
// display the box cannot appear; the log line still tells what happened.
void reportStartupFailure(SDL_Window* window, const std::string& text);

}  // namespace qz
