// Quorvane: the native client. The application shell (app/shell) runs the
// program; main only hands over the command line.
#define SDL_MAIN_HANDLED
#include <SDL.h>

#include "app/shell/MainLoop.h"
#include "util/HeapTrim.h"

int main(int argc, char* argv[]) {
    qz::tuneHeap();
    return qz::runApp(argc, argv);
}
