#include "platform/CsvUtil.h"

#include <exception>

#include "core/log/Log.h"

namespace BaseFramework {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\f' || c == '\v'; }

std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '\n' || text[i] == '\r') {
            if (i > start) lines.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    return lines;
}

// One field from `at`: blanks, then a quoted field ending at a comma or the line's end, else
// everything up to the next comma; `at` moves past the comma. Mirrors the successive matches of
//   \s*(?:"(?<val>[^"]*(""[^"]*)*)"\s*|(?<val>[^,]*))(?:,|$)
// including the empty match at the end of the line.
std::string Field(std::string_view line, size_t& at) {
    size_t i = at;
    while (i < line.size() && IsSpace(line[i])) ++i;
    if (i < line.size() && line[i] == '"') {
        size_t j = i + 1;
        while (true) {
            while (j < line.size() && line[j] != '"') ++j;
            if (j + 1 < line.size() && line[j] == '"' && line[j + 1] == '"') {
                j += 2;
                continue;
            }
            break;
        }
        if (j < line.size()) {  // the closing quote
            size_t k = j + 1;
            while (k < line.size() && IsSpace(line[k])) ++k;
            if (k == line.size() || line[k] == ',') {
                at = k == line.size() ? k : k + 1;
                return std::string(line.substr(i + 1, j - i - 1));
            }
        }
    }
    size_t end = i;
    while (end < line.size() && line[end] != ',') ++end;
    at = end == line.size() ? end : end + 1;
    return std::string(line.substr(i, end - i));
}

// The rows of a text table, one line each, split by `split`; a failure logs under `tag` and keeps
// the rows read so far.
template <typename Split>
std::optional<TextTable> ReadRows(std::string_view text, const char* tag, Split&& split) {
    const auto lines = Lines(text);
    if (lines.empty()) return std::nullopt;
    TextTable rows;
    try {
        for (std::string_view line : lines) split(line, rows);
    } catch (const std::exception& e) {
        Log::W(tag, "config parse error! {0}", e.what());
    }
    return rows;
}

}  // namespace

std::optional<TextTable> CsvUtil::LoadCsv(std::string_view csvText) {
    return ReadRows(csvText, "CsvUtil", [](std::string_view line, TextTable& rows) {
        std::vector<std::string> fields;
        size_t at = 0;
        // A match either takes at least one character or is the empty one at the end.
        while (true) {
            const size_t before = at;
            fields.push_back(Field(line, at));
            if (at == before) break;
        }
        bool allEmpty = true;
        for (const std::string& f : fields) allEmpty = allEmpty && f.empty();
        if (!allEmpty) rows.push_back(std::move(fields));
    });
}

TextTable CsvUtil::Row2Column(const TextTable& source) {
    if (source.empty()) return {};
    size_t n = source.front().size();
    bool trailingEmpty = n > 0;
    for (const auto& row : source) trailingEmpty = trailingEmpty && (row.size() < n || row[n - 1].empty());
    if (trailingEmpty) --n;
    for (const auto& row : source) {
        if (row.size() < n) {
            Log::W("CsvUtil", "Row2Column: a row has {0} fields, the table {1} columns", row.size(), n);
            return {};
        }
    }
    TextTable columns(n);
    for (size_t i = 0; i < n; ++i) {
        columns[i].reserve(source.size());
        for (const auto& row : source) columns[i].push_back(row[i]);
    }
    return columns;
}

std::optional<TextTable> TsvUtil::LoadTsv(std::string_view csvText) {
    return ReadRows(csvText, "TsvUtil", [](std::string_view line, TextTable& rows) {
        std::vector<std::string> fields;
        size_t start = 0;
        while (true) {
            const size_t tab = line.find('\t', start);
            fields.emplace_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
            if (tab == std::string_view::npos) break;
            start = tab + 1;
        }
        rows.push_back(std::move(fields));
    });
}

}  // namespace BaseFramework

