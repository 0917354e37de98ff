#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace talvani::cli {

// Why a value was refused, in a few words ("expected a port number from 0 to 65535"), or
// nothing when it was taken.
using Refusal = std::optional<std::string>;

// What a table says of an option, whatever it sets.
struct OptionInfo {
    std::string name;
    // What the value is, for the help text ("DIR"); empty for a flag, which takes no value.
    std::string valueName;
    // One line, or several separated by '\n'.
    std::string help;
};

struct Outcome {
    enum class Kind { Parsed, Help, Refused };
    Kind kind = Kind::Parsed;
    // When refused: one line that starts with the option's name.
    std::string error;
};

// Gives option number `index` of the table its value (empty for a flag).
using Apply = std::function<Refusal(std::size_t index, std::string const& value)>;

// Reads "--name value" and "--name=value" alike, left to right. "--help" or "-h" ends the
// reading with Help; an unknown option, a missing value, a value given to a flag and a refused
// value end it with one line naming the option.
Outcome parse(std::vector<OptionInfo> const& options, std::vector<std::string> const& args, Apply const& apply);
// "Usage: PROGRAM [options]", the `about` text when there is one, then one entry per option
// and one for --help, the explanations in one column.
std::string helpText(std::vector<OptionInfo> const& options, std::string const& program, std::string const& about);

template <class Target>
struct Option {
    std::string name;
    std::string valueName;
    std::string help;
    std::function<Refusal(Target&, std::string const& value)> set;
};

// A program's options: one row per option with its setter, so the names that are read and the
// names that the help text shows cannot drift apart.
template <class Target>
class OptionTable {
public:
    OptionTable(std::initializer_list<Option<Target>> options)
        : m_options(options)
    {
        for (auto const& o : m_options)
            m_info.push_back({ o.name, o.valueName, o.help });
    }

    Outcome parse(Target& target, std::vector<std::string> const& args) const
    {
        return cli::parse(m_info, args, [&](std::size_t i, std::string const& value) { return m_options[i].set(target, value); });
    }

    std::string help(std::string const& program, std::string const& about = {}) const
    {
        return helpText(m_info, program, about);
    }

private:
    std::vector<Option<Target>> m_options;
    std::vector<OptionInfo> m_info;
};

}
