/* Counts the frames a program presents: preloaded into it, it wraps
 * SDL_GL_SwapWindow and keeps the count in the first 8 bytes of the file
 * named by QZ_FRAME_COUNTER (mapped shared, so a watcher reads it live). */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <unistd.h>

typedef void (*SwapFn)(void*);

static volatile uint64_t* counter(void) {
    static volatile uint64_t* mapped;
    static int tried;
    if (!tried) {
        tried = 1;
        const char* path = getenv("QZ_FRAME_COUNTER");
        int fd = path ? open(path, O_RDWR | O_CREAT, 0644) : -1;
        if (fd >= 0 && ftruncate(fd, 8) == 0) {
            void* p = mmap(0, 8, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
            if (p != MAP_FAILED) mapped = (volatile uint64_t*)p;
        }
        if (fd >= 0) close(fd);
    }
    return mapped;
}

void SDL_GL_SwapWindow(void* window) {
    static SwapFn real;
    if (!real) real = (SwapFn)dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
    volatile uint64_t* c = counter();
    if (c) __atomic_add_fetch(c, 1, __ATOMIC_RELAXED);
    if (real) real(window);
}
