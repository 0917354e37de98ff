/*
 * Builds the privacy notice as one plain-text string with line breaks and no markup. The text is
 * fixed except for two parts: the retention period, worded by the same Retention object that the
 * statistics page quotes, and an optional closing section with the credit for the country data.
 */
#include "web/PrivacyPage.h"

namespace talvani::server {

// The wording describes what the server stores, so it has to change together with the stored
// fields. The credit goes in exactly as given, without escaping; an empty one drops its heading
// too, so no bare "Country data" title is left.
std::string PrivacyPage::render(const Retention& retention, const std::string& countryDataCredit) {
    return "Talvani reading statistics: what this server keeps\n"
           "\n"
           "The Talvani picture-book app is used by small children, so this server keeps as little as it can.\n"
           "\n"
           "When a page of a book has stayed on the screen for a few seconds, the app sends, and this server\n"
           "stores:\n"
           "  - the country code the app was given when it was first started (or that it has none),\n"
           "  - the language the book is read in,\n"
           "  - the book and the page number, and whether it was the last page,\n"
           "  - a random number the app draws afresh every time it starts (it names no device or person),\n"
           "  - the time the request arrived.\n"
           "\n"
           "Nothing else is stored. No IP address, no device or advertising identifier, no account, no\n"
           "cookie, no location beyond the country. The country lookup answers from the address of the\n"
           "request and forgets it at once; addresses are not written to the database or to the logs.\n"
           "\n"
           "Rows are kept for " +
           retention.describe() +
           " and then deleted automatically.\n"
           "\n"
           "The stored figures are only shown in totals (per book, page, language, country and day) to the\n"
           "people who make the books, so that they can see which stories children read and where they stop.\n" +
           (countryDataCredit.empty() ? std::string() : "\nCountry data\n\n" + countryDataCredit);
}

}  // namespace talvani::server
