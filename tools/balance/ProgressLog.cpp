#include "ProgressLog.h"

#include <charconv>
#include <cmath>
#include <ostream>

namespace balance {

namespace {

// The text after " key=" (or "key=" at the start) up to the next space.
std::optional<std::string_view> Field(std::string_view line, std::string_view key) {
    // A hit inside another word is passed over and the search goes on: looking for "t" in
    // "location=0 t=12s" first meets the t of "location", which has no space before it.
    for (size_t at = line.find(key); at != std::string_view::npos; at = line.find(key, at + 1)) {
        const size_t value = at + key.size();
        if ((at == 0 || line[at - 1] == ' ') && value < line.size() && line[value] == '=') {
            // A key followed directly by a space yields empty text, which the number checks then
            // reject.
            const size_t end = line.find(' ', value + 1);
            return line.substr(value + 1, end == std::string_view::npos ? std::string_view::npos : end - value - 1);
        }
    }
    return std::nullopt;
}

bool ToInt(std::string_view text, int& out) {
    if (text.empty()) return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    // The whole text must be consumed, so "12x" fails, as does a number too large for int.
    return error == std::errc() && end == text.data() + text.size();
}

bool IsDigits(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

double Sample::GoldLog10() const {
    // Leading zeros would count as digits and inflate the exponent. Text with no other digit has
    // no logarithm and gives 0.
    const size_t lead = gold.find_first_not_of('0');
    if (lead == std::string::npos) return 0;
    const std::string_view digits = std::string_view(gold).substr(lead);
    // The leading digits give the mantissa; the count of the rest is the exponent.
    const size_t take = std::min<size_t>(digits.size(), 15);
    // Fifteen digits fit a double exactly, however long the number is. A 5 with 19 zeros gives
    // log10(5e14) = 14.7, plus the 5 digits left over, so 19.7.
    const double mantissa = std::stod(std::string(digits.substr(0, take)));
    return std::log10(mantissa) + static_cast<double>(digits.size() - take);
}

std::optional<Sample> ProgressLog::Parse(std::string_view line) {
    Sample s;
    const auto t = Field(line, "t"), location = Field(line, "location"), battle = Field(line, "battle");
    const auto gold = Field(line, "gold"), fragments = Field(line, "fragments"), atk = Field(line, "atk");
    if (!t || !location || !battle || !gold || !fragments || !atk) return std::nullopt;
    if (t->size() < 2 || t->back() != 's' || !ToInt(t->substr(0, t->size() - 1), s.second)) return std::nullopt;
    if (!ToInt(*location, s.location) || !ToInt(*battle, s.battle) || !ToInt(*fragments, s.fragments)) return std::nullopt;
    if (!IsDigits(*gold)) return std::nullopt;
    s.gold = std::string(*gold);
    // Fields that later games print; a line without them reads as map 0 and no achievements.
    if (const auto map = Field(line, "map"); map && !ToInt(*map, s.map)) return std::nullopt;
    if (const auto won = Field(line, "achievements"); won && !ToInt(*won, s.achievements)) return std::nullopt;
    const size_t c1 = atk->find(','), c2 = c1 == std::string_view::npos ? c1 : atk->find(',', c1 + 1);
    if (c2 == std::string_view::npos || !ToInt(atk->substr(0, c1), s.power) ||
        !ToInt(atk->substr(c1 + 1, c2 - c1 - 1), s.speed) || !ToInt(atk->substr(c2 + 1), s.catapults))
        return std::nullopt;
    return s;
}

bool ProgressLog::Add(std::string_view line) {
    std::optional<Sample> s = Parse(line);
    if (!s) return false;
    _samples.push_back(std::move(*s));
    return true;
}

std::vector<Stay> ProgressLog::Stays() const {
    std::vector<Stay> stays;
    // Within the current stay: the building stood (a fighting line) and then fell after that.
    bool fought = false, fell = false;
    const Sample* previous = nullptr;
    for (const Sample& s : _samples) {
        // A stay starts where the location changes, and where a location that repeats comes back:
        // its building stood, fell, and a new one stands.
        const bool again = !stays.empty() && stays.back().location == s.location && fell && s.battle == 0;
        if (stays.empty() || stays.back().location != s.location || again) {
            if (!stays.empty()) {
                stays.back().to = s.second;
                stays.back().finished = true;
            }
            stays.push_back({s.map, s.location, 0, stays.empty() ? 0 : s.second, s.second, false});
            fought = fell = false;
        }
        if (previous) stays.back().purchases += (s.power - previous->power) + (s.speed - previous->speed) +
                                                  (s.catapults - previous->catapults);
        previous = &s;
        if (s.battle == 0) fought = true;
        if (s.battle == 1 && fought) fell = true;
        stays.back().to = s.second;
    }
    return stays;
}

void ProgressLog::WriteCsv(std::ostream& out) const {
    out << CSV_HEADER << '\n';
    for (const Sample& s : _samples)
        out << s.second << ',' << s.map << ',' << s.location << ',' << s.battle << ',' << s.gold << ',' << s.fragments
            << ',' << s.power << ',' << s.speed << ',' << s.catapults << ',' << s.achievements << '\n';
}

}  // namespace balance
