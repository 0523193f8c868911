/*
 * Turns the command line into an AppOptions and starts the run it asks for. ParseAppOptions walks
 * the arguments once, reads numbers through ReadNumber, shows refused values through Quoted, and
 * then checks the flags against each other. A refusal leaves one line in the error string, and
 * main ends with code 2. The safe-area insets, the clock shift and the autoplay settings go
 * through static calls, so main makes them before it starts a runner. The last choice is between a
 * save export or import, the page's runner, the headless run and the window.
 */
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

#include "app/AppOptions.h"
#include "app/AutoPlayer.h"
#include "app/SaveCommands.h"
#include "engine/platform/LocalClock.h"
#include "engine/scene/Clock.h"

// The game counts its heap allocations (for --report-allocs), Bullet's included through the engine's block pool.
#include "engine/core/CountingAllocator.h"

// The limits in this text are typed by hand, apart from the checks in ParseAppOptions, so a
// changed limit or a new flag has to be changed in both places.
std::string UsageText(const char* program) {
    std::string p = program;
    return "usage: " + p + " [flags]   (a window by default; --headless runs without one)\n"
           "  --window WxH        window size in pixels, each from 64 to 8192 (default: as last left, first 540x960 fitted to the screen)\n"
           "  --data-dir DIR      the save (prefs.db) and log (siegeworks.log) folder; default $XDG_DATA_HOME/siegeworks\n"
           "  --content DIR       the content folder (default: content beside the executable, else ../share/siegeworks/content)\n"
           "  --mute              no sound device; sources play silently\n"
           "  --safe-area L,T,R,B pixels kept out of the safe area at each edge, as a notch would (default none)\n"
           "  --verbose           keep the engine log on standard error after the game switches it off\n"
           "  --save-times        at the end (headless, or when the window closes), print the autosaves' count, median and slowest time and how many took over 4 ms\n"
           "  --headless          run the game without a window; needs --seconds\n"
           "  --seconds N         headless: game seconds to run (at most 10000000), N/S frames rounded; a line at each whole second\n"
           "  --dt S              headless and screenshot runs: frame step, from 0.0001 to 1/3 s (default 1/30)\n"
           "  --report-allocs     headless: at the end, print the heap allocations of the run's frames (total and per frame) and their mean time\n"
           "  --autoplay          play by itself, clicking the buttons as a player would (headless and windowed); =value buys the most damage per gold\n"
           "  --idle-after S      windowed: seconds untouched before it draws 6 frames a second, as unfocused (default 60)\n"
           "  --screenshot FILE   windowed: write the frame at --at to this PNG, then exit\n"
           "  --at SECONDS        the game time of the screenshot (default 0)\n"
           "  --export-save FILE  write the whole save (of --data-dir) to FILE as one checked text, then exit\n"
           "  --import-save FILE  replace the save with FILE's, only when FILE is whole; the old save is backed up\n"
           "  --clock-offset H    the game's local clock H hours ahead of the device's (negative: behind), |H| <= 876000\n"
           "  --help              print this text and exit\n"
           "keys in the window:\n"
           "  1, 2, 3             buy attack power, attack speed, another catapult (held: keep buying)\n"
           "  B or Space          press the bomb (once the bar is full)\n"
           "  Tab, Shift+Tab      move the focus over the buttons\n"
           "  Enter               press the focused button, else take the settlement's reward\n"
           "  F11                 full screen on or off\n"
           "  F12                 write a screenshot PNG into the data folder\n"
           "  Esc                 close the dialog on top\n";
}

namespace {

// The longest run a flag may ask for, in game seconds (about 115 days), and the shortest frame
// step: together they keep a run's frame count well inside a 64-bit count.
constexpr double MAX_RUN_SECONDS = 1e7;
// With the longest run this allows 1e7 / 1e-4 = 1e11 frames, so raising one bound or lowering the
// other has to keep that quotient in mind.
constexpr double MIN_FRAME_STEP = 1e-4;

// Text that is no number and a number that does not fit are kept apart because the refusals word
// them differently.
enum class NumberRead { Ok, NotANumber, OutOfRange };

// Command-line numbers are read whole with from_chars: no locale, no blanks, no trailing text,
// and a value that does not fit (1e400, a width past 2^31) is refused rather than saturated,
// wrapped or taken as infinity.
template <class T>
NumberRead ReadNumber(std::string_view text, T& out) {
    // Reached for a size with a side left out: "x960" passes an empty width here.
    if (text.empty()) return NumberRead::NotANumber;
    // from_chars takes a leading minus but no leading plus, and leaves out as it was when it
    // fails.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // The leftover check comes before the range check, so "1e400x" is not a number while "1e400"
    // is out of range; from_chars sets end past the digits in both cases.
    if (ec == std::errc::invalid_argument || end != text.data() + text.size()) return NumberRead::NotANumber;
    if (ec == std::errc::result_out_of_range) return NumberRead::OutOfRange;
    // from_chars reads "inf" and "nan" as valid floating-point text. A NaN compares false with
    // everything, so it would slip through range checks such as number <= 0 and number >
    // MAX_RUN_SECONDS.
    if constexpr (std::is_floating_point_v<T>)
        if (!std::isfinite(out)) return NumberRead::NotANumber;
    return NumberRead::Ok;
}

// A value as the refusal shows it, in single quotes; a control byte (a newline in a value would
// break the one line of the refusal) is written as \xNN.
std::string Quoted(std::string_view text) {
    std::string q(1, '\'');
    for (const char c : text) {
        // Without the cast, a platform with signed char would see the bytes of UTF-8 text as
        // negative, below 0x20, and escape them; with it they pass through unchanged.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
            static constexpr char HEX[] = "0123456789abcdef";
            q += "\\x";
            // High four bits first, then the low four: a newline, 0x0a, becomes \x0a.
            q += HEX[(static_cast<unsigned char>(c) >> 4) & 0xf];
            q += HEX[static_cast<unsigned char>(c) & 0xf];
        } else {
            q += c;
        }
    }
    q += '\'';
    return q;
}

}  // namespace

// An offset of 0 sets a null source instead of a shift of zero; any other offset installs a source
// that adds the shift to the device's time.
void ApplyClockOffset(double hours) {
    if (hours == 0) {
        engine::LocalClock::SetSource(nullptr);
        return;
    }
    // Fractions of an hour count: 1.5 hours are 5400 seconds, times the ticks of a second, rounded
    // to the nearest tick.
    const auto shift = static_cast<std::int64_t>(std::llround(hours * 3600.0 * static_cast<double>(engine::LocalClock::TICKS_PER_SECOND)));
    // The shift is captured by value because the source is called after this function has
    // returned. The device's time is read anew at each call, so the shifted clock keeps running.
    engine::LocalClock::SetSource([shift] { return engine::LocalClock::DeviceNowTicks() + shift; });
}

// Flags are taken from left to right and the first bad one ends the parse, so error holds one
// refusal. A flag given twice keeps its last value. error is written just when the result is
// empty.
std::optional<AppOptions> ParseAppOptions(int argc, char** argv, std::string& error) {
    AppOptions o;
    // Every refusal is one line that names the flag and what is wrong with its value.
    auto fail = [&](const std::string& why) -> std::optional<AppOptions> {
        error = "siegeworks: " + why;
        return std::nullopt;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        const char* v = nullptr;
        auto takeValue = [&]() {
            // Moving i on keeps the loop from reading the value as a flag of its own. The next
            // argument is taken whatever it begins with, which lets "--clock-offset -3" work.
            v = i + 1 < argc ? argv[++i] : nullptr;
            return v != nullptr;
        };
        // Call this after takeValue() has succeeded: v is null until then.
        auto quoted = [&] { return Quoted(v); };
        double number = 0;
        // One line for a value that is no number or does not fit; the flag's own range follows.
        auto readNumber = [&](const char* unit) -> std::optional<std::string> {
            std::string_view text(v);
            // One plus is dropped, since ReadNumber refuses it. "+-5" keeps its plus and is
            // refused, as are "++5" and a lone "+".
            if (text.size() > 1 && text[0] == '+' && text[1] != '-') text.remove_prefix(1);  // "+5" as strtod took it
            switch (ReadNumber(text, number)) {
                case NumberRead::Ok: return std::nullopt;
                case NumberRead::OutOfRange: return flag + ": " + quoted() + " is out of range";
                case NumberRead::NotANumber: break;
            }
            return flag + ": " + quoted() + " is not a number" + unit;
        };
        // Shared by --idle-after, --at and --seconds; the figure in the text repeats
        // MAX_RUN_SECONDS and has to follow it.
        auto pastLongestRun = [&] { return fail(flag + ": " + quoted() + " is out of range; give at most 10000000 seconds"); };
        if (flag == "--help" || flag == "-h") {
            o.help = true;
        } else if (flag == "--headless") {
            o.headless = true;
        } else if (flag == "--report-allocs") {
            o.reportAllocs = true;
        } else if (flag == "--autoplay") {
            o.autoplay = true;
        } else if (flag.rfind("--autoplay=", 0) == 0) {
            o.autoplay = true;
            // The strategy is what follows the equals sign, so "--autoplay=" gives an empty name
            // and is refused below. A later plain --autoplay leaves a strategy already chosen as
            // it is.
            o.autoplayStrategy = flag.substr(std::string("--autoplay=").size());
            if (o.autoplayStrategy != "cheapest" && o.autoplayStrategy != "value")
                return fail("--autoplay: '" + o.autoplayStrategy + "' is not a strategy; give cheapest or value");
        } else if (flag == "--mute") {
            o.mute = true;
        } else if (flag == "--save-times") {
            o.saveTimes = true;
        } else if (flag == "--verbose") {
            o.verbose = true;
        } else if (flag == "--idle-after") {
            if (!takeValue()) return fail(flag + " needs a number");
            if (auto why = readNumber("")) return fail(*why);
            if (number <= 0) return fail(flag + ": " + quoted() + " must be above 0 seconds");
            if (number > MAX_RUN_SECONDS) return pastLongestRun();
            o.idleAfter = number;
        } else if (flag == "--seconds" || flag == "--dt" || flag == "--at") {
            if (!takeValue()) return fail(flag + " needs a number");
            if (auto why = readNumber("")) return fail(*why);
            // --at comes first because it accepts 0, the very start, while --seconds and --dt must
            // be above 0.
            if (flag == "--at") {
                if (number < 0) return fail("--at: " + quoted() + " is before the start; give 0 or more seconds");
                if (number > MAX_RUN_SECONDS) return pastLongestRun();
                o.screenshotAt = number;
            } else if (number <= 0) {
                return fail(flag + ": " + quoted() + " must be above 0 seconds");
            } else if (flag == "--seconds") {
                if (number > MAX_RUN_SECONDS) return pastLongestRun();
                o.seconds = number;
            } else {
                // The engine caps a frame's delta there; a longer step would silently run the game
                // slower than the flags say.
                const double cap = engine::Clock().maximumDeltaTime;
                if (number > cap)
                    return fail("--dt: " + quoted() +
                                " is above the engine's longest frame step (1/3 s); use a smaller step");
                if (number < MIN_FRAME_STEP)
                    return fail("--dt: " + quoted() + " is out of range; give a step of at least 0.0001 s");
                o.dt = number;
            }
        } else if (flag == "--clock-offset") {
            if (!takeValue()) return fail("--clock-offset needs a number of hours");
            if (auto why = readNumber(" of hours")) return fail(*why);
            // The bound holds in both directions; a negative offset puts the game's clock behind
            // the device's.
            if (std::fabs(number) > 876000)
                return fail("--clock-offset: " + quoted() + " is out of range; give at most 876000 hours either way");
            o.clockOffsetHours = number;
        } else if (flag == "--data-dir" || flag == "--content" || flag == "--screenshot" || flag == "--export-save" ||
                   flag == "--import-save") {
            const bool folder = flag == "--data-dir" || flag == "--content";
            // An empty value is refused because the checks after the loop and main take an empty
            // path to mean that the flag was not given.
            if (!takeValue() || !*v) return fail(flag + " needs a " + (folder ? "folder" : "file"));
            (flag == "--data-dir"      ? o.dataDir
             : flag == "--content"     ? o.contentDir
             : flag == "--screenshot"  ? o.screenshotFile
             : flag == "--export-save" ? o.exportSave
                                       : o.importSave) = v;
        } else if (flag == "--window") {
            if (!takeValue()) return fail("--window needs a size WxH");
            const std::string_view size(v);
            // The split is at the first x: "540x960" gives 540 and 960, while "540x960x2" leaves
            // "960x2" as the height, which is not a number. Without an x both halves count as no
            // number.
            const size_t x = size.find('x');
            int w = 0, h = 0;
            const NumberRead rw = x == std::string_view::npos ? NumberRead::NotANumber : ReadNumber(size.substr(0, x), w);
            const NumberRead rh = x == std::string_view::npos ? NumberRead::NotANumber : ReadNumber(size.substr(x + 1), h);
            if (rw == NumberRead::NotANumber || rh == NumberRead::NotANumber)
                return fail("--window: " + quoted() + " is not a size WxH (for example 540x960)");
            // Negative sides read as numbers and are refused here by the lower bound.
            if (rw == NumberRead::OutOfRange || rh == NumberRead::OutOfRange || w < 64 || h < 64 || w > 8192 || h > 8192)
                return fail("--window: " + quoted() + " is out of range; width and height go from 64 to 8192");
            o.windowWidth = w;
            o.windowHeight = h;
            // Tells RunWindowed to open at this size instead of the placement kept from the last
            // run.
            o.windowGiven = true;
        } else if (flag == "--safe-area") {
            if (!takeValue()) return fail("--safe-area needs four insets L,T,R,B");
            if (!engine::Screen::ParseSafeAreaInsets(v, o.safeArea))
                return fail("--safe-area: " + quoted() + " is not four insets L,T,R,B of 0 or more pixels");
        } else {
            return fail("unknown flag " + Quoted(flag) + " (--help lists the flags)");
        }
    }
    // Help skips the checks between flags, but the loop has already run to its end, so "--help
    // --bogus" is still refused.
    if (o.help) return o;
    // Checks that involve two flags wait until the loop is over, so the order of the flags does
    // not matter.
    if (!o.exportSave.empty() && !o.importSave.empty()) return fail("give either --export-save or --import-save, not both");
    // A given --seconds is above 0 by now, so this catches a headless run without one. It also
    // comes before the division that counts the frames.
    if (o.headless && o.seconds <= 0) return fail("--headless needs --seconds N (game seconds to run)");
    // Frames are the seconds over the step, rounded: a run shorter than half a step has none.
    if (o.headless && std::lround(o.seconds / o.dt) < 1)
        return fail("--seconds: the run is shorter than one frame step; give at least " + std::to_string(o.dt) + " s");
    if (o.headless && !o.screenshotFile.empty()) return fail("--screenshot needs a window; drop --headless");
    if (o.reportAllocs && !o.headless) return fail("--report-allocs needs --headless");
    return o;
}

// The exit code is 2 for a refused command line and 0 for the help; otherwise it is the one the
// chosen command or runner returns.
int main(int argc, char** argv) {
    std::string error;
    std::optional<AppOptions> options = ParseAppOptions(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(UsageText(argv[0]).c_str(), stdout);
        return 0;
    }
    engine::Screen::SetSafeAreaInsets(options->safeArea);
    ApplyClockOffset(options->clockOffsetHours);
#ifndef __EMSCRIPTEN__
    // Both save commands end the process without starting a runner. They are left out of the
    // page's build, where siegeworks_export_save and siegeworks_import_save do this work.
    if (!options->exportSave.empty()) return ExportSave(*options);
    if (!options->importSave.empty()) return ImportSave(*options);
#endif
    AutoPlayer::SetRequested(options->autoplay);
    // Any name but "value" means the cheapest strategy, including when no strategy was named.
    AutoPlayer::SetStrategy(options->autoplayStrategy == "value" ? AutoPlayer::Strategy::Value : AutoPlayer::Strategy::Cheapest);
    // The autoplayer gets the same number of seconds that RunWindowed uses as the window's idle
    // limit, so --idle-after changes both.
    AutoPlayer::SetResumeAfter(options->idleAfter);
#ifdef __EMSCRIPTEN__
    // This returns once the frames are scheduled, so main ends while the game goes on; nothing the
    // frames need may live on this stack.
    return RunInPage(*options);
#else
    // Just the headless run receives CountedAllocations, which is why --report-allocs is refused
    // without --headless.
    return options->headless ? RunHeadless(*options, CountedAllocations) : RunWindowed(*options);
#endif
}
