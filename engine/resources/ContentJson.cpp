#include "engine/resources/ContentJson.h"

#include <string>

namespace engine {

nlohmann::json ParseContentJson(std::string_view text, const LoadContext& ctx) {
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // The parser counts lines and columns itself; keep its words from "line" on and drop the
        // exception's own prefix, which means nothing to whoever edits the file.
        std::string what = e.what();
        const size_t at = what.find("parse error at ");
        std::string message = at == std::string::npos ? what : what.substr(at + 15);
        if (at == std::string::npos || message.rfind("line ", 0) != 0)
            message = "byte " + std::to_string(e.byte) + ": " + message;
        ctx.Fail("", "not valid JSON at " + message);
    }
}

}  // namespace engine
