#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace rankd::test {

/// A program run by a test. It gets SIGTERM if the test process dies, so
/// nothing it started outlives a crashed test; destroying a child that still
/// runs kills it.
class ChildProcess {
public:
    struct Launch {
        /// The program's path first, then its arguments.
        std::vector<std::string> argv;
        /// Standard output and error go to this file (appended); empty keeps the test's.
        std::filesystem::path output;
        /// Where it runs; empty for the test's own directory.
        std::filesystem::path workingDirectory;
    };

    /// Starts it; null when it could not be started (the program not found, say).
    [[nodiscard]] static std::unique_ptr<ChildProcess> start(const Launch& launch);
    /// Starts it and waits up to `timeout`; its exit code, or nothing when it
    /// did not start, did not end in time (then killed) or died of a signal.
    [[nodiscard]] static std::optional<int> run(const Launch& launch, std::chrono::milliseconds timeout);

    explicit ChildProcess(pid_t pid);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    [[nodiscard]] pid_t pid() const { return m_pid; }
    void signal(int number) const;
    /// Its exit code once it ends within `timeout`; nothing on a time-out or a death by signal.
    [[nodiscard]] std::optional<int> wait(std::chrono::milliseconds timeout);
    [[nodiscard]] bool running();

private:
    pid_t m_pid;
    bool m_reaped = false;
    int m_status = 0;
};

} // namespace rankd::test
