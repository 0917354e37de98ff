/*
 * Decides which languages can be read aloud: a code found in one fixed table gives the voice name
 * to load, and any other code gives no value. Both speech classes base hasVoice on this, so silent
 * runs offer the same languages as the desktop engine.
 */
#include "platform/Speech.h"

#include <map>

namespace platform {

// The match is exact and case-sensitive: "en" gives "en-us", while "EN" and "en-us" give nothing.
// Codes may share a voice, as "zh-cn" and "zh-tw" do. The table is built on the first call and
// kept.
std::optional<std::string> VoiceFor(std::string const& language)
{
    // The app's catalogue codes, mapped to espeak-ng voice names; languages without a voice of
    // their own (Filipino, Galician, Hausa, Igbo, Khmer, Lao, Mongolian, Somali, Yoruba, Zulu)
    // are left out rather than read in a neighbour's accent.
    static std::map<std::string, std::string> const voices = {
        { "af", "af" },
        { "sq", "sq" },
        { "ar", "ar" },
        { "hy", "hy" },
        { "az", "az" },
        { "eu", "eu" },
        { "be", "be" },
        { "bn", "bn" },
        { "bs", "bs" },
        { "bg", "bg" },
        { "ca", "ca" },
        { "zh-cn", "cmn" },
        { "zh-tw", "cmn" },
        { "hr", "hr" },
        { "cs", "cs" },
        { "da", "da" },
        { "nl", "nl" },
        { "en", "en-us" },
        { "et", "et" },
        { "fi", "fi" },
        { "fr", "fr" },
        { "ka", "ka" },
        { "de", "de" },
        { "el", "el" },
        { "gu", "gu" },
        { "ht", "ht" },
        { "iw", "he" },
        { "hi", "hi" },
        { "hu", "hu" },
        { "is", "is" },
        { "id", "id" },
        { "ga", "ga" },
        { "it", "it" },
        { "ja", "ja" },
        { "ko", "ko" },
        { "kn", "kn" },
        { "lv", "lv" },
        { "lt", "lt" },
        { "mk", "mk" },
        { "ms", "ms" },
        { "mt", "mt" },
        { "mr", "mr" },
        { "ne", "ne" },
        { "no", "nb" },
        { "fa", "fa" },
        { "pl", "pl" },
        { "pt", "pt" },
        { "pa", "pa" },
        { "ro", "ro" },
        { "ru", "ru" },
        { "sr", "sr" },
        { "sk", "sk" },
        { "sl", "sl" },
        { "es", "es" },
        { "sw", "sw" },
        { "sv", "sv" },
        { "ta", "ta" },
        { "te", "te" },
        { "th", "th" },
        { "tr", "tr" },
        { "uk", "uk" },
        { "ur", "ur" },
        { "vi", "vi" },
        { "cy", "cy" },
    };
    auto voice = voices.find(language);
    // An empty result makes hasVoice false and EspeakSpeech::speak return without speaking, so
    // callers must check it before using the name.
    if (voice == voices.end())
        return std::nullopt;
    return voice->second;
}

}
