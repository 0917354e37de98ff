/*
 * Turns an argument list into calls to a caller's setter and lays out the matching help text. The
 * parser looks each name up in the rows it is given and hands the row's position and value to the
 * callback, which alone knows what gets set. Values are applied as they are read, so a later
 * refusal or help request leaves the earlier ones in place. Help is handled apart from the rows,
 * in both parsing and layout.
 */
#include "cli/OptionTable.h"

#include <algorithm>

namespace talvani::cli {

namespace {

// Text from the command line shown in a message: control characters are written out, so a
// refusal stays one line whatever was typed.
std::string printable(std::string const& text)
{
    static char const digits[] = "0123456789abcdef";
    std::string out;
    for (char ch : text) {
        // Where char is signed, bytes from 0x80 up are negative and would pass the control
        // character test, so UTF-8 text would be escaped.
        auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7f) {
            out += "\\x";
            out += digits[c >> 4];
            out += digits[c & 0xf];
        } else {
            out += ch;
        }
    }
    return out;
}

Outcome refused(std::string const& name, std::string const& why)
{
    return { Outcome::Kind::Refused, printable(name) + ": " + why };
}

std::string entry(OptionInfo const& o)
{
    return o.valueName.empty() ? o.name : o.name + " " + o.valueName;
}

}

Outcome parse(std::vector<OptionInfo> const& options, std::vector<std::string> const& args, Apply const& apply)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> value;
        // The first equals sign splits, so "--a=b=c" gives the value "b=c"; "--a=" gives an empty
        // value, which still counts as given.
        if (auto equals = name.find('='); name.starts_with("--") && equals != std::string::npos) {
            value = name.substr(equals + 1);
            name.resize(equals);
        }
        if (name == "--help" || name == "-h") {
            if (value)
                return refused(name, "takes no value");
            return { Outcome::Kind::Help, {} };
        }
        auto found = std::find_if(options.begin(), options.end(), [&](OptionInfo const& o) { return o.name == name; });
        if (found == options.end())
            return refused(name, "unknown option (see --help)");
        bool const flag = found->valueName.empty();
        if (flag && value)
            return refused(name, "takes no value");
        if (!flag && !value) {
            if (i + 1 == args.size())
                return refused(name, "needs a value");
            // The next argument is taken whatever it looks like, even if it starts with "--".
            value = args[++i];
        }
        if (auto why = apply(static_cast<std::size_t>(found - options.begin()), value.value_or(""))) {
            std::string message = *why;
            if (value && !value->empty())
                message += ", got \"" + printable(*value) + "\"";
            return refused(name, message);
        }
    }
    return { Outcome::Kind::Parsed, {} };
}

std::string helpText(std::vector<OptionInfo> const& options, std::string const& program, std::string const& about)
{
    OptionInfo const help { "--help", "", "show this text" };
    std::size_t width = entry(help).size();
    for (auto const& o : options)
        width = std::max(width, entry(o).size());
    // With a widest entry of 10 characters the explanations start after 14; no head is longer than
    // 12, so the padding below cannot underflow.
    std::string const indent(2 + width + 2, ' ');
    std::string out = "Usage: " + program + " [options]\n";
    if (!about.empty())
        out += about + "\n\n";
    auto add = [&](OptionInfo const& o) {
        std::string head = "  " + entry(o);
        out += head + std::string(indent.size() - head.size(), ' ');
        for (char c : o.help) {
            out += c;
            if (c == '\n')
                out += indent;
        }
        out += '\n';
    };
    for (auto const& o : options)
        add(o);
    add(help);
    return out;
}

}
