/* Runs one CTest test and adds a line of what it cost to a file:
 *
 *     qz_cpu_launcher <file> <name> <program> [args...]
 *
 * appends "<CPU seconds>\t<wall seconds>\t<status>\t<name>\n", where the CPU
 * time is the user and system time of the program and of every process it
 * started and waited for (the sanitized client, the fake service). On a
 * machine of two cores that, not the wall time, is what a run has to get
 * through; scripts/ci-budget reads the file. The program's exit status or
 * the signal that ended it is passed on as it stands, so CTest sees the test
 * exactly as it would without the launcher. A line that cannot be written
 * is reported on standard error and changes nothing else. */
#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static volatile pid_t child = 0;

static void forward(int sig) {
    if (child > 0) kill(child, sig);
}

static double seconds(struct timeval t) { return (double)t.tv_sec + (double)t.tv_usec / 1e6; }

static double now(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec + (double)t.tv_nsec / 1e9;
}

static void record(const char* file, const char* name, double cpu, double wall, int status) {
    char line[4096];
    /* One write of a whole line to a file opened for appending: lines of
     * tests running side by side never interleave. */
    const int n = snprintf(line, sizeof line, "%.3f\t%.3f\t%d\t%s\n", cpu, wall, status, name);
    if (n <= 0 || (size_t)n >= sizeof line) {
        fprintf(stderr, "qz_cpu_launcher: name too long to record: %.80s...\n", name);
        return;
    }
    const int fd = open(file, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0 || write(fd, line, (size_t)n) != n)
        fprintf(stderr, "qz_cpu_launcher: cannot add to %s: %s\n", file, strerror(errno));
    if (fd >= 0) close(fd);
}

int main(int argc, char** argv) {
    if (argc < 4) {
        fprintf(stderr, "usage: qz_cpu_launcher <file> <name> <program> [args...]\n");
        return 2;
    }
    const double start = now();
    const pid_t pid = fork();
    if (pid < 0) {
        perror("qz_cpu_launcher: fork");
        return 2;
    }
    if (pid == 0) {
        execv(argv[3], argv + 3);
        fprintf(stderr, "qz_cpu_launcher: cannot start %s: %s\n", argv[3], strerror(errno));
        _exit(127);
    }
    /* A signal to end the test (CTest's time limit, Ctrl-C) goes on to the
     * program, and its cost is still recorded when it ends. */
    child = pid;
    struct sigaction pass;
    memset(&pass, 0, sizeof pass);
    pass.sa_handler = forward;
    sigemptyset(&pass.sa_mask);
    sigaction(SIGTERM, &pass, NULL);
    sigaction(SIGINT, &pass, NULL);
    sigaction(SIGHUP, &pass, NULL);
    int status = 0;
    struct rusage usage;
    memset(&usage, 0, sizeof usage);
    pid_t got;
    while ((got = wait4(pid, &status, 0, &usage)) < 0 && errno == EINTR) {
    }
    if (got != pid) {
        perror("qz_cpu_launcher: wait4");
        return 2;
    }
    const double cpu = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    record(argv[1], argv[2], cpu, now() - start, code);
    if (WIFSIGNALED(status)) {
        /* Ended by a signal: end the same way, without a core of our own. */
        const int sig = WTERMSIG(status);
        struct rlimit none = {0, 0};
        setrlimit(RLIMIT_CORE, &none);
        signal(sig, SIG_DFL);
        raise(sig);
    }
    return code;
}
