#pragma once
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace balance {

/// One progress line of a headless run: the game second and the battle's fields.
struct Sample {
    int second = 0;
    int map = 0;       ///< 0 on a line without a map (a game from before travel)
    int location = 0;
    int battle = 0;
    std::string gold;   ///< decimal digits, as the game keeps them
    int fragments = 0;  ///< still attached to the building
    int power = 1, speed = 1, catapults = 1;  ///< the upgrade levels as the screen shows them
    int achievements = 0;  ///< achievements earned ("achievements="), 0 on a line without them

    /// log10 of the gold; 0 for no gold.
    double GoldLog10() const;
};

/// One visit of a location: from its first progress line to the first line of the next one.
struct Stay {
    int map = 0;
    int location = 0;
    int purchases = 0;  ///< upgrade levels bought during the stay
    int from = 0, to = 0;  ///< seconds
    bool finished = false;  ///< false for the location still playing at the end of the run
    int Seconds() const { return to - from; }
};

/// The progress lines of one run, in order, and what they add up to.
class ProgressLog {
public:
    /// The fields of a progress line ("t=12s ... map=1 location=0 battle=1 gold=85 fragments=40
    /// atk=1,2,1", and "achievements=3" when the game counts them); nothing for any other line.
    static std::optional<Sample> Parse(std::string_view line);

    /// Keeps the line when it is a progress line; true if it was.
    bool Add(std::string_view line);
    const std::vector<Sample>& Samples() const { return _samples; }
    /// The locations in the order they were played (a repeated location counts again).
    std::vector<Stay> Stays() const;

    /// CSV_HEADER, then a row per sample.
    void WriteCsv(std::ostream& out) const;
    static constexpr const char* CSV_HEADER =
        "second,map,location,battle,gold,fragments,power,speed,catapults,achievements";

private:
    std::vector<Sample> _samples;
};

}  // namespace balance
