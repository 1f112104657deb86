#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <functional>

namespace velmo::test {

// Runs `body` in a child process and returns its exit status, or 128 plus
// the signal's number when a signal ended it. The child ends with _exit, so
// none of the test program's exit handlers run twice.
inline int runInChild(const std::function<int()>& body) {
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int status = body();
        std::fflush(nullptr);
        ::_exit(status);
    }
    if (pid < 0) {
        return -1;
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Caps the size of the files this process may write, as a full disk would:
// a write past the cap fails with EFBIG (SIGXFSZ is ignored, so it does not
// end the process). Binds the superuser too. Meant for a child process.
inline void capFileSize(rlim_t bytes) {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

// Lifts the cap again, up to the hard limit.
inline void uncapFileSize() {
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = limit.rlim_max;
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

}  // namespace velmo::test
