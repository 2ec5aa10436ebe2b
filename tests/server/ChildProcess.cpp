/*
 * Starts a program as a child process, can append its output to a file, and lets the parent signal
 * it or wait for its exit code within a time limit. A child can be reaped once, so running() alone
 * calls waitpid and keeps the status, and wait() polls through it. A child still running at
 * destruction is killed.
 */
#include "ChildProcess.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace rankd::test {

// Null means that the output file or the fork failed. A failed chdir or execve shows later, as
// exit code 127. argv[0] must be a path, since execve does not search PATH.
std::unique_ptr<ChildProcess> ChildProcess::start(const Launch& launch)
{
    // Everything the child needs is made before fork: after it only
    // async-signal-safe calls are allowed in a threaded process.
    std::vector<char*> argv;
    for (const std::string& arg : launch.argv) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    int output = -1;
    if (!launch.output.empty()) {
        output = ::open(launch.output.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (output < 0) {
            return nullptr;
        }
    }
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        // If the parent died before prctl took effect, no death signal would come, so the child
        // leaves by itself.
        if (::getppid() != parent) {
            ::_exit(127);
        }
        // A blocked signal mask would survive execve and could hold back SIGTERM.
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        if (output >= 0) {
            ::dup2(output, STDOUT_FILENO);
            ::dup2(output, STDERR_FILENO);
        }
        if (!launch.workingDirectory.empty() && ::chdir(launch.workingDirectory.c_str()) != 0) {
            ::_exit(127);
        }
        ::execve(argv[0], argv.data(), environ);
        ::_exit(127);
    }
    if (output >= 0) {
        ::close(output);
    }
    return pid > 0 ? std::make_unique<ChildProcess>(pid) : nullptr;
}

std::optional<int> ChildProcess::run(const Launch& launch, std::chrono::milliseconds timeout)
{
    std::unique_ptr<ChildProcess> child = start(launch);
    // On a timeout the result is empty and the destructor kills the child.
    return child ? child->wait(timeout) : std::nullopt;
}

ChildProcess::ChildProcess(pid_t pid)
    : m_pid(pid)
{
}

ChildProcess::~ChildProcess()
{
    if (running()) {
        signal(SIGKILL);
        static_cast<void>(wait(std::chrono::seconds(10)));
    }
}

void ChildProcess::signal(int number) const
{
    ::kill(m_pid, number);
}

bool ChildProcess::running()
{
    if (!m_reaped && ::waitpid(m_pid, &m_status, WNOHANG) == m_pid) {
        m_reaped = true;
    }
    return !m_reaped;
}

std::optional<int> ChildProcess::wait(std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (running()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // A child ended by a signal has no exit code, so it gives the same empty result as a timeout.
    return WIFEXITED(m_status) ? std::optional(WEXITSTATUS(m_status)) : std::nullopt;
}

} // namespace rankd::test
