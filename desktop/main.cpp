/*
 * Parses the command line and either finishes at once with an exit code or runs the game through
 * Runner, whose result becomes the exit code.
 */
#include "CommandLine.h"
#include "Runner.h"
#include "settings/cli/SettingsCommand.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    // Leaves out the program name, so the parser sees only real arguments.
    const std::vector<std::string> args(argv + 1, argv + argc);
    const yb::CommandLine line = yb::CommandLine::parse(args);
    switch (line.action) {
    case yb::CommandLine::Action::Help:
        std::cout << yb::CommandLine::usage();
        return yb::Runner::Ok;
    case yb::CommandLine::Action::Version:
        std::cout << "yarrowbit " << YB_VERSION << '\n';
        return yb::Runner::Ok;
    case yb::CommandLine::Action::Settings:
        return yb::runSettingsCommand(line.settingsArgs, std::cout, std::cerr);
    case yb::CommandLine::Action::Error:
        std::cerr << "yarrowbit: " << line.error << '\n';
        return yb::Runner::BadUsage;
    case yb::CommandLine::Action::Run:
        // The only action that leaves the switch; the others return inside it.
        break;
    }
    yb::Runner runner(line.options);
    return runner.run();
}
