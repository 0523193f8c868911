/*
 * Expands positional placeholders in one left-to-right scan, shared by a function that returns a
 * new string and one that refills the caller's.
 */
#include "core/log/Text.h"

namespace BaseFramework {

namespace {

template <typename Text>
void Fill(std::string& out, std::string_view format, std::span<const Text> args) {
    for (size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        // Doubled braces are tested before placeholders, so "{{0}}" yields "{0}", not argument 0.
        if (c == '{' && i + 1 < format.size() && format[i + 1] == '{') {
            out += '{';
            ++i;
            continue;
        }
        if (c == '}' && i + 1 < format.size() && format[i + 1] == '}') {
            out += '}';
            ++i;
            continue;
        }
        if (c == '{') {
            size_t j = i + 1;
            size_t index = 0;
            bool digits = false;
            while (j < format.size() && format[j] >= '0' && format[j] <= '9') {
                index = index * 10 + static_cast<size_t>(format[j] - '0');
                digits = true;
                ++j;
            }
            // With two arguments "{7}" fails here: only its '{' is written below, and later rounds
            // copy "7}" as plain text.
            if (digits && j < format.size() && format[j] == '}' && index < args.size()) {
                out += args[index];
                // Leaves i on the closing brace, which the loop's ++i then skips.
                i = j;
                continue;
            }
        }
        out += c;
    }
}

}  // namespace

std::string FormatText(std::string_view format, std::span<const std::string> args) {
    std::string out;
    out.reserve(format.size() + 16 * args.size());
    Fill(out, format, args);
    return out;
}

void FormatTextTo(std::string& out, std::string_view format, std::span<const std::string_view> args) {
    // Happens before args are read, so none of them may view into out.
    out.clear();
    Fill(out, format, args);
}

}  // namespace BaseFramework
