#include "state/GlobalVarContainer.h"

#include "platform/Runtime.h"

#include <unicode/uchar.h>
#include <unicode/uscript.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cctype>

namespace talvani {

double GlobalVarContainer::_stageWidth = 0;
double GlobalVarContainer::_stageHeight = 0;
platform::Rect GlobalVarContainer::_screenBounds = {};
bool GlobalVarContainer::_resizeEventFiredOnceAlready = false;
double GlobalVarContainer::ButtonSize = 0;
double GlobalVarContainer::ButtonGap = 0;
bool GlobalVarContainer::IsWindows = false;

double GlobalVarContainer::SessionNum = 0;
double GlobalVarContainer::CurrentTimesOpened = 0;
double GlobalVarContainer::ShowRatingEvery = 2;
bool GlobalVarContainer::ShowedRating = false;

std::string GlobalVarContainer::Language = "en";
std::optional<std::map<std::string, std::string>> GlobalVarContainer::LanguagesSupported;
std::map<std::string, std::string> GlobalVarContainer::LangCode_To_LangName;
std::map<std::string, StringTable> GlobalVarContainer::LangCode_To_TextBoxDic;
std::string GlobalVarContainer::LangDefaultFont = "Droid Sans Fallback";
bool GlobalVarContainer::LangEmbed = true;
bool GlobalVarContainer::LangRightToLeft = false;
std::string GlobalVarContainer::LangCheckWord = "Yes";
bool GlobalVarContainer::EventOpenLanguageForm_Force = false;
std::string GlobalVarContainer::Country = "";

bool GlobalVarContainer::MuteMusicForce = false;
bool GlobalVarContainer::LoadedSounds = false;
bool GlobalVarContainer::MusicReloadFew = true;
double GlobalVarContainer::MusicNumberOfLoaded = 0;
double GlobalVarContainer::MusicMaxNumOfTracks = 0;
double GlobalVarContainer::MusicCurrentTrack = 0;

const std::string GlobalVarContainer::CountryFileName = "country.txt";
const std::string GlobalVarContainer::LanguageFileName = "lang.txt";
const std::string GlobalVarContainer::MusicMuteFileName = "MusicMute.txt";
const std::string GlobalVarContainer::RatingFileName = "rating.txt";
const std::string GlobalVarContainer::OpenedAppTimesFile = "times.txt";

#ifndef TALVANI_MAIN_DOMAIN
#define TALVANI_MAIN_DOMAIN "http://127.0.0.1:8470"
#endif
#ifndef TALVANI_STATS_URL
#define TALVANI_STATS_URL "http://127.0.0.1:8470/apps/Books/stats.php"
#endif
#ifndef TALVANI_APP_ADDRESS
#define TALVANI_APP_ADDRESS "https://play.google.com/store/apps/details?id=com.talvani.books"
#endif
std::string GlobalVarContainer::MainDomain = TALVANI_MAIN_DOMAIN;
std::string GlobalVarContainer::BooksStatsPhpPath = TALVANI_STATS_URL;
std::string GlobalVarContainer::AppAddress = TALVANI_APP_ADDRESS;

void GlobalVarContainer::ApplyDeploymentSettings()
{
    auto const& s = platform::Runtime::get().services();
    if (!s.mainDomain.empty())
        MainDomain = s.mainDomain;
    if (!s.statsUrl.empty())
        BooksStatsPhpPath = s.statsUrl;
    if (!s.appAddress.empty())
        AppAddress = s.appAddress;
}

void GlobalVarContainer::SwitchIOSAndroid()
{
    std::string manufacturer = platform::Runtime::get().device().manufacturer;
    std::transform(manufacturer.begin(), manufacturer.end(), manufacturer.begin(),
        [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    IsWindows = manufacturer.find("windows") != std::string::npos;
}

void GlobalVarContainer::ApplyStageSizeRule()
{
    auto& rt = platform::Runtime::get();
    auto& stage = rt.stage();
    _resizeEventFiredOnceAlready = true;
    // The record reads the visible bounds once, the first time it needs them.
    if (_screenBounds.empty())
        _screenBounds = rt.device().visibleBounds;
    if (IsWindows) {
        _stageWidth = stage.stageWidth();
        _stageHeight = stage.stageHeight();
        return;
    }
    _stageWidth = std::min(stage.fullScreenWidth(), _screenBounds.width);
    _stageHeight = std::min(stage.fullScreenHeight(), _screenBounds.height);
}

void GlobalVarContainer::CleanDisplayObject(platform::Container* clip)
{
    if (!clip)
        return;
    auto children = clip->children();
    for (auto& child : children) {
        if (auto* inner = dynamic_cast<platform::Clip*>(child.get()))
            CleanDisplayObject(inner);
    }
    while (clip->numChildren() > 0)
        clip->removeChildAt(0);
    clip->graphics().clear();
}

std::string UpperFirst(std::string const& text)
{
    int32_t length = static_cast<int32_t>(text.size());
    int32_t offset = 0;
    UChar32 first = 0;
    U8_NEXT(reinterpret_cast<uint8_t const*>(text.data()), offset, length, first);
    if (first < 0 || offset >= length)
        return text; // one character, or not UTF-8
    // Georgian writes running text in Mkhedruli; its capitals (Mtavruli) are for titles set
    // wholly in capitals, so one capital at the start reads as a mistake.
    UErrorCode status = U_ZERO_ERROR;
    if (uscript_getScript(first, &status) == USCRIPT_GEORGIAN)
        return text;
    UChar32 upper = u_toupper(first);
    if (upper == first)
        return text;
    char buffer[4];
    int32_t written = 0;
    UBool error = false;
    U8_APPEND(reinterpret_cast<uint8_t*>(buffer), written, 4, upper, error);
    if (error)
        return text;
    return std::string(buffer, static_cast<size_t>(written)) + text.substr(static_cast<size_t>(offset));
}

std::string LookupWithFallback(std::map<std::string, StringTable> const& tables, std::string const& key)
{
    auto textIn = [&](std::string const& code) -> std::string {
        auto table = tables.find(code);
        if (table == tables.end())
            return {};
        auto entry = table->second.find(key);
        return entry == table->second.end() ? std::string {} : entry->second;
    };
    std::string text = textIn(GlobalVarContainer::Language);
    if (text.empty())
        text = textIn("en");
    return UpperFirst(text);
}

std::string GlobalVarContainer::GetStringFromLang(std::string const& StringKey)
{
    return LookupWithFallback(LangCode_To_TextBoxDic, StringKey);
}

void GlobalVarContainer::ResetForTests()
{
    _stageWidth = 0;
    _stageHeight = 0;
    _screenBounds = {};
    _resizeEventFiredOnceAlready = false;
    ButtonSize = 0;
    ButtonGap = 0;
    IsWindows = false;
    SessionNum = 0;
    CurrentTimesOpened = 0;
    ShowRatingEvery = 2;
    ShowedRating = false;
    Language = "en";
    LanguagesSupported.reset();
    LangCode_To_LangName.clear();
    LangCode_To_TextBoxDic.clear();
    LangDefaultFont = "Droid Sans Fallback";
    LangEmbed = true;
    LangRightToLeft = false;
    LangCheckWord = "Yes";
    EventOpenLanguageForm_Force = false;
    Country = "";
    MuteMusicForce = false;
    LoadedSounds = false;
    MusicReloadFew = true;
    MusicNumberOfLoaded = 0;
    MusicMaxNumOfTracks = 0;
    MusicCurrentTrack = 0;
    MainDomain = TALVANI_MAIN_DOMAIN;
    BooksStatsPhpPath = TALVANI_STATS_URL;
    AppAddress = TALVANI_APP_ADDRESS;
}

}
