#include "l10n/Languages.h"

#include "state/GlobalVarContainer.h"

#include <pugixml.hpp>

namespace talvani {

extern const std::string_view CatalogueText;
std::string_view const Languages::Language = CatalogueText;

bool Languages::LoadTables(std::string_view catalogueText)
{
    using G = GlobalVarContainer;
    pugi::xml_document doc;
    auto result = doc.load_buffer(catalogueText.data(), catalogueText.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!G::LanguagesSupported)
        G::LanguagesSupported.emplace();
    G::LanguagesSupported->emplace("en", "1");
    if (!result)
        return false;
    // Only the wanted languages are read: each is found by its element name, which is its code.
    auto languages = doc.document_element().child("Languages");
    for (auto const& [code, flag] : *G::LanguagesSupported) {
        auto language = languages.child(code.c_str());
        if (!language)
            continue;
        G::LangCode_To_LangName[code] = language.attribute("Name").as_string();
        StringTable table;
        for (auto key = language.first_child(); key; key = key.next_sibling()) {
            if (key.type() == pugi::node_element)
                table.insert_or_assign(key.name(), key.attribute("Translation").as_string());
        }
        G::LangCode_To_TextBoxDic[code] = std::move(table);
    }
    return true;
}

}
