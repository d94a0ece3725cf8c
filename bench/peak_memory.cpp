// Runs a command and writes its peak memory (resident, in KB) to a file, as
// measured from this small parent. A child started straight from a benchmark
// harness counts the harness's own memory as its peak: the kernel carries the
// peak of the address space the child started in (the harness's, until the
// exec) into the child's.
//
//   peak_memory [--preload LIBRARY] REPORT COMMAND [ARGUMENT...]
//
// --preload sets LD_PRELOAD for the command only, so that a library meant for
// it (the paint probe) is not loaded into this parent. Exits as the command did.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

extern char **environ;

int main(int argc, char *argv[])
{
    int first = 1;
    const char *preload = nullptr;
    if (argc > 2 && std::strcmp(argv[1], "--preload") == 0) {
        preload = argv[2];
        first = 3;
    }
    if (argc - first < 2) {
        std::fprintf(stderr,
                     "usage: peak_memory [--preload LIBRARY] REPORT COMMAND [ARGUMENT...]\n");
        return 2;
    }
    const char *report = argv[first];
    if (preload)
        setenv("LD_PRELOAD", preload, 1);
    pid_t child = 0;
    const int failed =
        posix_spawnp(&child, argv[first + 1], nullptr, nullptr, argv + first + 1, environ);
    if (failed != 0) {
        std::fprintf(stderr, "peak_memory: %s: %s\n", argv[first + 1], std::strerror(failed));
        return 127;
    }
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) < 0) {
        std::perror("peak_memory: wait4");
        return 127;
    }
    std::FILE *out = std::fopen(report, "w");
    if (!out) {
        std::perror(report);
        return 127;
    }
    std::fprintf(out, "%ld\n", usage.ru_maxrss);
    std::fclose(out);
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return WEXITSTATUS(status);
}
