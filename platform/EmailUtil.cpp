/*
 * Builds a mailto link from the recipient, subject and body, and opens it through the engine's
 * Url. The link is assembled first and escaped in a single pass afterwards.
 */
#include "platform/EmailUtil.h"

#include <cstring>

#include "engine/platform/Url.h"

namespace BaseFramework {
namespace {

bool IsHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Keeps what a URI allows (letters, digits, "-._~", the reserved marks and escapes already
// made); every other byte, UTF-8 ones included, becomes %XX.
std::string EscapeUri(std::string_view text) {
    static const char* ALLOWED = "-._~:/?#[]@!$&'()*+,;=";
    static const char* DIGITS = "0123456789ABCDEF";
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // Unsigned, so bytes above 0x7F give a valid index when shifted: UTF-8 "é" becomes %C3%A9.
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           (c != 0 && std::strchr(ALLOWED, c) != nullptr);
        // An existing "%20" passes unchanged, while the percent sign in "50% off" becomes %25.
        const bool escape = c == '%' && i + 2 < text.size() && IsHex(text[i + 1]) && IsHex(text[i + 2]);
        if (plain || escape) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += DIGITS[c >> 4];
            out += DIGITS[c & 0x0F];
        }
    }
    return out;
}

}  // namespace

std::string EmailUtil::MailLink(std::string_view toEmail, std::string_view subject, std::string_view body) {
    std::string lines;
    for (char c : body) {
        // The angle brackets are escaped later, so a line feed ends up as "%3C/br%3E".
        if (c == '\n') lines += "</br>";
        else lines += c;
    }
    // Reserved marks must survive the escaping, because the link's own ":", "?", "&" and "=" go
    // through it too.
    return EscapeUri("mailto:" + std::string(toEmail) + "?subject=" + std::string(subject) + "&body=" + lines);
}

void EmailUtil::Send(std::string_view toEmail, std::string_view subject, std::string_view body) {
    engine::Url::Open(MailLink(toEmail, subject, body));
}

}  // namespace BaseFramework
