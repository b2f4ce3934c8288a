#pragma once
// Runs a helper program over a data folder and kills it with SIGKILL a while after it has said "ready"
// on its standard output: what the store crash test and the kill soak do at every kill point.

#include <chrono>
#include <csignal>
#include <filesystem>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fb::test {

// Empty when the program started and died of the kill, otherwise what went wrong.
inline std::string RunAndKill(const char* program, const std::filesystem::path& dir,
                              std::chrono::microseconds life) {
    int ready[2];
    if (::pipe(ready) != 0) {
        return "pipe failed";
    }
    const pid_t pid = ::fork();
    if (pid < 0) {
        return "fork failed";
    }
    if (pid == 0) {
        ::dup2(ready[1], STDOUT_FILENO);
        ::close(ready[0]);
        ::close(ready[1]);
        ::execl(program, program, dir.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(ready[1]);
    // Wait (generously: sanitizers, a busy machine) for the first complete round before the delay.
    pollfd wait{ready[0], POLLIN, 0};
    const bool started = ::poll(&wait, 1, 30000) == 1;
    ::close(ready[0]);
    if (started) {
        std::this_thread::sleep_for(life);
    }
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!started) {
        return std::string(program) + " did not start";
    }
    // Anything else means it ended by itself: it failed to start or crashed.
    if (!(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)) {
        return std::string(program) + " ended by itself (status " + std::to_string(status) + ")";
    }
    return {};
}

} // namespace fb::test
