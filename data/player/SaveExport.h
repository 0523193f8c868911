#pragma once
#include <cstdint>
#include <string>

class OptionsInfo;

/// The save exported from inside the game (the page's "Export save"), and the reminder to do so:
/// a browser may clear a site's storage, and an exported file is then the only copy.
class SaveExport {
public:
    /// How old the last export may grow before the reminder is due: a week.
    static constexpr std::int64_t REMIND_AFTER_SECONDS = 7 * 86400;

    /// The whole save as SaveText writes it, after the export's time `now` is stamped in the
    /// options and every record is saved (so that the text holds the stamp too).
    static std::string Write(std::int64_t now);
    /// Whether the reminder is due at `now`: the last export (or the first start, before any)
    /// is REMIND_AFTER_SECONDS old or older and the reminder has not shown since. A save that has
    /// no time yet starts counting here: `options` takes `now`, and nothing is due.
    static bool ReminderDue(OptionsInfo& options, std::int64_t now);
};
