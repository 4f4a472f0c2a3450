/* Counts and times the allocator's heap walks in a program it is preloaded
 * into: each call of mallinfo2 (a measure of the free memory) and of
 * malloc_trim (giving free pages back) walks every free block of every
 * heap. The totals, by the frame thread (the process's first) and the
 * others, are written again after each call to the file named by
 * QZ_HEAP_WALKS, so a watcher reads them while the program runs. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <malloc.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

struct Tally {
    unsigned long count;
    double totalMs, maxMs;
};

/* [measure|trim][frame thread|other] */
static struct Tally tallies[2][2];
static pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;

static double nowMs(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec * 1000.0 + (double)t.tv_nsec / 1e6;
}

static void note(int kind, double ms) {
    const int other = gettid() != getpid();
    pthread_mutex_lock(&lock);
    struct Tally* t = &tallies[kind][other];
    t->count++;
    t->totalMs += ms;
    if (ms > t->maxMs) t->maxMs = ms;
    const char* path = getenv("QZ_HEAP_WALKS");
    if (path) {
        char text[1024];
        int n = 0;
        static const char* kinds[2] = {"measure (mallinfo2)", "trim (malloc_trim)"};
        static const char* threads[2] = {"frame thread", "other threads"};
        for (int k = 0; k < 2; ++k)
            for (int o = 0; o < 2; ++o)
                n += snprintf(text + n, sizeof text - (size_t)n, "heap walks, %s on the %s: %lu, %.1f ms in all, %.2f ms at most\n",
                              kinds[k], threads[o], tallies[k][o].count, tallies[k][o].totalMs, tallies[k][o].maxMs);
        int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd >= 0) {
            ssize_t w = write(fd, text, (size_t)n);
            (void)w;
            close(fd);
        }
    }
    pthread_mutex_unlock(&lock);
}

struct mallinfo2 mallinfo2(void) {
    static struct mallinfo2 (*real)(void);
    if (!real) real = (struct mallinfo2 (*)(void))dlsym(RTLD_NEXT, "mallinfo2");
    const double t0 = nowMs();
    struct mallinfo2 info = real();
    note(0, nowMs() - t0);
    return info;
}

int malloc_trim(size_t pad) {
    static int (*real)(size_t);
    if (!real) real = (int (*)(size_t))dlsym(RTLD_NEXT, "malloc_trim");
    const double t0 = nowMs();
    int rc = real(pad);
    note(1, nowMs() - t0);
    return rc;
}
