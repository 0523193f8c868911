#include "engine/resources/ContentJson.h"

#include <string>

namespace engine {

namespace {

// Listens to a parse only for its first fault, so that a fault the parser reports without a
// place (a number that overflows a double) can still be named by line and column.
struct FaultFinder : nlohmann::json_sax<nlohmann::json> {
    std::size_t byte = 0;
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) override {
        byte = position;
        return false;
    }
};

// "line L, column C" of a byte offset, counted as the parser counts them (from 1, columns in bytes).
std::string Place(std::string_view text, std::size_t byte) {
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The exception's words without its "[json.exception.kind.N] " prefix.
std::string Words(const nlohmann::json::exception& e) {
    std::string what = e.what();
    if (const size_t close = what.find("] "); what.rfind("[json.exception.", 0) == 0 && close != std::string::npos)
        what.erase(0, close + 2);
    return what;
}

}  // namespace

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
    } catch (const nlohmann::json::exception& e) {
        // Any other fault of the parser (a number beyond a double, a nesting too deep) must end as
        // a content error too: escaping as itself it would end the game with an abort.
        FaultFinder finder;
        nlohmann::json::sax_parse(text, &finder);
        ctx.Fail("", "not valid JSON at " + Place(text, finder.byte) + ": " + Words(e));
    }
}

}  // namespace engine
