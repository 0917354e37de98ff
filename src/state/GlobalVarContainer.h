#pragma once

#include "platform/Clip.h"
#include "platform/Geometry.h"
#include "platform/TextBox.h"

#include <map>
#include <optional>
#include <string>

namespace talvani {

using StringTable = std::map<std::string, std::string>;

// The one process-wide record of shared state, settings and storage file names. The launcher
// and the main module share it because it lives in the shared core library.
class GlobalVarContainer {
public:
    GlobalVarContainer() = delete;

    // Stage and layout.
    static double _stageWidth;
    static double _stageHeight;
    static platform::Rect _screenBounds;
    static bool _resizeEventFiredOnceAlready;
    static double ButtonSize;
    static double ButtonGap;
    static bool IsWindows;

    // Session, counters and rating.
    static double SessionNum;
    static double CurrentTimesOpened;
    static double ShowRatingEvery;
    static bool ShowedRating;

    // Language.
    static std::string Language;
    // Absent until the language chooser first creates it.
    static std::optional<std::map<std::string, std::string>> LanguagesSupported;
    static std::map<std::string, std::string> LangCode_To_LangName;
    static std::map<std::string, StringTable> LangCode_To_TextBoxDic;
    static std::string LangDefaultFont;
    static bool LangEmbed;
    static bool LangRightToLeft;
    static std::string LangCheckWord;
    static bool EventOpenLanguageForm_Force;
    static std::string Country;

    // Music.
    static bool MuteMusicForce;
    static bool LoadedSounds;
    static bool MusicReloadFew;
    static double MusicNumberOfLoaded;
    static double MusicMaxNumOfTracks;
    static double MusicCurrentTrack;

    // File names in the app storage directory.
    static const std::string CountryFileName;
    static const std::string LanguageFileName;
    static const std::string MusicMuteFileName;
    static const std::string RatingFileName;
    static const std::string OpenedAppTimesFile;

    // Deployment settings.
    static std::string MainDomain;
    static std::string BooksStatsPhpPath;
    static std::string AppAddress;

    // The deployment settings given to this run (command line), over the build's defaults.
    static void ApplyDeploymentSettings();
    // Platform detection: a manufacturer containing "windows" in any case sets IsWindows.
    static void SwitchIOSAndroid();
    // The stage size rule, applied on the first resize notice.
    static void ApplyStageSizeRule();
    // Tears down a finished form's display subtree.
    static void CleanDisplayObject(platform::Container* clip);

    // The text of a key in the current language, else English, else empty; first character upper-cased.
    static std::string GetStringFromLang(std::string const& StringKey);

    // One-step fit by the box's own name, and with a given text (nullopt = absent text).
    static void ProcessTextBox(platform::TextBox* Box);
    static void ProcessTextBoxManual(platform::TextBox* Box, std::optional<std::string> const& ManualText, bool ForceLeft);

    // Puts every field back to its start value; for tests that run several starts in one process.
    static void ResetForTests();
};

// The simple one-to-one upper-case mapping of the first character of a text longer than one character.
std::string UpperFirst(std::string const& text);
// Lookup with English fallback over a set of string tables.
std::string LookupWithFallback(std::map<std::string, StringTable> const& tables, std::string const& key);

}
