/*
 * Turns CSV text into vectors of configuration records, with one Read specialization per record
 * type. Each specialization builds a Sheet, whose constructor splits the text, checks the header
 * and the field count of the rows, and then converts the fields by column index. The first fault
 * throws ConfigCsvError, so a caller gets a complete table or none. Rows and fields are views into
 * the caller's text, which must therefore outlive the Sheet.
 */
#include "data/config/ConfigCsv.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <initializer_list>

namespace {

std::string_view Trim(std::string_view s) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

// One data row with the line it came from, so that every fault names its line.
struct Row {
    // Counted from 1 over the physical lines of the text, skipped ones included.
    int line = 0;
    // Views into the text given to Sheet; the characters are copied only when Digits builds its
    // string.
    std::vector<std::string_view> fields;
};

// Once constructed, a Sheet has at least one row and each row has exactly as many fields as there
// are columns. The accessors rely on this and index without a bounds check.
class Sheet {
public:
    Sheet(std::string_view text, std::string_view file, std::initializer_list<std::string_view> columns)
        : _file(file), _columns(columns) {
        int line = 0;
        bool header = false;
        size_t start = 0;
        while (start < text.size()) {
            size_t end = text.find('\n', start);
            // A last line without a line feed runs to the end of the text; start then lands past
            // the end and the loop stops.
            if (end == std::string_view::npos) end = text.size();
            std::string_view content = Trim(text.substr(start, end - start));
            start = end + 1;
            // Counted before the skip below, so that reported numbers match what an editor shows.
            ++line;
            // The content is already trimmed, so an indented "#" line is skipped too, and so is a
            // line holding only a carriage return.
            if (content.empty() || content.front() == '#') continue;
            Row row{line, Split(content)};
            if (!header) {
                CheckHeader(row);
                header = true;
                continue;
            }
            if (row.fields.size() != _columns.size())
                Fail(row.line, "expected " + std::to_string(_columns.size()) + " fields, found " +
                                   std::to_string(row.fields.size()));
            _rows.push_back(std::move(row));
        }
        if (!header) Fail(line, "no header row");
        if (_rows.empty()) Fail(line, "no rows");
    }

    const std::vector<Row>& Rows() const { return _rows; }

    std::int32_t Int(const Row& row, size_t column) const {
        std::string_view field = row.fields[column];
        std::int32_t value = 0;
        auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
        // from_chars stops at the first character it can't use without reporting an error, so the
        // end check is what rejects "12x". A value beyond 32 bits comes back as an error code, and
        // a leading "+" is refused.
        if (field.empty() || ec != std::errc() || end != field.data() + field.size())
            Fail(row.line, Column(column) + " is not a 32-bit integer: '" + std::string(field) + "'");
        return value;
    }
    // Amounts become BigInt at run time, which would keep leading zeros and show them in the
    // unit format ("0001234" reads as "0M"): refuse them here.
    std::string Digits(const Row& row, size_t column) const {
        std::string_view field = row.fields[column];
        bool digits = !field.empty();
        // Signs and decimal points fail here as well: "-5" and "1.5" are refused.
        for (char c : field) digits = digits && c >= '0' && c <= '9';
        if (!digits) Fail(row.line, Column(column) + " is not a decimal amount: '" + std::string(field) + "'");
        // A single "0" is a valid amount, while "007" is not.
        if (field.size() > 1 && field.front() == '0')
            Fail(row.line, Column(column) + " has leading zeros: '" + std::string(field) + "'");
        return std::string(field);
    }
    float Float(const Row& row, size_t column) const {
        std::string_view field = row.fields[column];
        float value = 0;
        auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
        // from_chars accepts "inf" and "nan" as floats, hence the extra finiteness check.
        if (field.empty() || ec != std::errc() || end != field.data() + field.size() || !std::isfinite(value))
            Fail(row.line, Column(column) + " is not a number: '" + std::string(field) + "'");
        return value;
    }
    // Rows are addressed by position, so an ID that disagrees with it is a content fault.
    std::int32_t Id(const Row& row, size_t position) const {
        // Positions start at 0, so the first data row must carry ID 0.
        std::int32_t id = Int(row, 0);
        if (id != static_cast<std::int32_t>(position))
            Fail(row.line, "ID " + std::to_string(id) + " must equal the row's position " + std::to_string(position));
        return id;
    }
    [[noreturn]] void Fail(int line, const std::string& message) const {
        throw ConfigCsvError(std::string(_file) + ":" + std::to_string(line) + ": " + message);
    }

private:
    static std::vector<std::string_view> Split(std::string_view content) {
        std::vector<std::string_view> fields;
        size_t start = 0;
        while (true) {
            size_t comma = content.find(',', start);
            // There is no quoting: a comma always separates. Empty fields are kept, so "1,,3,"
            // yields four fields, the second and the last empty.
            fields.push_back(Trim(content.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start)));
            if (comma == std::string_view::npos) break;
            start = comma + 1;
        }
        return fields;
    }
    void CheckHeader(const Row& row) const {
        std::string expected;
        for (std::string_view c : _columns) expected += (expected.empty() ? "" : ",") + std::string(c);
        // The size comparison comes first so that the loop never indexes past the shorter list.
        // Names must match exactly, in case and order.
        bool same = row.fields.size() == _columns.size();
        for (size_t i = 0; same && i < _columns.size(); ++i) same = row.fields[i] == _columns[i];
        if (!same) Fail(row.line, "the header must be " + expected);
    }
    std::string Column(size_t column) const { return std::string(_columns[column]); }

    std::string_view _file;
    std::vector<std::string_view> _columns;
    std::vector<Row> _rows;
};

}  // namespace

template <>
std::vector<MapBean> ConfigCsv::Read<MapBean>(std::string_view text, std::string_view file) {
    Sheet sheet(text, file, {"ID", "MapID", "SceneID", "GoldNum", "HP", "Price", "CollectNum"});
    std::vector<MapBean> rows;
    for (const Row& row : sheet.Rows()) {
        // rows.size() is evaluated before the new record is appended, so it is the position of the
        // row being converted. The column numbers follow the header list above; change both
        // together.
        rows.emplace_back(sheet.Id(row, rows.size()), sheet.Int(row, 1), sheet.Int(row, 2), sheet.Digits(row, 3),
                          sheet.Digits(row, 4), sheet.Digits(row, 5), sheet.Int(row, 6));
    }
    return rows;
}

template <>
std::vector<AtkPowerBean> ConfigCsv::Read<AtkPowerBean>(std::string_view text, std::string_view file) {
    Sheet sheet(text, file, {"ID", "Price", "PowerVal"});
    std::vector<AtkPowerBean> rows;
    for (const Row& row : sheet.Rows())
        rows.emplace_back(sheet.Id(row, rows.size()), sheet.Digits(row, 1), sheet.Digits(row, 2));
    return rows;
}

template <>
std::vector<AtkSpdBean> ConfigCsv::Read<AtkSpdBean>(std::string_view text, std::string_view file) {
    Sheet sheet(text, file, {"ID", "Price", "SpdIntervalTime"});
    std::vector<AtkSpdBean> rows;
    // Float parsing goes through from_chars, which ignores the locale: the decimal mark is a point
    // on every machine.
    for (const Row& row : sheet.Rows())
        rows.emplace_back(sheet.Id(row, rows.size()), sheet.Digits(row, 1), sheet.Float(row, 2));
    return rows;
}

template <>
std::vector<AtkNumBean> ConfigCsv::Read<AtkNumBean>(std::string_view text, std::string_view file) {
    Sheet sheet(text, file, {"ID", "Price", "NumVal"});
    std::vector<AtkNumBean> rows;
    for (const Row& row : sheet.Rows())
        rows.emplace_back(sheet.Id(row, rows.size()), sheet.Digits(row, 1), sheet.Int(row, 2));
    return rows;
}
