/*
 * Decides whether an Authorization header shows the operator's token. check() tells the scheme by
 * its first word, takes the secret straight from Bearer or out of the decoded Basic credentials,
 * and compares it in sameSecret().
 */
#include "app/StatsAccess.h"

#include <optional>

namespace talvani::server {

namespace {

// Each character adds six bits and every full eight leave as a byte: "QQ==" gives 16 and 16,
// twelve bits whose top eight are 65, "A". Decoding ends at the first '='; a character outside the
// alphabet before it gives no value.
std::optional<std::string> base64Decode(std::string_view text) {
    std::string out;
    unsigned buffer = 0;
    int bits = 0;
    for (const char c : text) {
        int value = -1;
        if (c >= 'A' && c <= 'Z') {
            value = c - 'A';
        } else if (c >= 'a' && c <= 'z') {
            value = c - 'a' + 26;
        } else if (c >= '0' && c <= '9') {
            value = c - '0' + 52;
        } else if (c == '+') {
            value = 62;
        } else if (c == '/') {
            value = 63;
        } else if (c == '=') {
            break;
        } else {
            return std::nullopt;
        }
        buffer = (buffer << 6) | static_cast<unsigned>(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<char>((buffer >> bits) & 0xff));
        }
    }
    return out;
}

// Takes as long whatever the first difference, so timing tells nothing about the token.
bool sameSecret(std::string_view given, std::string_view token) {
    // Without the length in the result, a longer text that begins with the token would pass, since
    // the loop covers only the token's length.
    unsigned char difference = given.size() == token.size() ? 0 : 1;
    for (std::size_t i = 0; i < token.size(); ++i) {
        const char g = i < given.size() ? given[i] : '\0';
        difference |= static_cast<unsigned char>(g ^ token[i]);
    }
    return difference == 0;
}

// The word must be given in lower case, and a space must follow it in the text, so the substr()
// offsets in check() stay in range.
bool startsWithWord(std::string_view text, std::string_view word) {
    if (text.size() <= word.size() || text[word.size()] != ' ') {
        return false;
    }
    for (std::size_t i = 0; i < word.size(); ++i) {
        const char c = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
        if (c != word[i]) {
            return false;
        }
    }
    return true;
}

}  // namespace

StatsAccess::Verdict StatsAccess::check(const std::string& token, std::string_view authorization) {
    if (token.empty()) {
        return Verdict::Shut;
    }
    if (startsWithWord(authorization, "bearer")) {
        return sameSecret(authorization.substr(7), token) ? Verdict::Allowed : Verdict::Refused;
    }
    if (startsWithWord(authorization, "basic")) {
        const auto decoded = base64Decode(authorization.substr(6));
        if (!decoded) {
            return Verdict::Refused;
        }
        // Splitting at the first colon lets the token itself contain colons.
        const auto colon = decoded->find(':');
        if (colon == std::string::npos) {
            return Verdict::Refused;
        }
        return sameSecret(std::string_view(*decoded).substr(colon + 1), token) ? Verdict::Allowed : Verdict::Refused;
    }
    return Verdict::Refused;
}

}  // namespace talvani::server
