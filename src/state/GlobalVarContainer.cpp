/*
 * Holds the process-wide settings and state as static fields, and the helpers that fill or read
 * them. Start values are put in at load; deployment settings may then replace the build's
 * addresses, and platform detection sets the flag that the stage size rule reads, so detection has
 * to come first. Text lookups go through the string tables by the current language, fall back to
 * English and raise the first letter. A separate helper empties display subtrees.
 */
#include "state/GlobalVarContainer.h"

#include "platform/Runtime.h"

#include <unicode/uchar.h>
#include <unicode/uscript.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cctype>

namespace talvani {

// The fields are defined bare: their start values are written once, in PutStartValues, which
// runs when the library loads and again at every ResetForTests.
double GlobalVarContainer::_stageWidth;
double GlobalVarContainer::_stageHeight;
platform::Rect GlobalVarContainer::_screenBounds;
bool GlobalVarContainer::_resizeEventFiredOnceAlready;
double GlobalVarContainer::ButtonSize;
double GlobalVarContainer::ButtonGap;
bool GlobalVarContainer::IsWindows;

double GlobalVarContainer::SessionNum;
double GlobalVarContainer::CurrentTimesOpened;
double GlobalVarContainer::ShowRatingEvery;
bool GlobalVarContainer::ShowedRating;

std::string GlobalVarContainer::Language;
// Absent differs from an empty map: it means no list has been created yet.
std::optional<std::map<std::string, std::string>> GlobalVarContainer::LanguagesSupported;
std::map<std::string, std::string> GlobalVarContainer::LangCode_To_LangName;
std::map<std::string, StringTable> GlobalVarContainer::LangCode_To_TextBoxDic;
std::string GlobalVarContainer::LangDefaultFont;
bool GlobalVarContainer::LangEmbed;
bool GlobalVarContainer::LangRightToLeft;
std::string GlobalVarContainer::LangCheckWord;
bool GlobalVarContainer::EventOpenLanguageForm_Force;
std::string GlobalVarContainer::Country;

bool GlobalVarContainer::MuteMusicForce;
bool GlobalVarContainer::LoadedSounds;
bool GlobalVarContainer::MusicReloadFew;
double GlobalVarContainer::MusicNumberOfLoaded;
double GlobalVarContainer::MusicMaxNumOfTracks;
double GlobalVarContainer::MusicCurrentTrack;

// The file names are constants, so PutStartValues leaves them alone.
const std::string GlobalVarContainer::CountryFileName = "country.txt";
const std::string GlobalVarContainer::LanguageFileName = "lang.txt";
const std::string GlobalVarContainer::MusicMuteFileName = "MusicMute.txt";
const std::string GlobalVarContainer::RatingFileName = "rating.txt";
const std::string GlobalVarContainer::OpenedAppTimesFile = "times.txt";

std::string GlobalVarContainer::MainDomain;
std::string GlobalVarContainer::BooksStatsPhpPath;
std::string GlobalVarContainer::AppAddress;

namespace {

// The first run happens during static initialisation. Its order against initialisers in other
// source files is not fixed, so those must not read these fields. A new field needs its start
// value here, or ResetForTests will not restore it.
void PutStartValues()
{
    using G = GlobalVarContainer;
    G::_stageWidth = 0;
    G::_stageHeight = 0;
    // Empty bounds make ApplyStageSizeRule read the device's bounds again.
    G::_screenBounds = {};
    G::_resizeEventFiredOnceAlready = false;
    G::ButtonSize = 0;
    G::ButtonGap = 0;
    G::IsWindows = false;
    G::SessionNum = 0;
    G::CurrentTimesOpened = 0;
    G::ShowRatingEvery = 2;
    G::ShowedRating = false;
    G::Language = "en";
    G::LanguagesSupported.reset();
    G::LangCode_To_LangName.clear();
    G::LangCode_To_TextBoxDic.clear();
    G::LangDefaultFont = "Droid Sans Fallback";
    G::LangEmbed = true;
    G::LangRightToLeft = false;
    G::LangCheckWord = "Yes";
    G::EventOpenLanguageForm_Force = false;
    G::Country = "";
    G::MuteMusicForce = false;
    G::LoadedSounds = false;
    G::MusicReloadFew = true;
    G::MusicNumberOfLoaded = 0;
    G::MusicMaxNumOfTracks = 0;
    G::MusicCurrentTrack = 0;
    // The build writes the deployment defaults (the top CMakeLists.txt); the command line may override them.
    G::MainDomain = TALVANI_MAIN_DOMAIN;
    G::BooksStatsPhpPath = TALVANI_STATS_URL;
    G::AppAddress = TALVANI_APP_ADDRESS;
}

// After every field above is constructed, as they come first in this file.
[[maybe_unused]] bool const StartValuesPut = (PutStartValues(), true);

}

// Replaces only the settings that were given; an empty one leaves the present value. ResetForTests
// undoes the replacements, so a test that needs them must call this again.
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

// Lower-casing first lets "WINDOWS" and "Windows" both match. The lambda takes unsigned char
// because tolower is undefined for negative values, which plain char can hold for non-ASCII bytes.
void GlobalVarContainer::SwitchIOSAndroid()
{
    std::string manufacturer = platform::Runtime::get().device().manufacturer;
    std::transform(
        manufacturer.begin(), manufacturer.end(), manufacturer.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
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
    // On Windows the stage's own size counts, not that of the full screen.
    if (IsWindows) {
        _stageWidth = stage.stageWidth();
        _stageHeight = stage.stageHeight();
        return;
    }
    // Each side takes the smaller value: a full screen of 1280 by 800 with visible bounds of 1280
    // by 752 gives 1280 by 752.
    _stageWidth = std::min(stage.fullScreenWidth(), _screenBounds.width);
    _stageHeight = std::min(stage.fullScreenHeight(), _screenBounds.height);
}

// Works depth first, emptying nested clips before detaching them. Children that are not clips are
// detached without being searched. The clip itself stays with its parent, and null is accepted.
void GlobalVarContainer::CleanDisplayObject(platform::Container* clip)
{
    if (!clip)
        return;
    auto children = clip->children();
    for (auto& child : children) {
        if (auto* inner = dynamic_cast<platform::Clip*>(child.get()))
            CleanDisplayObject(inner);
    }
    // Index 0 is removed each time because the remaining children move down.
    while (clip->numChildren() > 0)
        clip->removeChildAt(0);
    clip->graphics().clear();
}

std::string UpperFirst(std::string const& text)
{
    int32_t length = static_cast<int32_t>(text.size());
    int32_t offset = 0;
    UChar32 first = 0;
    // Advances offset past the first character and sets first negative on malformed UTF-8. For an
    // empty text it reads the string's closing zero, and the length test below then returns the
    // text unchanged.
    U8_NEXT(reinterpret_cast<uint8_t const*>(text.data()), offset, length, first);
    if (first < 0 || offset >= length)
        return text; // one character, or not UTF-8
    // Georgian writes running text in Mkhedruli; its capitals (Mtavruli) are for titles set
    // wholly in capitals, so one capital at the start reads as a mistake.
    UErrorCode status = U_ZERO_ERROR;
    if (uscript_getScript(first, &status) == USCRIPT_GEORGIAN)
        return text;
    // Digits, scripts without case and letters such as "ß", which has no single-character capital
    // here, map to themselves.
    UChar32 upper = u_toupper(first);
    if (upper == first)
        return text;
    // Four bytes is the longest UTF-8 sequence.
    char buffer[4];
    int32_t written = 0;
    UBool error = false;
    U8_APPEND(reinterpret_cast<uint8_t*>(buffer), written, 4, upper, error);
    if (error)
        return text;
    // Joined anew because the capital may differ in byte length: "ı" takes two bytes, its capital
    // "I" one.
    return std::string(buffer, static_cast<size_t>(written)) + text.substr(static_cast<size_t>(offset));
}

// The fallback works key by key, and an entry with empty text counts as missing. A key found in
// neither language gives an empty string. The language comes from the shared record even when the
// caller passes its own tables.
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
    PutStartValues();
}

}
