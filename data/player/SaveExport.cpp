#include "data/player/SaveExport.h"

#include "data/player/OptionsInfo.h"
#include "data/player/PlayerData.h"
#include "data/player/SaveText.h"
#include "engine/store/KeyValueStore.h"

std::string SaveExport::Write(std::int64_t now) {
    OptionsInfo& options = PlayerData::optionsInfo();
    options.lastExportSeconds(now);
    // A fresh copy is a week's reprieve: the next reminder may show a week from here.
    options.exportReminderShown(false);
    PlayerData::SaveAllNow();
    return SaveText::Write(engine::KeyValueStore::Default().GetEntries());
}

bool SaveExport::ReminderDue(OptionsInfo& options, std::int64_t now) {
    if (options.lastExportSeconds() == 0) {
        options.lastExportSeconds(now);
        return false;
    }
    // A clock set back (or a save from a clock ahead) reads as a recent export: no reminder
    // until a week has really passed from the stamp.
    return !options.exportReminderShown() && now - options.lastExportSeconds() >= REMIND_AFTER_SECONDS;
}
