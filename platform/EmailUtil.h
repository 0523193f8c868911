#pragma once
#include <string>
#include <string_view>

namespace BaseFramework {

/// Starts the desktop's mail program on a new message.
class EmailUtil {
public:
    /// Opens "mailto:<to>?subject=<subject>&body=<body>" (line feeds in the body as "</br>",
    /// characters a URI does not allow percent-escaped).
    static void Send(std::string_view toEmail, std::string_view subject = {}, std::string_view body = {});
    /// The link Send opens.
    static std::string MailLink(std::string_view toEmail, std::string_view subject, std::string_view body);
};

}  // namespace BaseFramework
