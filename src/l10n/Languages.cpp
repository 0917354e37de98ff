/*
 * Fills the per-language name and string tables in GlobalVarContainer from the catalogue. An
 * ElementScanner enters the root, then its Languages child, and steps from one language to the
 * next; pugixml parses the slices whose code is in LanguagesSupported. That set therefore has to
 * be filled before the call, or just English is loaded.
 */
#include "l10n/Languages.h"

#include "l10n/ElementScanner.h"
#include "state/GlobalVarContainer.h"

#include <pugixml.hpp>

#include <optional>

namespace talvani {

extern const std::string_view CatalogueText;
std::string_view const Languages::Language = CatalogueText;

bool Languages::LoadTables(std::string_view catalogueText)
{
    using G = GlobalVarContainer;
    if (!G::LanguagesSupported)
        G::LanguagesSupported.emplace();
    G::LanguagesSupported->emplace("en", "1");
    // Of the 74 languages only the wanted few are parsed: the others are only stepped over,
    // and the text is walked once.
    ElementScanner top(catalogueText);
    auto root = top.enter();
    if (!root)
        return false;
    ElementScanner inRoot(root->content);
    std::optional<ElementScanner::Element> languages;
    for (auto name = inRoot.peekName(); !name.empty(); name = inRoot.peekName()) {
        if (name == "Languages") {
            languages = inRoot.enter();
            break;
        }
        // peekName leaves the element next in line, so one that is not wanted has to be consumed
        // here or the loop would see it again.
        if (!inRoot.next())
            break;
    }
    if (!languages)
        return !inRoot.failed();
    ElementScanner each(languages->content);
    pugi::xml_document doc;
    while (auto element = each.next()) {
        std::string code(element->name);
        if (!G::LanguagesSupported->contains(code))
            continue;
        // A failure here leaves the languages stored by earlier rounds in place.
        if (!doc.load_buffer(element->text.data(), element->text.size(), pugi::parse_default, pugi::encoding_utf8))
            return false;
        auto language = doc.document_element();
        G::LangCode_To_LangName[code] = language.attribute("Name").as_string();
        StringTable table;
        for (auto key = language.first_child(); key; key = key.next_sibling()) {
            if (key.type() == pugi::node_element)
                table.insert_or_assign(key.name(), key.attribute("Translation").as_string());
        }
        G::LangCode_To_TextBoxDic[code] = std::move(table);
    }
    return !each.failed();
}

}
