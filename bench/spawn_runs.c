/* Runs a command N times, one after the other, with its output thrown away,
 * and prints the wall time of all the runs in seconds: start-up costs of a
 * few milliseconds measured without a shell's own costs in between.
 *   spawn_runs N COMMAND [ARGUMENT...]
 */
#define _GNU_SOURCE
#include <fcntl.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char **environ;

int main(int argc, char **argv)
{
    if (argc < 3) {
        fprintf(stderr, "usage: spawn_runs N COMMAND [ARGUMENT...]\n");
        return 2;
    }
    const long runs = strtol(argv[1], NULL, 10);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    struct timespec start, end;
    clock_gettime(CLOCK_MONOTONIC, &start);
    long failed = 0;
    for (long i = 0; i < runs; ++i) {
        pid_t child;
        if (posix_spawnp(&child, argv[2], &actions, NULL, argv + 2, environ) != 0) {
            perror(argv[2]);
            return 2;
        }
        int status = 0;
        waitpid(child, &status, 0);
        failed += !WIFEXITED(status) || WEXITSTATUS(status) != 0;
    }
    clock_gettime(CLOCK_MONOTONIC, &end);
    posix_spawn_file_actions_destroy(&actions);
    printf("%.6f\n", (double)(end.tv_sec - start.tv_sec) + (end.tv_nsec - start.tv_nsec) / 1e9);
    if (failed)
        fprintf(stderr, "%s: %ld of %ld runs did not exit with 0\n", argv[2], failed, runs);
    return 0;
}
