#include "CommandLine.h"

#include "platform/HeadlessView.h"

#include <charconv>
#include <functional>
#include <limits>
#include <map>
#include <string_view>

namespace yb {
namespace {

/// Reads one option's value into the options; the problem when it does not fit.
using ValueReader = std::function<std::optional<std::string>(const std::string& value, RunnerOptions& options)>;

// Accepts the text only if the number uses up all of it and fits the type, so "12x", " 12" and an
// empty text fail. The value may have been written even then ("12x" leaves 12), which is why
// callers parse into a local variable first.
template <typename Number> bool parseWhole(std::string_view text, Number& value)
{
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return !text.empty() && error == std::errc() && stop == end;
}

std::optional<std::string> readSize(const std::string& value, RunnerOptions& options)
{
    // Splits at the first x: "1080x1920" gives 1080 and 1920, while "1x2x3" fails because "2x3" is
    // no whole number.
    const std::size_t x = value.find('x');
    int width = 0;
    int height = 0;
    if (x == std::string::npos || !parseWhole(std::string_view(value).substr(0, x), width)
        || !parseWhole(std::string_view(value).substr(x + 1), height)) {
        return "--size takes WIDTHxHEIGHT in pixels, e.g. 1080x1920";
    }
    // The sides are signed, so "-5x10" parses and is refused here, with the message about the
    // range.
    if (width < 1 || height < 1 || width > HeadlessView::maxSide || height > HeadlessView::maxSide) {
        return "--size: each side must be 1 to " + std::to_string(HeadlessView::maxSide) + " pixels";
    }
    options.size = std::pair(width, height);
    return std::nullopt;
}

std::optional<std::string> readFrames(const std::string& value, RunnerOptions& options)
{
    std::uint64_t frames = 0;
    // Zero is refused here; a minus sign already fails in parseWhole because the type is unsigned.
    if (!parseWhole(value, frames) || frames == 0) {
        return "--frames takes a whole number of frames, at least 1";
    }
    options.frames = frames;
    return std::nullopt;
}

std::optional<std::string> readSeed(const std::string& value, RunnerOptions& options)
{
    std::uint32_t seed = 0;
    // The type sets the limit: 4294967295 is taken, 4294967296 does not fit and fails.
    if (!parseWhole(value, seed)) {
        return "--seed takes a whole number from 0 to " + std::to_string(std::numeric_limits<std::uint32_t>::max());
    }
    options.seed = seed;
    return std::nullopt;
}

std::optional<std::string> readHost(const std::string& value, RunnerOptions& options)
{
    // Names the mode that also holds when the option is left out.
    if (value == "default") {
        options.hostMode = RuntimeConfig::HostMode::Cooperative;
    } else if (value == "scripted") {
        options.hostMode = RuntimeConfig::HostMode::Scripted;
    } else {
        return "--host takes default or scripted";
    }
    return std::nullopt;
}

// Builds a reader for whichever path field it is given, so several options share one check. The
// lambda copies the field pointer and the name because it lives on in the static table after this
// call. It does not check that the path exists.
ValueReader readPath(std::optional<std::filesystem::path> RunnerOptions::*field, std::string option)
{
    return [field, option](const std::string& value, RunnerOptions& options) -> std::optional<std::string> {
        if (value.empty()) {
            return option + " takes a path";
        }
        options.*field = value;
        return std::nullopt;
    };
}

// Works like readPath for the server fields. Only the beginning is checked, in lower case; the
// rest is stored as given.
ValueReader readServer(std::string RunnerOptions::*field, std::string option)
{
    return [field, option](const std::string& value, RunnerOptions& options) -> std::optional<std::string> {
        if (!value.starts_with("http://") && !value.starts_with("https://")) {
            return option + " takes an http:// or https:// address";
        }
        options.*field = value;
        return std::nullopt;
    };
}

const std::map<std::string, ValueReader, std::less<>>& valueOptions()
{
    static const std::map<std::string, ValueReader, std::less<>> readers {
        { "--script", readPath(&RunnerOptions::script, "--script") },
        { "--frames", readFrames },
        { "--size", readSize },
        { "--seed", readSeed },
        { "--data-dir", readPath(&RunnerOptions::dataDirectory, "--data-dir") },
        { "--log", readPath(&RunnerOptions::logFile, "--log") },
        { "--replay", readPath(&RunnerOptions::replay, "--replay") },
        { "--host", readHost },
        { "--ranking-server", readServer(&RunnerOptions::rankingServer, "--ranking-server") },
        { "--attribution-server", readServer(&RunnerOptions::attributionServer, "--attribution-server") },
        { "--content-server", readServer(&RunnerOptions::contentServer, "--content-server") },
    };
    return readers;
}

// Starts from a fresh result, so options read before the error are dropped.
CommandLine failure(std::string error)
{
    CommandLine line;
    line.action = CommandLine::Action::Error;
    line.error = std::move(error);
    return line;
}

} // namespace

CommandLine CommandLine::parse(const std::vector<std::string>& args)
{
    CommandLine line;
    if (!args.empty() && args.front() == "settings") {
        line.action = Action::Settings;
        line.settingsArgs.assign(args.begin() + 1, args.end());
        return line;
    }
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            line.action = Action::Help;
            return line;
        }
        if (arg == "--version") {
            line.action = Action::Version;
            return line;
        }
        if (arg == "--headless") {
            line.options.headless = true;
            continue;
        }
        if (arg == "--demo") {
            line.options.demo = true;
            continue;
        }
        if (arg == "--no-focus") {
            line.options.focus = false;
            continue;
        }
        // Both "--option value" and "--option=value".
        const std::size_t equals = arg.find('=');
        const std::string name = arg.substr(0, equals);
        const auto reader = valueOptions().find(name);
        if (reader == valueOptions().end()) {
            return failure("unknown argument '" + arg + "' (see --help)");
        }
        std::string value;
        if (equals != std::string::npos) {
            value = arg.substr(equals + 1);
        } else if (i + 1 < args.size()) {
            value = args[++i];
        } else {
            return failure(name + " needs a value (see --help)");
        }
        if (std::optional<std::string> problem = reader->second(value, line.options)) {
            return failure(*problem);
        }
    }
    return line;
}

std::string CommandLine::usage()
{
    return R"(Usage: yarrowbit [OPTIONS]
       yarrowbit settings [--data-dir DIR] dump | get KEY | set KEY int|bool|text VALUE

Plays Yarrowbit in a window, or headless on a virtual clock.

Options:
  --headless              no window and no audio device; frames of exactly 1/60 s
                          run as fast as the machine allows
  --script FILE           timed input and host answers, one command a line:
                            at FRAME down|move|up|tap X Y   (design units)
                            at FRAME key back|space|enter|left|right|up|down|tab|backtab|pause|f|r
                            at FRAME pad a|b|x|y|back|start|up|down|left|right
                            at FRAME pad axis X Y | pad unplug   (the left stick, -1 to 1)
                            at FRAME background | foreground | quit
                            at FRAME answer CALLBACK PAYLOAD
                            at FRAME shot FILE.png
                          "#" starts a comment. An answer's PAYLOAD is the rest
                          of the line as written (quotes, "|", "#" and all), up
                          to a comment that starts with a blank and "#"; a
                          PAYLOAD wholly in double quotes loses them, with \"
                          and \\ inside standing for " and \.
  --frames N              stop after N frames
  --size WxH              screen pixels (window default 540x960, headless 1080x1920)
  --seed N                seed for every random draw (default: from the clock, logged)
  --data-dir DIR          where the settings store lives (default: the XDG data directory)
  --log FILE              copy the log to FILE
  --replay FILE           play a recorded game back (the recordings are in the
                          folder "replays" beside the settings), checking every
                          turn against the recording; headless, the run ends
                          with the replay and says whether the game was the same
  --host default|scripted how the host stand-in answers (scripted: script answers only)
  --ranking-server URL    override the build's ranking server
  --attribution-server URL  override the build's attribution server
  --content-server URL    override the build's content server
  --demo                  open the engine demo scene
  --no-focus              no keyboard and gamepad focus through the screens:
                          keys reach the game alone, as on a phone
  --help                  show this text
  --version               show the version

A headless run stops at the script's quit, after --frames, or else after the
script's last command (60 frames without a script; a replay's end with --replay).
Exit status: 0 done, 1 failed (no window, a screenshot not written, a replay
refused or not the same game), 2 bad usage or script.
)";
}

} // namespace yb
