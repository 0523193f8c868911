/*
 * Turns a progress log into one picture of three stacked panels: a bar for each stay, the gold
 * held on a log scale, and the upgrade levels as stepped lines. Draw fetches the stays and samples
 * and hands them to one function per panel. Each of these takes a Frame, sets its value ranges and
 * only then maps values to pixels, so the ranges must be final before the first mark. Painting
 * order matters too: map bands go down first, grid and data over them, and the axes last.
 */
#include "BalancePlot.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Chart.h"
#include "numbers/BigInt.h"

namespace balance {

namespace {

using engine::Color;
using engine::Vec2;

const Color PAPER = Color::Hex(0xF7F5F0);
const Color INK = Color::Hex(0x33302B);
const Color FAINT = Color::Hex(0x8A857C);
const Color GRID = Color::Hex(0xE2DED6);
const Color BAR = Color::Hex(0xD9822B);
// The same colour as BAR but mostly transparent, so the map band painted earlier shows through an
// unfinished stay.
const Color BAR_OPEN = Color::Hex(0xD9822B, 0.35f);
const Color GOLD = Color::Hex(0xB8860B);
const Color POWER = Color::Hex(0xC0392B);
const Color SPEED = Color::Hex(0x2E86C1);
const Color CATAPULTS = Color::Hex(0x27AE60);
// The maps' bands behind the panels, in turn.
const Color BANDS[] = {Color::Hex(0xE8EEF6), Color::Hex(0xF3EBDD)};

constexpr float LEFT = 110, RIGHT = BalancePlot::WIDTH - 40;
constexpr float TITLE_HEIGHT = 64, PANEL_HEIGHT = (BalancePlot::HEIGHT - TITLE_HEIGHT) / 3.0f;
constexpr float PANEL_TOP_GAP = 44, PANEL_BOTTOM_GAP = 56;
constexpr int LABEL_PX = 15, TITLE_PX = 19;

// A tick step of 1, 2 or 5 × 10^k that cuts `range` into about `ticks` parts.
double NiceStep(double range, int ticks) {
    // A range of zero or less has no usable logarithm, so the step falls back to 1.
    if (range <= 0) return 1;
    const double raw = range / ticks, magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    const double unit = raw / magnitude;
    // Rounds the leading part up, so there are never more steps than asked for, apart from
    // rounding. A range of 340 in 5 parts gives raw 68, magnitude 10 and unit 6.8, which becomes
    // 10 and a step of 100.
    return (unit <= 1 ? 1 : unit <= 2 ? 2 : unit <= 5 ? 5 : 10) * magnitude;
}

std::string Number(double v) {
    char text[32];
    // Whole values lose their decimals, so ticks read 5 rather than 5.0, while a half step still
    // reads 0.5.
    std::snprintf(text, sizeof text, v == std::floor(v) ? "%.0f" : "%.1f", v);
    return text;
}

// One panel's plotting area and its value ranges; maps values to pixels.
struct Frame {
    // Pixel rows grow downwards, so y0 is the top edge of the plot and y1 the bottom, where yMin
    // lies.
    float x0, y0, x1, y1;
    double xMin = 0, xMax = 1, yMin = 0, yMax = 1;
    // Divides by the width of the range, so xMax must differ from xMin. The panels keep their
    // maxima at 1 or more over a minimum of 0.
    float X(double v) const { return x0 + static_cast<float>((v - xMin) / (xMax - xMin)) * (x1 - x0); }
    float Y(double v) const { return y1 - static_cast<float>((v - yMin) / (yMax - yMin)) * (y1 - y0); }
};

// Only the pixel edges are set here. The value ranges stay at 0 to 1 until the panel replaces
// them.
Frame PanelFrame(int index) {
    const float top = TITLE_HEIGHT + PANEL_HEIGHT * index;
    return {LEFT, top + PANEL_TOP_GAP, RIGHT, top + PANEL_HEIGHT - PANEL_BOTTOM_GAP};
}

void PanelTitle(Chart& chart, const Frame& f, const std::string& title, const std::string& yLabel) {
    chart.Text(title, f.x0, f.y0 - 16, TITLE_PX, INK);
    chart.TextUp(yLabel, 24, (f.y0 + f.y1) / 2, LABEL_PX, FAINT);
}

void Axes(Chart& chart, const Frame& f) {
    chart.Line({f.x0, f.y1}, {f.x1, f.y1}, 1.5f, INK);
    chart.Line({f.x0, f.y0}, {f.x0, f.y1}, 1.5f, INK);
}

// Horizontal grid lines with their values at the left, from yMin to yMax.
template <class Label>
void YTicks(Chart& chart, const Frame& f, double step, Label label) {
    // Repeated adding of a fractional step can drift slightly past yMax. The tolerance of a
    // millionth of a step keeps the top line from being dropped.
    for (double v = f.yMin; v <= f.yMax + step * 1e-6; v += step) {
        const float y = f.Y(v);
        chart.Line({f.x0, y}, {f.x1, y}, 1.0f, GRID);
        chart.Text(label(v), f.x0 - 10, y + 5, LABEL_PX, INK, Chart::Align::Right);
    }
}

// The time axis in minutes, with vertical grid lines.
void TimeTicks(Chart& chart, const Frame& f) {
    const double minutes = (f.xMax - f.xMin) / 60;
    const double step = NiceStep(minutes, 8);
    // Counting starts at minute 0, which matches the left edge because the panels leave xMin at 0.
    for (double m = 0; m <= minutes + step * 1e-6; m += step) {
        const float x = f.X(m * 60);
        chart.Line({x, f.y0}, {x, f.y1}, 1.0f, GRID);
        chart.Text(Number(m), x, f.y1 + 22, LABEL_PX, INK, Chart::Align::Centre);
    }
    chart.Text("game minutes", (f.x0 + f.x1) / 2, f.y1 + 44, LABEL_PX, FAINT, Chart::Align::Centre);
}

// Faint marks where a new stay begins, so the other panels line up with the first.
void StayMarks(Chart& chart, const Frame& f, const std::vector<Stay>& stays) {
    // Starts at the second stay, as the first one follows no change of place.
    for (size_t i = 1; i < stays.size(); ++i) {
        const float x = f.X(stays[i].from);
        // Dashes of 3 pixels repeat each 8 pixels, and the last is cut at y1 so it does not run
        // past the axis.
        for (float y = f.y0; y < f.y1; y += 8) chart.Line({x, y}, {x, std::min(y + 3, f.y1)}, 1.0f, FAINT);
    }
}

// A pale band behind each run of stays on one map, from x(first) to x(last + 1), named at the
// height labelY (clear of the panel's bars or legend).
template <class X>
void MapBands(Chart& chart, const Frame& f, const std::vector<Stay>& stays, float labelY, X x) {
    size_t band = 0;
    for (size_t i = 0; i < stays.size();) {
        // Finds the last stay of the run that begins at i. Stays on maps 1, 1, 2 give a first band
        // over stays 0 and 1, and a second over stay 2.
        size_t j = i;
        while (j + 1 < stays.size() && stays[j + 1].map == stays[i].map) ++j;
        const float left = x(i, false), right = x(j, true);
        // The colour alternates by run and not by map number, so two bands side by side always
        // differ, even when a map is visited again.
        chart.FillRect(left, f.y0, right, f.y1, BANDS[band++ % 2]);
        // Runs whose map number is not positive stay unnamed, and so do bands of 40 pixels or
        // less, where the name would crowd its neighbours.
        if (stays[i].map > 0 && right - left > 40)
            chart.Text("map " + std::to_string(stays[i].map), (left + right) / 2, labelY, 13, FAINT, Chart::Align::Centre);
        i = j + 1;
    }
}

// The bands over the time axis: a stay spans its seconds.
void TimeBands(Chart& chart, const Frame& f, const std::vector<Stay>& stays) {
    MapBands(chart, f, stays, f.y1 - 8, [&](size_t i, bool end) { return f.X(end ? stays[i].to : stays[i].from); });
}

void TimePerLocation(Chart& chart, const std::vector<Stay>& stays) {
    Frame f = PanelFrame(0);
    PanelTitle(chart, f, "Time per location (a bar per visit; pale: still playing at the end; bands: maps)", "seconds");
    // Starting at 1 keeps the scale usable when there are no stays or they all last zero seconds.
    int longest = 1;
    for (const Stay& s : stays) longest = std::max(longest, s.Seconds());
    const double step = NiceStep(longest, 5);
    // Rounds the top up to a whole step, so the highest grid line closes the panel. A longest stay
    // of 340 s has a step of 100 and a top of 400.
    f.yMax = std::ceil(longest / step) * step;
    YTicks(chart, f, step, [](double v) { return Number(v); });
    // At least one slot is assumed, so an empty list does not divide by zero below.
    const size_t n = std::max<size_t>(stays.size(), 1);
    const float slot = (f.x1 - f.x0) / static_cast<float>(n);
    // Gives each label about 28 pixels. Slots 10 pixels wide make this 3, so every third bar is
    // labelled, and slots of 28 or more label them all.
    const size_t every = static_cast<size_t>(std::ceil(28.0f / slot));  // location labels that fit
    // This panel's horizontal axis counts visits, not seconds, so the band edges come from slot
    // positions instead of TimeBands.
    MapBands(chart, f, stays, f.y0 + 14, [&](size_t i, bool end) { return f.x0 + slot * static_cast<float>(end ? i + 1 : i); });
    for (size_t i = 0; i < stays.size(); ++i) {
        const Stay& s = stays[i];
        // Leaves 15% of the slot free on each side, so neighbouring bars do not touch.
        const float left = f.x0 + slot * i + slot * 0.15f, right = f.x0 + slot * (i + 1) - slot * 0.15f;
        chart.FillRect(left, f.Y(s.Seconds()), right, f.y1, s.finished ? BAR : BAR_OPEN);
        const float centre = (left + right) / 2;
        if (i % every == 0) chart.Text(std::to_string(s.location), centre, f.y1 + 22, LABEL_PX, INK, Chart::Align::Centre);
        if (slot >= 34) chart.Text(std::to_string(s.Seconds()), centre, f.Y(s.Seconds()) - 6, 13, FAINT, Chart::Align::Centre);
    }
    chart.Text("location", (f.x0 + f.x1) / 2, f.y1 + 44, LABEL_PX, FAINT, Chart::Align::Centre);
    Axes(chart, f);
}

// Needs at least one sample, because it reads the last one for the time range. Draw returns early
// when the log has none.
void GoldOverTime(Chart& chart, const ProgressLog& log, const std::vector<Stay>& stays) {
    Frame f = PanelFrame(1);
    PanelTitle(chart, f, "Gold held (log scale)", "gold");
    const std::vector<Sample>& samples = log.Samples();
    double most = 1;
    for (const Sample& s : samples) most = std::max(most, s.GoldLog10());
    // A step below 1 would put ticks between powers of ten, which the labels cannot show. With a
    // peak of 3, NiceStep gives 0.5 and this raises it to 1.
    const double step = std::max(1.0, NiceStep(most, 8));
    // A log that ends at second 0 would otherwise give the time axis no width.
    f.xMax = std::max(1, samples.back().second);
    f.yMax = std::ceil(most / step) * step;
    TimeBands(chart, f, stays);
    YTicks(chart, f, step, [](double v) {
        // The tick value is an exponent, so 5 becomes a 1 with five zeros before it is shortened
        // to unit form. Rounding first absorbs drift from the added steps.
        return BigInt("1" + std::string(static_cast<size_t>(std::lround(v)), '0')).ToUnitFormat();
    });
    TimeTicks(chart, f);
    StayMarks(chart, f, stays);
    std::vector<Vec2> line;
    for (const Sample& s : samples) line.push_back({f.X(s.second), f.Y(s.GoldLog10())});
    chart.Polyline(line, 2.0f, GOLD);
    Axes(chart, f);
}

void UpgradeLevels(Chart& chart, const ProgressLog& log, const std::vector<Stay>& stays) {
    Frame f = PanelFrame(2);
    PanelTitle(chart, f, "Upgrade levels", "level");
    const std::vector<Sample>& samples = log.Samples();
    int highest = 1;
    for (const Sample& s : samples) highest = std::max({highest, s.power, s.speed, s.catapults});
    const double step = NiceStep(highest, 6);
    f.xMax = std::max(1, samples.back().second);
    f.yMax = std::ceil(highest / step) * step;
    TimeBands(chart, f, stays);
    YTicks(chart, f, step, [](double v) { return Number(v); });
    TimeTicks(chart, f);
    StayMarks(chart, f, stays);
    // Pairs a name and colour with a pointer to the Sample field, so one loop draws all three
    // lines and their legend entries.
    struct Ladder {
        const char* name;
        int Sample::*level;
        Color color;
    };
    const Ladder ladders[] = {{"attack power", &Sample::power, POWER},
                              {"attack speed", &Sample::speed, SPEED},
                              {"catapults", &Sample::catapults, CATAPULTS}};
    float legendX = f.x0 + 16;
    for (const Ladder& ladder : ladders) {
        // Steps: a level holds until the second it changes.
        std::vector<Vec2> line;
        for (size_t i = 0; i < samples.size(); ++i) {
            const float y = f.Y(samples[i].*ladder.level);
            // Repeats the previous height at the new time before moving to the new level. Level 1
            // at 10 s and level 2 at 30 s give the points (10, 1), (30, 1) and (30, 2), a
            // right-angled step and not a slope.
            if (i > 0) line.push_back({f.X(samples[i].second), line.back().y});
            line.push_back({f.X(samples[i].second), y});
        }
        chart.Polyline(line, 2.0f, ladder.color);
        chart.FillRect(legendX, f.y0 + 12, legendX + 22, f.y0 + 16, ladder.color);
        chart.Text(ladder.name, legendX + 30, f.y0 + 20, LABEL_PX, INK);
        // The 60 covers the 30 pixels before the name, where the colour swatch sits, and a gap of
        // 30 before the next entry.
        legendX += 60 + chart.TextWidth(ladder.name, LABEL_PX);
    }
    Axes(chart, f);
}

}  // namespace

engine::Image BalancePlot::Draw(const ProgressLog& log, const std::string& strategy) {
    Chart chart(WIDTH, HEIGHT, PAPER);
    const std::vector<Stay> stays = log.Stays();
    const std::vector<Sample>& samples = log.Samples();
    // The length of play is the second of the last sample, so 3725 shows in the title as 62 min 5
    // s.
    const int seconds = samples.empty() ? 0 : samples.back().second;
    const std::string bot = strategy.empty() ? "the autoplay bot" : "the autoplay bot (" + strategy + ")";
    chart.Text("Siegeworks balance: " + bot + " on the shipped tables, " + std::to_string(seconds / 60) + " min " +
                   std::to_string(seconds % 60) + " s of play",
               LEFT, 40, 22, INK);
    // Stops before the panels, two of which read the last sample. The picture still carries its
    // title and says that there is nothing to plot.
    if (samples.empty()) {
        chart.Text("no progress lines", WIDTH / 2.0f, HEIGHT / 2.0f, TITLE_PX, FAINT, Chart::Align::Centre);
        return chart.GetImage();
    }
    TimePerLocation(chart, stays);
    GoldOverTime(chart, log, stays);
    UpgradeLevels(chart, log, stays);
    return chart.GetImage();
}

}  // namespace balance
