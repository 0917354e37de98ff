// The country lookup of the launcher: asked once per installation, stored with its languages.
#include "launcher/CountryTable.h"
#include "launcher/Preloader2.h"

#include "platform/Runtime.h"
#include "state/GlobalVarContainer.h"

#include <algorithm>
#include <cctype>

namespace talvani {

using G = GlobalVarContainer;

namespace {

platform::Runtime& rt()
{
    return platform::Runtime::get();
}

std::string trimmed(std::string const& s)
{
    auto isSpace = [](unsigned char c) { return std::isspace(c) != 0; };
    auto begin = std::find_if_not(s.begin(), s.end(), isSpace);
    auto end = std::find_if_not(s.rbegin(), s.rend(), isSpace).base();
    return begin < end ? std::string(begin, end) : std::string {};
}

// Only letters can go into the one-line country file: a "|" or a line end would corrupt it.
bool lettersOnly(std::string const& s)
{
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isalpha(c) != 0; });
}

}

std::string Preloader2::CountryToLang(std::string const& Country)
{
    auto const& table = CountryLanguagesTable();
    auto it = table.find(Country);
    return it == table.end() ? std::string {} : it->second;
}

void Preloader2::GetCountry()
{
    std::weak_ptr<DisplayObject> weak = weak_from_this();
    rt().http().get(G::MainDomain + "/NewGeo/country.php", [this, weak](std::optional<std::string> body) {
        if (weak.expired())
            return;
        completeHandler_Country(body);
    });
}

void Preloader2::TryLoadingCountryAgain()
{
    GetCountry();
}

void Preloader2::completeHandler_Country(std::optional<std::string> const& text)
{
    if (text) {
        std::string country = trimmed(*text);
        if (country.size() <= 4 && lettersOnly(country)) {
            std::transform(
                country.begin(), country.end(), country.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            G::Country = country;
            // The saved language goes first: a run cut short between the two steps then shows
            // the chooser again rather than keeping a choice made for another country.
            if (rt().files().exists(platform::Area::Storage, LanguageFile))
                rt().files().remove(LanguageFile);
            if (rt().files().writeText(CountryFile, country + "|" + CountryToLang(country)))
                GotCountry = true;
        }
    }
    AfterTryCountry();
}

void Preloader2::AfterTryCountry()
{
    double gap = rt().now() - StartTime;
    if (gap > MinTime && LoadingDone)
        Finish();
    else if (LoadingDone)
        FinishTimer = rt().setTimeout(MinTime - gap, [this] { Finish(); });

    if (!GotCountry)
        m_retryTimer = rt().setTimeout(60000, [this] { TryLoadingCountryAgain(); });
    GotCountry = true;
}

}
