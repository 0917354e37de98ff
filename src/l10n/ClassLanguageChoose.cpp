/*
 * Settles the app's language, with or without asking. Once on the stage, the form gathers
 * candidate codes from the device, the country file and a fixed list, loads the text tables and
 * drops languages it cannot show. It then either closes itself or puts up one button per
 * candidate. Closing runs through CloseForm, which hides the form and broadcasts CLOSE_LANGUAGE a
 * moment later. The result lives in GlobalVarContainer, and PriorityLangCode holds the candidates
 * in button order.
 */
#include "l10n/ClassLanguageChoose.h"

#include "l10n/ChooserLayout.h"
#include "l10n/Endonyms.h"
#include "l10n/Languages.h"
#include "platform/Backdrop.h"
#include "platform/Log.h"
#include "platform/PhysicalSize.h"
#include "platform/Runtime.h"
#include "platform/text/FontSet.h"
#include "state/CustomEvent.h"
#include "state/GlobalVarContainer.h"

#include <algorithm>
#include <cctype>
#include <sstream>

namespace talvani {

using G = GlobalVarContainer;

namespace {

platform::Runtime& rt()
{
    return platform::Runtime::get();
}

std::string lower(std::string s)
{
    // The unsigned char matters: std::tolower is undefined for the negative values a plain char
    // can hold.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// A phone reports BCP 47 tags ("zh-Hans-CN", "nb-NO", "he") or POSIX ones ("pt_BR"); the
// endonym table keys the same languages by the older codes, so those forms are mapped first.
std::string deviceCode(std::string code)
{
    std::replace(code.begin(), code.end(), '_', '-');
    // Matches the whole code or a prefix ending at a hyphen, so "nb" accepts "nb-no" but not a
    // longer code that merely begins with those letters. The input must already be in lower case.
    auto subtags = [&](std::string const& prefix) { return code == prefix || code.starts_with(prefix + "-"); };
    if (subtags("he"))
        return "iw";
    if (subtags("zh-hans"))
        return "zh-cn";
    if (subtags("zh-hant"))
        return "zh-tw";
    if (subtags("nb"))
        return "no";
    return code;
}

// Keeps empty fields, so "a,,b" gives three, and returns at least one field even for empty text.
// LoadLanguageFromFile relies on that when it reads the first field.
std::vector<std::string> split(std::string const& s, char separator)
{
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        size_t at = s.find(separator, start);
        out.push_back(s.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos)
            return out;
        start = at + 1;
    }
}

// A code already listed keeps its earlier, higher place.
void appendUnique(std::vector<std::string>& list, std::string const& code)
{
    if (std::find(list.begin(), list.end(), code) == list.end())
        list.push_back(code);
}

}

ClassLanguageChoose::ClassLanguageChoose(bool Force)
    : ForceChoose(Force)
{
    setName("ClassLanguageChoose");
    // Works once: the subscription is dropped before Open runs, so adding the form to the stage
    // again does not repeat it.
    m_added = addedToStage.subscribe([this] {
        m_added.reset();
        Open();
    });
}

// The order matters. The candidates need the endonyms, the check needs the candidates, the tables
// and the fonts, and SetLang needs the tables to judge the saved code.
void ClassLanguageChoose::Open()
{
    bool loadedSaved = LoadLanguageFromFile();
    LoadCountryFile();
    PrepareForCheckingLangs();
    GetLanguagesFromDeviceAndCountry();
    if (!G::LanguagesSupported)
        G::LanguagesSupported.emplace();
    // A code already entered keeps its value, because emplace does not overwrite.
    for (auto const& code : PriorityLangCode)
        G::LanguagesSupported->emplace(code, "1");
    ReadLanguagesXML();
    CheckIfLangsPossible();
    // Also covers a saved code that the tables do not have, which is replaced by its short form or
    // English before the form is skipped.
    SetLang(G::Language);
    if (!ForceChoose && loadedSaved) {
        CloseForm();
        return;
    }
    if (!ForceChoose && PriorityLangCode.size() <= 1) {
        G::Language = "en";
        CloseForm();
        return;
    }
    ShowForm();
}

// The file holds code, font and embed flag, as in "de,SomeFont,true". With fewer than three fields
// only the language is taken over, and the font settings stay as they were. When the choice is
// forced the file is not read, so the language in use stays.
bool ClassLanguageChoose::LoadLanguageFromFile()
{
    if (ForceChoose)
        return false;
    auto text = rt().files().readText(platform::Area::Storage, G::LanguageFileName);
    if (!text)
        return false;
    auto fields = split(*text, ',');
    G::Language = fields[0];
    if (fields.size() > 2) {
        G::LangDefaultFont = fields[1];
        G::LangEmbed = !(fields[2].empty() || fields[2] == "false");
    }
    return true;
}

void ClassLanguageChoose::LoadCountryFile()
{
    auto text = rt().files().readText(platform::Area::Storage, G::CountryFileName);
    if (!text) {
        G::Country = "NONE";
        return;
    }
    CountryContent = *text;
    // The country is the text before the first bar: "CH|de,fr|" gives CH. Without a bar, find
    // returns npos and substr takes the whole text.
    G::Country = CountryContent.substr(0, CountryContent.find('|'));
}

// Has to run before the candidates are gathered, since device codes are accepted only if they are
// in the endonym table, and before CheckIfLangsPossible, which tries these fonts.
void ClassLanguageChoose::PrepareForCheckingLangs()
{
    LangCodeToName = EndonymTable();
    emmbedFonts = platform::text::EmbeddedFontNames();
}

// Order is priority here: up to three device languages, then those of the country, then the fixed
// ones. The first entry is also the one CheckIfLangsPossible keeps unchecked.
void ClassLanguageChoose::GetLanguagesFromDeviceAndCountry()
{
    LoadCountryFile();
    auto const& device = rt().device().languages;
    for (size_t i = 0; i < device.size() && i < 3; ++i) {
        std::string code = lower(device[i]);
        if (code.size() < 2)
            continue;
        if (code.find("he-") != std::string::npos)
            code = "iw";
        code = deviceCode(code);
        // The full code is tried before its first two letters, so a regional entry such as "zh-cn"
        // wins over "zh", while "de-at" falls back to "de" if the table has only that.
        if (LangCodeToName.contains(code))
            appendUnique(PriorityLangCode, code);
        else if (code.size() > 2 && LangCodeToName.contains(code.substr(0, 2)))
            appendUnique(PriorityLangCode, code.substr(0, 2));
    }
    auto bar = CountryContent.find('|');
    if (!CountryContent.empty() && bar != std::string::npos) {
        // The languages are the second field: "CH|de,fr|" gives de and fr. They are added without
        // a look at the endonym table.
        std::string rest = CountryContent.substr(bar + 1);
        std::string languages = rest.substr(0, rest.find('|'));
        for (auto code : split(languages, ',')) {
            if (code.empty())
                continue;
            if (code == "he")
                code = "iw";
            appendUnique(PriorityLangCode, code);
        }
    }
    for (char const* fill : { "es", "ru", "de", "fr" }) {
        // Filling stops at eight entries: with six codes found, at most two are added. A longer
        // list is not cut.
        if (std::find(PriorityLangCode.begin(), PriorityLangCode.end(), fill) == PriorityLangCode.end() && PriorityLangCode.size() <= 7)
            PriorityLangCode.push_back(fill);
    }
}

void ClassLanguageChoose::ReadLanguagesXML()
{
    ReadLanguagesXML1(Languages::Language);
}

void ClassLanguageChoose::ReadLanguagesXML1(std::string_view text)
{
    Languages::LoadTables(text);
}

// Keeps a candidate only if it has a text table, an endonym and an embedded font that can draw its
// check word. The first one stays in any case, so a list that had entries never comes out empty.
void ClassLanguageChoose::CheckIfLangsPossible()
{
    std::vector<std::string> kept;
    for (size_t i = 0; i < PriorityLangCode.size(); ++i) {
        std::string const& code = PriorityLangCode[i];
        if (i == 0) {
            kept.push_back(code);
            continue;
        }
        auto table = G::LangCode_To_TextBoxDic.find(code);
        if (table == G::LangCode_To_TextBoxDic.end() || !LangCodeToName.contains(code))
            continue;
        auto word = table->second.find(G::LangCheckWord);
        std::string check = word == table->second.end() ? std::string {} : word->second;
        // One font has to pass for the whole word; glyphs spread over several fonts do not count.
        bool drawable = std::any_of(
            emmbedFonts.begin(), emmbedFonts.end(), [&](std::string const& font) { return platform::text::HasGlyphs(font, check); });
        if (drawable)
            kept.push_back(code);
    }
    PriorityLangCode = std::move(kept);
}

// Resolves a code to one the tables know: the code itself, else its first two letters, else "en".
// The writing direction is set from the resolved code, so the two always change together here. An
// empty code changes nothing.
void ClassLanguageChoose::SetLang(std::string const& code)
{
    if (code.empty())
        return;
    std::string result = code;
    if (!G::LangCode_To_LangName.contains(result)) {
        std::string shortCode = result.size() > 2 ? result.substr(0, 2) : result;
        result = G::LangCode_To_LangName.contains(shortCode) ? shortCode : "en";
    }
    G::LangRightToLeft = result == "iw" || result == "ar";
    G::Language = result;
}

void ClassLanguageChoose::ShowForm()
{
    auto& art = rt().art();
    double W = G::_stageWidth, H = G::_stageHeight;
    FullBlock = art.create("ClassFullScreenBlock");
    FullBlock->setPosition(0, 0);
    FullBlock->setWidth(W);
    FullBlock->setHeight(H);
    addChild(FullBlock);

    form = art.create("ClassFormLanguageGra");
    addChild(form);
    platform::BackdropFit::Apply(*form, W, H);

    auto const physical = platform::PhysicalSize::OfDevice();
    // Measures the symbol as drawn, on a throwaway instance. One without height counts as square,
    // which avoids a division by zero.
    auto aspect = [&](char const* symbol) {
        auto drawn = art.create(symbol);
        return drawn->height() > 0 ? drawn->width() / drawn->height() : 1.0;
    };
    ChooserLayout::Input in;
    in.stageWidth = W;
    in.stageHeight = H;
    in.count = PriorityLangCode.size();
    in.wideAspect = aspect("ClassButLanguageName");
    in.tallAspect = aspect("ClassButLanguageNameTall");
    in.touchTarget = physical.touchTarget();
    in.margin = physical.edgeMargin();
    ChooserLayout const column = ChooserLayout::Compute(in);
    char const* symbol = column.shape == LanguageButtonShape::Wide ? "ClassButLanguageName" : "ClassButLanguageNameTall";
    for (size_t i = 0; i < in.count; ++i) {
        std::string const& code = PriorityLangCode[i];
        auto button = art.create(symbol);
        // The name carries the index that SetLanguage reads back, so PriorityLangCode must not
        // change while the buttons are up.
        button->setName("ButLang_" + std::to_string(i));
        button->scaleToHeight(column.buttonHeight);
        addChild(button);
        auto const centre = column.centre(i);
        button->centreAt(centre.x, centre.y);
        std::string name = button->name();
        m_buttonReleases.push_back(button->onRelease.subscribe([this, name](platform::TouchEvent const&) { SetLanguage(name); }));
        auto gra = std::dynamic_pointer_cast<platform::Container>(button->timelineChild("Gra"));
        auto nameBox = gra ? gra->child<platform::TextBox>("TextBox") : nullptr;
        auto endonym = LangCodeToName.find(code);
        G::ProcessTextBoxManual(nameBox.get(), endonym == LangCodeToName.end() ? std::optional<std::string> {} : endonym->second, false);
        if (code == "en") {
            button->gotoAndStop(1);
        } else {
            // The note belongs to frame 2, so the button goes there before the note is looked up.
            button->gotoAndStop(2);
            auto note = std::dynamic_pointer_cast<platform::TextBox>(button->timelineChild("NotHumans"));
            // operator[] adds an empty table for a code without one, which can happen for the
            // unchecked first candidate; its note then gets an empty text.
            auto const& table = G::LangCode_To_TextBoxDic[code];
            auto own = table.find("NotHumans");
            G::ProcessTextBoxManual(note.get(), own == table.end() ? std::string {} : own->second, false);
        }
        Buttons.push_back(button);
    }
    // Only a forced form can be left without choosing, since a language is already in use then.
    if (ForceChoose)
        ShowCloseButton();
    std::string shown;
    for (auto const& code : PriorityLangCode)
        shown += " " + code;
    platform::log("Language form:" + shown);
}

void ClassLanguageChoose::ShowCloseButton()
{
    // At least a fingertip wide, whatever the stage's button size.
    double const fingertip = 9 * rt().device().dpi / 25.4;
    // The fingertip is nine millimetres, with 25.4 to the inch: at 254 dpi that makes 90 pixels,
    // and a ButtonSize of 60 would be raised to it. The margin grows along, to at least 18 in that
    // case.
    double const size = std::max(G::ButtonSize, fingertip);
    double const margin = std::max(G::ButtonGap, size / 5);
    ButClose = rt().art().create("ClassButClose");
    ButClose->setName("ButClose");
    ButClose->scaleToWidth(size);
    ButClose->setPosition(G::_stageWidth - margin - size, margin);
    addChild(ButClose);
    m_buttonReleases.push_back(ButClose->onPress.subscribe([this](platform::TouchEvent const&) { ButClose_MouseDown(); }));
}

void ClassLanguageChoose::ButClose_MouseDown()
{
    // CloseForm hides the form at once but broadcasts later; a touch arriving in between is
    // ignored here and in SetLanguage, so the form does not close twice.
    if (!visible())
        return;
    platform::log("Language form closed, language kept: " + G::Language);
    CloseForm();
}

void ClassLanguageChoose::SetLanguage(std::string const& buttonName)
{
    if (!visible())
        return;
    auto underscore = buttonName.find('_');
    if (underscore == std::string::npos)
        return;
    // "ButLang_3" gives index 3. The part after the underscore must be a number, because
    // std::stoul throws otherwise.
    size_t index = std::stoul(buttonName.substr(underscore + 1));
    if (index >= PriorityLangCode.size())
        return;
    G::Language = PriorityLangCode[index];
    // Runs before saving, so the file receives the resolved code and not the one on the button.
    SetLang(G::Language);
    platform::log("Language chosen: " + G::Language);
    SaveLanguage();
    CloseForm();
}

void ClassLanguageChoose::SaveLanguage()
{
    // Same field order as LoadLanguageFromFile reads; change both together.
    rt().files().writeText(G::LanguageFileName, G::Language + "," + G::LangDefaultFont + "," + (G::LangEmbed ? "true" : "false"));
}

void ClassLanguageChoose::CloseForm()
{
    setVisible(false);
    // The broadcast waits for a timer so that it does not run inside Open or a button's handler. A
    // listener that calls Destroy would otherwise clear the button subscriptions while one of
    // their handlers is still running.
    m_closeTimer = rt().setTimeout(10, [this] { CloseFormEvent(); });
}

void ClassLanguageChoose::CloseFormEvent()
{
    CustomEvent::Broadcast(CustomEvent::CLOSE_LANGUAGE);
}

// The timer is cancelled first because its callback holds a bare pointer to this form. A form
// destroyed before the timer fires therefore sends no CLOSE_LANGUAGE.
void ClassLanguageChoose::Destroy()
{
    m_closeTimer.cancel();
    m_buttonReleases.clear();
    GlobalVarContainer::CleanDisplayObject(this);
}

}
