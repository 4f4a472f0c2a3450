// Quorvane: the native client. The application shell (app/shell) runs the
// program; main only hands over the command line.
#define SDL_MAIN_HANDLED
#include <SDL.h>

#include "app/shell/MainLoop.h"
#include "util/HeapTrim.h"

int main(int argc, char* argv[]) {
    qz::tuneHeap();
    // The free pages go back from a thread of its own: a walk of a
    // fragmented heap would hold up a frame.
    const qz::HeapKeeper keeper;
    return qz::runApp(argc, argv);
}
