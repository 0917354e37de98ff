#pragma once

#include "platform/Clip.h"
#include "platform/Signal.h"
#include "platform/Timer.h"

#include <map>
#include <string>
#include <vector>

namespace talvani {

// Decides the current language: takes a saved choice, or shows a form with one button per
// candidate language that can be drawn. Announces its close with "CLOSE_LANGUAGE".
class ClassLanguageChoose : public platform::Container {
public:
    explicit ClassLanguageChoose(bool Force);
    void Destroy();

    bool ForceChoose = false;
    std::string CountryContent;
    std::vector<std::string> PriorityLangCode { "en" };
    std::map<std::string, std::string> LangCodeToName;
    std::vector<std::string> emmbedFonts;
    platform::ClipPtr form;
    platform::ClipPtr FullBlock;
    std::vector<platform::ClipPtr> Buttons;

    bool LoadLanguageFromFile();
    void LoadCountryFile();
    void PrepareForCheckingLangs();
    void GetLanguagesFromDeviceAndCountry();
    void ReadLanguagesXML();
    void ReadLanguagesXML1(std::string_view text);
    void CheckIfLangsPossible();
    void SetLang(std::string const& code);
    void SetLanguage(std::string const& buttonName);
    void SaveLanguage();
    void CloseForm();
    void CloseFormEvent();
    // The close button of the form opened from the toolbar: the language stays as it was.
    void ButClose_MouseDown();

    platform::ClipPtr ButClose;

private:
    void Open();
    void ShowForm();
    void ShowCloseButton();

    platform::Subscription m_added;
    std::vector<platform::Subscription> m_buttonReleases;
    platform::Timer m_closeTimer;
};

}
