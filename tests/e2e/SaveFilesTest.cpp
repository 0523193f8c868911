// The save's files from the outside: the executable's export and import, and a start on a
// damaged save that goes on from its backup and tells the player.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "GameProcess.h"
#include "StrongContent.h"
#include "app/AppOptions.h"
#include "app/GameSession.h"
#include "data/player/SaveBackups.h"
#include "data/player/SaveText.h"
#include "data/player/UserInfo.h"
#include "engine/platform/FolderLock.h"
#include "engine/platform/Screen.h"
#include "engine/ui/UIText.h"
#include "ui/dialog/MessageBoxDialog.h"
#include "ui/framework/DialogManager.h"

namespace {

namespace fs = std::filesystem;

// The stream is a temporary, so it closes and flushes at the end of the statement, before a caller
// starts the game on the file. Truncating matters where one path is written again and again: a
// shorter text must not keep the tail of a longer one.
void Write(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes; }

// The export renames its text over the target: over a FIFO or a folder (or, run as root, over
// /dev/null) that would put a plain file in their place. They are refused and left as they were.
TEST(SaveFiles, AnExportOntoSomethingOtherThanAPlainFileIsRefusedAndLeavesItAlone) {
    const fs::path data = e2e::Scratch("export_odd_data");
    const fs::path files = e2e::Scratch("export_odd_files");
    fs::create_directories(files / "folder");
    ASSERT_EQ(::mkfifo((files / "fifo").c_str(), 0600), 0);
    const std::string dataArg = " --data-dir " + data.string();
    // The folder needs a real save first. An export with nothing to export exits with 1 as well,
    // so without this run the status below would not show that the target was the reason.
    ASSERT_EQ(e2e::RunGame("--headless --seconds 5 --dt 0.1" + dataArg).status, 0);
    for (const char* name : {"fifo", "folder"}) {
        SCOPED_TRACE(name);
        const e2e::Outcome out = e2e::RunGame("--export-save " + (files / name).string() + dataArg);
        EXPECT_EQ(out.status, 1);
        EXPECT_NE(out.err.find("not a plain file"), std::string::npos) << out.err;
        // Counting newlines holds the refusal to exactly one finished line on stderr.
        EXPECT_EQ(std::count(out.err.begin(), out.err.end(), '\n'), 1) << out.err;
    }
    EXPECT_TRUE(fs::is_fifo(files / "fifo"));
    EXPECT_TRUE(fs::is_directory(files / "folder"));
    // A refused export must not leave its partly written text beside the target either.
    EXPECT_FALSE(fs::exists(files / "fifo.part"));
}

// One data folder goes through the whole test, so the order counts: an export before any play,
// play, export, more play, import, and then the refusals, which run against the save that the
// import left.
TEST(SaveFiles, ExportAndImportCarryTheWholeSaveAndRefuseAFileThatIsNotWhole) {
    const fs::path data = e2e::Scratch("export_data");
    const fs::path files = e2e::Scratch("export_files");
    fs::create_directories(files);
    const std::string dataArg = " --data-dir " + data.string();
    // Nothing has been played in this folder yet, so there is no save to export and the run must
    // fail.
    EXPECT_EQ(e2e::RunGame("--export-save " + (files / "none.txt").string() + dataArg).status, 1);

    const e2e::Outcome played = e2e::RunGame("--headless --seconds 30 --dt 0.1" + dataArg);
    ASSERT_EQ(played.status, 0) << played.err;
    const fs::path exported = files / "save.txt";
    const e2e::Outcome out = e2e::RunGame("--export-save " + exported.string() + dataArg);
    ASSERT_EQ(out.status, 0) << out.err;
    EXPECT_EQ(out.err, "");
    const std::string text = e2e::ReadAll(exported);
    // Searching backwards from position 0 can match only at position 0, so this tests that the
    // text starts with the header line.
    ASSERT_EQ(text.rfind("siegeworks-save 1\n", 0), 0u) << text.substr(0, 100);

    // Played on, then the export is taken back: the save is the exported one again, and the one
    // it replaced is the newest backup.
    ASSERT_EQ(e2e::RunGame("--headless --seconds 30 --dt 0.1" + dataArg).status, 0);
    const fs::path later = files / "later.txt";
    ASSERT_EQ(e2e::RunGame("--export-save " + later.string() + dataArg).status, 0);
    // The second run must have changed the save. If both exports were equal, the comparison after
    // the import would pass even if the import did nothing.
    ASSERT_NE(e2e::ReadAll(later), text);
    const e2e::Outcome in = e2e::RunGame("--import-save " + exported.string() + dataArg);
    ASSERT_EQ(in.status, 0) << in.err;
    const fs::path again = files / "again.txt";
    ASSERT_EQ(e2e::RunGame("--export-save " + again.string() + dataArg).status, 0);
    // Equal to the byte, so the import may neither drop an entry nor add one of its own, and
    // writing the same entries twice must give the same text.
    EXPECT_EQ(e2e::ReadAll(again), text);
    const std::vector<SaveBackups::Backup> backups = SaveBackups(data).List();
    ASSERT_FALSE(backups.empty());
    EXPECT_NE(in.out.find(backups.front().file.string()), std::string::npos) << in.out;
    // The backup is a store file and not text, so it is opened and written out in the export's
    // format. It can then be compared with later.txt, which was taken just before the import
    // replaced that save.
    engine::KeyValueStore kept;
    ASSERT_TRUE(kept.Open(backups.front().file));
    std::string keptText = SaveText::Write(kept.GetEntries());
    EXPECT_EQ(keptText, e2e::ReadAll(later));

    std::string flipped = text;
    // Flipping the lowest bit of the middle byte keeps the length, so only the checksum can give
    // the damage away.
    flipped[text.size() / 2] ^= 0x01;
    std::string version = text;
    // The header line is 18 characters with its newline, and the new one is just as long, so
    // everything after it stays as exported. The refusal has to name the version, not a damaged
    // file.
    version.replace(0, 18, "siegeworks-save 9\n");
    // Each case pairs the bytes to import with a part of the line that must refuse them. The size
    // cases go just past their limits: 16,777,217 bytes of padding after a good export, a value of
    // 1,048,577 bytes and a key of 257.
    struct Case {
        const char* what;
        std::string bytes;
        const char* says;
    } cases[] = {
        {"a flipped byte", flipped, "checksum does not match"},
        {"a truncated file", text.substr(0, text.size() * 2 / 3), "checksum does not match"},
        {"a foreign file", e2e::ReadAll(data / "prefs.db"), "not a save of this game"},
        {"a wrong version", version, "version 9; this game reads version 1"},
        // Regression: an import read any size of file and entry.
        {"a file over 16 MiB", text + std::string((16u << 20) + 1, 'x'), "larger than 16 MiB"},
        {"an entry over 1 MiB", SaveText::Write({{"BePVID_Big", std::string((1u << 20) + 1, 'a')}}), "more than 1 MiB"},
        {"a key over 256 bytes", SaveText::Write({{std::string(257, 'k'), 1}}), "key longer than 256 bytes"},
    };
    // Taken once, before the loop, so every refusal is measured against the same bytes. The number
    // of backups is held too: a refused import must not make one.
    const std::string before = e2e::ReadAll(data / "prefs.db");
    const std::size_t backupsBefore = SaveBackups(data).List().size();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Write(files / "bad.txt", c.bytes);
        const e2e::Outcome refused = e2e::RunGame("--import-save " + (files / "bad.txt").string() + dataArg);
        EXPECT_EQ(refused.status, 1);
        EXPECT_EQ(refused.out, "");
        ASSERT_EQ(refused.ErrLines().size(), 1u) << refused.err;
        EXPECT_NE(refused.err.find(c.says), std::string::npos) << refused.err;
        EXPECT_NE(refused.err.find("the save is unchanged"), std::string::npos) << refused.err;
        EXPECT_EQ(e2e::ReadAll(data / "prefs.db"), before);
        EXPECT_EQ(SaveBackups(data).List().size(), backupsBefore);
    }
    // Regression: /dev/zero ran out of memory and a FIFO hung; neither is read now.
    const fs::path fifo = files / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // A device that never ends, a pipe nobody writes to and a folder. Opening a pipe for reading
    // normally waits for a writer, so the kind of file has to be checked before it is opened.
    for (const fs::path& path : {fs::path("/dev/zero"), fifo, files}) {
        SCOPED_TRACE(path.string());
        const e2e::Outcome refused = e2e::RunGame("--import-save " + path.string() + dataArg);
        EXPECT_EQ(refused.status, 1);
        ASSERT_EQ(refused.ErrLines().size(), 1u) << refused.err;
        EXPECT_NE(refused.err.find("it is not a plain file; the save is unchanged"), std::string::npos) << refused.err;
        EXPECT_EQ(e2e::ReadAll(data / "prefs.db"), before);
    }
    fs::remove_all(data);
    fs::remove_all(files);
}

// The export is made before the folder is locked, so the import has a good file and the lock is
// the only reason left to refuse it. The lock goes with the inner scope, and the same import must
// then succeed.
TEST(SaveFiles, WhileAGameHoldsTheSaveASecondGameAndAnImportStopWithOneLine) {
    const fs::path data = e2e::Scratch("locked_data");
    const std::string dataArg = " --data-dir " + data.string();
    ASSERT_EQ(e2e::RunGame("--headless --seconds 5 --dt 0.1" + dataArg).status, 0);
    const fs::path exported = e2e::Scratch("locked_export.txt");
    ASSERT_EQ(e2e::RunGame("--export-save " + exported.string() + dataArg).status, 0);
    const std::string before = e2e::ReadAll(data / "prefs.db");
    {
        // This process stands in for a running game: it holds the folder as a game does.
        engine::FolderLock running;
        ASSERT_EQ(running.TryLock(data), engine::FolderLock::Result::Held);
        const e2e::Outcome second = e2e::RunGame("--headless --seconds 5 --dt 0.1" + dataArg);
        EXPECT_EQ(second.status, 1);
        ASSERT_EQ(second.ErrLines().size(), 1u) << second.err;
        EXPECT_NE(second.err.find("another Siegeworks is running"), std::string::npos) << second.err;
        const e2e::Outcome import = e2e::RunGame("--import-save " + exported.string() + dataArg);
        EXPECT_EQ(import.status, 1);
        EXPECT_NE(import.err.find("close it first"), std::string::npos) << import.err;
        // Neither the second game nor the import may have written anything before it noticed the
        // lock.
        EXPECT_EQ(e2e::ReadAll(data / "prefs.db"), before);
    }
    // Once the holder has gone, both go ahead.
    EXPECT_EQ(e2e::RunGame("--import-save " + exported.string() + dataArg).status, 0);
    EXPECT_EQ(e2e::RunGame("--headless --seconds 1 --dt 0.1" + dataArg).status, 0);
    fs::remove_all(data);
    fs::remove(exported);
}

// The executable plays and makes the backup, but the damaged save is started in this process,
// where the test can read the gold and the message box directly.
TEST(SaveFiles, ADamagedSaveGoesOnFromItsBackupAndTellsThePlayer) {
    const fs::path data = e2e::Scratch("damaged_data");
    const e2e::Outcome played = e2e::RunGame("--headless --seconds 30 --dt 0.1 --data-dir " + data.string());
    ASSERT_EQ(played.status, 0) << played.err;
    // The first start has nothing to back up; the next start backs up the quit's save.
    ASSERT_EQ(e2e::RunGame("--headless --seconds 0.1 --data-dir " + data.string()).status, 0);
    const std::vector<e2e::ProgressLine> lines = e2e::ProgressLines(played.out);
    ASSERT_FALSE(lines.empty());
    // With no gold earned, a fresh game would look the same as one restored from the backup.
    ASSERT_NE(lines.back().gold, "0");
    // A run of one repeated byte has no SQLite header, so the file cannot be read as a database.
    Write(data / "prefs.db", std::string(8192, '\x3c'));
    // SQLite could replay a write-ahead log left beside the file, so it goes too. Removing a file
    // that is not there is no error.
    fs::remove(data / "prefs.db-wal");

    AppOptions options;
    options.headless = true;
    options.dataDir = data.string();
    options.contentDir = SIEGEWORKS_CONTENT_DIR;
    engine::Screen::SetSize(options.windowWidth, options.windowHeight);
    {
        GameSession session(options);
        ASSERT_TRUE(session.Start());
        session.Step(options.dt);
        // Compared after a single step, before play can move the gold away from the last amount
        // the first run printed.
        EXPECT_EQ(UserInfo::instance().Gold.ToString(), lines.back().gold);
        MessageBoxDialog* box = BaseFramework::UI::DialogManager::GetDialog<MessageBoxDialog>();
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(BaseFramework::UI::DialogManager::IsDialogShowing<MessageBoxDialog>());
        ASSERT_NE(box->txtMsg.Get(), nullptr);
        const std::string& said = box->txtMsg.Get()->GetText();
        EXPECT_NE(said.find("prefs.db is damaged"), std::string::npos) << said;
        EXPECT_NE(said.find("backups/prefs-1.db"), std::string::npos) << said;
        EXPECT_NE(said.find("prefs-damaged-1.db"), std::string::npos) << said;
        box->BtnOk_Click();
        session.Step(options.dt);
        EXPECT_FALSE(BaseFramework::UI::DialogManager::IsDialogShowing<MessageBoxDialog>());
        // The session ends before its folder is deleted below.
        session.Shutdown();
    }
    EXPECT_TRUE(fs::exists(data / "prefs-damaged-1.db"));
    fs::remove_all(data);
}

}  // namespace
