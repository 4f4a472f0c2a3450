/* Counts the frames a program presents: preloaded into it, it wraps
 * SDL_GL_SwapWindow and keeps the count in the first 8 bytes of the file
 * named by QZ_FRAME_COUNTER (mapped shared, so a watcher reads it live).
 * With QZ_FRAME_FINISH set it also waits for each frame's drawing to end
 * before the swap (glFinish). A real window's swap makes the software
 * rasterizer draw the whole frame; the headless driver's does not, and a
 * frame nobody reads is then mostly dropped when the next one starts, so
 * without the wait the figures leave out most of what a player's frame
 * costs. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <unistd.h>

typedef void (*SwapFn)(void*);
typedef void (*FinishFn)(void);
typedef void* (*ProcFn)(const char*);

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
    static FinishFn finish;
    static int looked;
    if (!looked) {
        looked = 1;
        const char* wanted = getenv("QZ_FRAME_FINISH");
        ProcFn proc = (ProcFn)dlsym(RTLD_NEXT, "SDL_GL_GetProcAddress");
        if (wanted && *wanted && *wanted != '0' && proc) finish = (FinishFn)proc("glFinish");
    }
    if (finish) finish();
    volatile uint64_t* c = counter();
    if (c) __atomic_add_fetch(c, 1, __ATOMIC_RELAXED);
    if (real) real(window);
}
