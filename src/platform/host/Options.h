#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform {

struct ScriptAction {
    enum class Kind { Press, Move, Release, Screenshot, Background, Foreground, Wait, Quit };
    double at = 0;
    Kind kind = Kind::Quit;
    double x = 0;
    double y = 0;
    std::string file;
    // Wait: the start of the log line to wait for.
    std::string text;
    // When set, a press or release goes to the middle of the topmost shown object of that name,
    // and a screenshot holds the script until such an object is shown.
    std::string target;
};

// The command line of both programs.
struct Options {
    std::string installDir;
    std::string storageDir;
    int width = 1280;
    int height = 800;
    std::optional<double> dpi;
    std::optional<std::vector<std::string>> languages;
    std::optional<std::string> manufacturer;
    std::optional<std::string> mainDomain;
    std::optional<std::string> statsUrl;
    std::optional<std::string> appAddress;
    bool headless = false;
    std::string scriptFile;
    std::vector<ScriptAction> script;
    std::optional<double> quitAfter;
    std::string logFile;
    bool help = false;
};

struct ParseResult {
    std::optional<Options> options;
    // One line naming the option, when the command line is bad.
    std::string error;
};

ParseResult parseOptions(std::vector<std::string> const& args);
// Reads a --script file: one action a line, "MS verb [args]"; blank lines and "#" comments are skipped.
std::optional<std::vector<ScriptAction>> parseScript(std::string const& text, std::string& error);
std::string optionsHelp(std::string const& program);

}
