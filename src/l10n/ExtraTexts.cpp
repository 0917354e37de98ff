/*
 * Parses the built-in text with pugixml into one string table per language and answers lookups
 * from those tables. The tables form one function-local static that both Get and LoadForTests go
 * through, so a replaced set is what later lookups see.
 */
#include "l10n/ExtraTexts.h"

#include "state/GlobalVarContainer.h"

#include <pugixml.hpp>

#include <optional>

namespace talvani {

extern const std::string_view ExtraTextsText;

namespace {

using Tables = std::map<std::string, StringTable>;

std::optional<Tables> parse(std::string_view text)
{
    pugi::xml_document doc;
    if (!doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8))
        return std::nullopt;
    Tables tables;
    for (auto language : doc.document_element().child("Languages").children()) {
        if (language.type() != pugi::node_element)
            continue;
        StringTable& table = tables[language.name()];
        for (auto key : language.children()) {
            // A key without a Translation attribute is stored as an empty string, and a repeated
            // key keeps its last value.
            if (key.type() == pugi::node_element)
                table[key.name()] = key.attribute("Translation").as_string();
        }
    }
    return tables;
}

// Read once, on first use: every language is kept, as the texts are few.
Tables& tables()
{
    static Tables loaded = parse(ExtraTextsText).value_or(Tables {});
    return loaded;
}

}

std::string ExtraTexts::Get(std::string const& key)
{
    return LookupWithFallback(tables(), key);
}

bool ExtraTexts::LoadForTests(std::string_view text)
{
    auto parsed = parse(text);
    if (!parsed)
        return false;
    tables() = std::move(*parsed);
    return true;
}

}
