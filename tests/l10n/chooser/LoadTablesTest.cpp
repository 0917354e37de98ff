// The catalogue load parses only the wanted languages and steps over the others: what it
// builds must be what a full parse of the text gives, whatever markup stands in between.
#include "l10n/Languages.h"
#include "state/GlobalVarContainer.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <map>
#include <string>

using G = talvani::GlobalVarContainer;

namespace {

// The defaulted comparison covers both maps, so a language missing from one side, one too many, or
// a single differing translation makes two results unequal.
struct Loaded {
    std::map<std::string, std::string> names;
    std::map<std::string, talvani::StringTable> tables;
    bool operator==(Loaded const&) const = default;
};

// The tables as the full document says: every child of Languages in order, a later one of
// the same code replacing an earlier one.
Loaded fromFullParse(std::string_view text, std::map<std::string, std::string> const& wanted)
{
    Loaded out;
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8));
    for (auto language : doc.document_element().child("Languages").children()) {
        // Text and CDATA nodes are children too and are passed over by type. Only the keys of
        // wanted decide; the values stored under them are not looked at.
        if (language.type() != pugi::node_element || !wanted.contains(language.name()))
            continue;
        // A language without a Name attribute gets the empty string, as pugixml's as_string gives
        // for an absent attribute.
        out.names[language.name()] = language.attribute("Name").as_string();
        talvani::StringTable table;
        for (auto key : language.children()) {
            if (key.type() == pugi::node_element)
                table.insert_or_assign(key.name(), key.attribute("Translation").as_string());
        }
        // The table is replaced whole, not merged: for fr given first with A and then with B, only
        // B is left.
        out.tables[language.name()] = table;
    }
    return out;
}

// Runs one load on freshly reset shared state and resets again afterwards, so neither the wanted
// set nor the tables reach the next call or test.
Loaded load(std::string_view text, std::map<std::string, std::string> const& wanted, bool& ok)
{
    G::ResetForTests();
    G::LanguagesSupported = wanted;
    ok = talvani::Languages::LoadTables(text);
    // The maps are copied out here because the reset that follows works on the same shared state.
    Loaded out { G::LangCode_To_LangName, G::LangCode_To_TextBoxDic };
    G::ResetForTests();
    return out;
}

}

TEST(LoadTables, EveryLanguageOfTheShippedCatalogueIsWhatTheFullParseGives)
{
    std::map<std::string, std::string> all;
    pugi::xml_document doc;
    auto text = talvani::Languages::Language;
    ASSERT_TRUE(doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8));
    for (auto language : doc.document_element().child("Languages").children())
        all[language.name()] = "1";
    // The map is keyed by code, so this counts distinct codes; a code that came twice would count
    // once.
    ASSERT_EQ(all.size(), 74u);
    bool ok = false;
    Loaded loaded = load(text, all, ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(loaded, fromFullParse(text, all));
}

TEST(LoadTables, MarkupBetweenAndInsideLanguagesIsSteppedOverRightly)
{
    std::map<std::string, std::string> const wanted { { "en", "1" }, { "fr", "1" } };
    struct Case {
        char const* name;
        char const* text;
    };
    // Most cases put an unwanted de in front of or between wanted languages, filled with text that
    // could end the skip too early. If the first one stopped at the </de> inside the comment, the
    // <fr> after it would be taken for a real language.
    Case const cases[] = {
        { "comments, instructions and CDATA that look like end tags",
            R"(<?xml version="1.0" encoding="Unicode"?><main><Languages>
              <de Name="Deutsch"><!-- </de><fr> --><A Translation="a"/><?pi </de>?><![CDATA[</de>]]></de>
              <fr Name="Français"><A Translation="b"/><!-- </fr> --><B Translation="c &amp; d"/></fr>
              <en Name="English"><A Translation="e"/></en></Languages></main>)" },
        { "quoted > and />, and attributes quoted either way",
            R"(<main><Languages><de Name="x/>y"><A Translation='a>b'/></de>
              <fr Name='F>r'><A Translation="1 > 0"/><B Translation='it&apos;s'/></fr></Languages></main>)" },
        { "a key named like its language, and an element of the same name nested deeper",
            R"(<main><Languages><fr Name="F"><fr Translation="self"/><X Translation="x"/></fr>
              <de Name="D"><de><de Translation="deep"/></de></de><en Name="E"/></Languages></main>)" },
        { "a code that comes twice: the later one counts",
            R"(<main><Languages><fr Name="first"><A Translation="1"/></fr><fr Name="second"><B Translation="2"/></fr></Languages></main>)" },
        { "an element with a Languages child before the real Languages",
            R"(<main><Other><Languages><fr Name="not this"/></Languages></Other><Languages><fr Name="this"><A Translation="y"/></fr></Languages></main>)" },
        { "names that only begin with a wanted code",
            R"(<main><Languages><frx Name="no"><fr Translation="no"/></frx><fr Name="yes"/></Languages></main>)" },
    };
    for (auto const& c : cases) {
        bool ok = false;
        Loaded loaded = load(c.text, wanted, ok);
        EXPECT_TRUE(ok) << c.name;
        EXPECT_EQ(loaded, fromFullParse(c.text, wanted)) << c.name;
        // Two empty results would compare equal, so each case must also yield at least one
        // language.
        EXPECT_FALSE(loaded.names.empty()) << c.name;
    }
}

TEST(LoadTables, AnUnfinishedTextIsNoCatalogue)
{
    // The texts below are empty, cut off inside fr, cut off in a comment of the unwanted de,
    // broken by an unclosed quote, and closed by the wrong tag.
    std::map<std::string, std::string> const wanted { { "fr", "1" } };
    for (char const* text : {
             "", "<main><Languages><fr Name=\"F\"><A Translation=\"a\"/>", "<main><Languages><de Name=\"D\"><!-- never closed",
             "<main><Languages><fr Name=\"F><A Translation=\"a\"/></fr></Languages></main>", "<main><Languages><fr Name=\"F\"><A></fr></Languages></main>" }) {
        // Starts as true, so the check below passes only if the load itself reported failure.
        bool ok = true;
        load(text, wanted, ok);
        EXPECT_FALSE(ok) << text;
    }
}
