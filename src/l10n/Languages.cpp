#include "l10n/Languages.h"

#include "shell/GlobalVarContainer.h"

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
    for (auto language : doc.document_element().child("Languages").children()) {
        if (language.type() != pugi::node_element)
            continue;
        std::string code = language.name();
        if (!G::LanguagesSupported->contains(code))
            continue;
        G::LangCode_To_LangName[code] = language.attribute("Name").as_string();
        StringTable table;
        for (auto key : language.children()) {
            if (key.type() == pugi::node_element)
                table[key.name()] = key.attribute("Translation").as_string();
        }
        G::LangCode_To_TextBoxDic[code] = std::move(table);
    }
    return true;
}

}
