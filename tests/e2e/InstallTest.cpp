// The installed game: `cmake --install` into a scratch prefix, then the installed executable run
// from an unrelated folder, where only the prefix's share/ can give it its content.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "GameProcess.h"

namespace {

namespace fs = std::filesystem;

TEST(Install, TheInstalledGameRunsFromAnyFolderWithItsMenuEntryAndIcon) {
    const fs::path prefix = e2e::Scratch("prefix");
    const fs::path elsewhere = e2e::Scratch("elsewhere");
    const fs::path data = e2e::Scratch("install_data");
    fs::create_directories(elsewhere);
    const std::string install = std::string(SIEGEWORKS_CMAKE_COMMAND) + " --install " + SIEGEWORKS_BINARY_DIR +
                                " --prefix " + prefix.string() + " >/dev/null";
    ASSERT_EQ(std::system(install.c_str()), 0) << install;

    const fs::path exe = prefix / "bin" / "siegeworks";
    ASSERT_TRUE(fs::exists(exe));
    EXPECT_TRUE(fs::is_directory(prefix / "share" / "siegeworks" / "content" / "Scenes"));
    const std::string entry = e2e::ReadAll(prefix / "share" / "applications" / "siegeworks.desktop");
    EXPECT_NE(entry.find("\nExec=siegeworks\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nIcon=siegeworks\n"), std::string::npos) << entry;
    const fs::path icon = prefix / "share" / "icons" / "hicolor" / "256x256" / "apps" / "siegeworks.png";
    ASSERT_TRUE(fs::exists(icon));
    EXPECT_EQ(e2e::ReadAll(icon).substr(1, 3), "PNG");

    // Run from a folder with no content in it, by the installed path.
    const std::string command = "cd " + elsewhere.string() + " && " + exe.string() +
                                " --headless --seconds 3 --mute --data-dir " + data.string() + " 2>&1";
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char line[1024];
    while (std::fgets(line, sizeof line, pipe)) out += line;
    const int status = pclose(pipe);
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("t=3s"), std::string::npos) << out;
    EXPECT_NE(out.find(" location="), std::string::npos) << out;
    EXPECT_TRUE(fs::exists(data / "prefs.db"));
    for (const fs::path& dir : {prefix, elsewhere, data}) fs::remove_all(dir);
}

}  // namespace
