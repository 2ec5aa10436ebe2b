/*
 * Runs the server as a child process and learns its port from a file. The constructor blocks until
 * a number can be read there, the child ends or 30 seconds pass; in the last two cases m_port
 * stays 0, which running() reports as false.
 */
#include "ServerProcess.h"

#include <csignal>
#include <fstream>
#include <thread>

namespace rankd::test {

ServerProcess::ServerProcess(
    const std::filesystem::path& directory, const std::string& database, const std::vector<std::string>& extra)
    : m_log(directory / "rankd.log")
{
    const std::filesystem::path portFile = directory / "rankd.port";
    std::vector<std::string> argv
        = { RANKD_BINARY, "--db", database, "--port", "0", "--port-file", portFile.string(), "--threads", "4" };
    argv.insert(argv.end(), extra.begin(), extra.end());
    m_child = ChildProcess::start({ argv, m_log, directory });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // The file may not exist yet or may still be empty; either way the read fails and is tried
    // again 10 ms later with a fresh stream.
    while (m_child && m_child->running() && std::chrono::steady_clock::now() < deadline) {
        std::ifstream file(portFile);
        if (file >> m_port) {
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

std::string ServerProcess::base(const char* scheme) const
{
    return std::string(scheme) + "://127.0.0.1:" + std::to_string(m_port);
}

std::optional<int> ServerProcess::stop()
{
    // No child means that the start failed, so there is no exit code to give.
    if (!m_child) {
        return std::nullopt;
    }
    m_child->signal(SIGTERM);
    return m_child->wait(std::chrono::seconds(30));
}

std::string ServerProcess::log() const
{
    std::ifstream file(m_log);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

} // namespace rankd::test
