/*
 * Tests the file layer under the preferences: saving and loading JSON tables, replacing a file as
 * a whole, and moving a damaged one aside. Each test first makes a TempDocuments, because a
 * FileUtils built without a folder works in the documents directory which that object sets. The
 * write hook and the documents directory are state shared through engine::Files, so a test that
 * changes either sets it back before it ends.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>

#include <filesystem>

#include "PersistenceTestSupport.h"
#include "game/persist/FileUtils.h"
#include "game/persist/Preferences.h"

using game::FileUtils;
using nlohmann::json;
using namespace persistence_testing;

TEST(FileUtils, ATableSavedIsLoadedBackAndReplacesTheOldContent) {
    TempDocuments docs;
    FileUtils files;
    // The second table has fewer keys than the first, so a save that merged into the old content
    // would leave played_times behind and fail the second load.
    const json first = {{"soundOn", true}, {"played_times", 3}, {"playing_hero", "x"}};
    const json second = {{"soundOn", false}};
    ASSERT_TRUE(files.saveTable(first, "t.json"));
    EXPECT_EQ(files.loadTable("t.json"), std::optional<json>(first));
    ASSERT_TRUE(files.saveTable(second, "t.json"));
    EXPECT_EQ(files.loadTable("t.json"), std::optional<json>(second));
    EXPECT_FALSE(exists(docs.file(FileUtils::temporaryName("t.json"))));
}

// A missing file gives no table, while a present one that is cut short or holds a list gives an
// empty object. An empty object alone does not tell a bad file from an empty table, so readTable
// also reports a status.
TEST(FileUtils, LoadingTellsAMissingFileFromOneThatDoesNotDecode) {
    TempDocuments docs;
    FileUtils files(docs.root());
    writeBytes(docs.root() + "/bad.json", "{\"a\":");
    writeBytes(docs.root() + "/list.json", "[1]");
    writeBytes(docs.root() + "/good.json", "{\"a\":1}");
    EXPECT_EQ(files.loadTable("missing.json"), std::nullopt);
    EXPECT_EQ(files.loadTable("bad.json"), std::optional<json>(json::object()));
    EXPECT_EQ(files.loadTable("list.json"), std::optional<json>(json::object()));
    EXPECT_EQ(files.loadTable("good.json"), std::optional<json>(json{{"a", 1}}));
    EXPECT_EQ(files.readTable("missing.json").status, FileUtils::LoadStatus::Missing);
    EXPECT_EQ(files.readTable("bad.json").status, FileUtils::LoadStatus::Undecodable);
    EXPECT_EQ(files.readTable("good.json").status, FileUtils::LoadStatus::Loaded);
}

TEST(FileUtils, AFolderGivenToACallWinsOverTheInstancesOwn) {
    TempDocuments docs;
    FileUtils files;
    // The instance has no folder of its own and would use the documents directory, so the file
    // must appear in root and not there.
    ASSERT_TRUE(files.saveTable({{"k", 1}}, "t.json", docs.root()));
    EXPECT_TRUE(exists(docs.root() + "/t.json"));
    EXPECT_FALSE(exists(docs.file("t.json")));
    EXPECT_EQ(files.loadTable("t.json", docs.root()), std::optional<json>(json{{"k", 1}}));
}

TEST(FileUtils, AWriteThatFailsLeavesTheOldFileAndNoTemporary) {
    TempDocuments docs;
    const std::string path = docs.file("t.json");
    writeBytes(path, "old");
    // A full disk; then a folder standing at the target.
    engine::Files::setWriteHook([](const std::string&) { return ENOSPC; });
    std::string error;
    EXPECT_FALSE(FileUtils::writeFileAtomically(path, "new", &error));
    engine::Files::setWriteHook({});
    // The hook returns an errno value, and its text must reach the caller through the error
    // argument.
    EXPECT_NE(error.find(std::strerror(ENOSPC)), std::string::npos) << error;
    EXPECT_EQ(readBytes(path), "old");

    const std::string dirTarget = docs.file("folder");
    std::filesystem::create_directory(dirTarget);
    // A file cannot be renamed onto a folder, so this failure also checks that the temporary is
    // cleaned up.
    EXPECT_FALSE(FileUtils::writeFileAtomically(dirTarget, "new", &error));
    EXPECT_TRUE(std::filesystem::is_directory(dirTarget));
    EXPECT_FALSE(temporaryBeside(dirTarget));

    EXPECT_FALSE(FileUtils::writeFileAtomically(docs.root() + "/no/such/folder/t.json", "new"));
}

TEST(FileUtils, TemporaryFilesHaveUniqueNamesFollowNoPlantedLinkAndStayPrivate) {
    TempDocuments docs;
    const std::string path = docs.file("t.json");
    const std::string victim = docs.root() + "/victim";
    writeBytes(victim, "mine");
    // The fixed name writes used to go through, planted as a link to someone else's file.
    std::filesystem::create_symlink(victim, path + ".tmp");
    std::filesystem::create_symlink(victim, FileUtils::temporaryName(path));
    ASSERT_TRUE(FileUtils::writeFileAtomically(path, "new"));
    EXPECT_EQ(readBytes(victim), "mine");
    EXPECT_EQ(readBytes(path), "new");
    EXPECT_FALSE(std::filesystem::is_symlink(path));
    // Written while another writer's temporary stands beside it: each goes through its own.
    int fd = ::open((FileUtils::temporaryName(path) + "other").c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    ::close(fd);
    ASSERT_TRUE(FileUtils::writeFileAtomically(path, "newer"));
    EXPECT_EQ(readBytes(path), "newer");
    EXPECT_TRUE(exists(FileUtils::temporaryName(path) + "other"));
    // The word struct is needed because stat also names the function. The mask 0777 below drops
    // the file type bits, leaving only the permissions to compare.
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
}

// The first free name wins: .damaged, then .damaged.1 once that is taken. Both calls move the
// file, so the third finds nothing at path and returns an empty string.
TEST(FileUtils, KeepAsideFindsAFreeNameAndGivesUpWhenThereIsNoFile) {
    TempDocuments docs;
    const std::string path = docs.file("f");
    writeBytes(path, "one");
    EXPECT_EQ(FileUtils::keepAside(path), path + ".damaged");
    writeBytes(path, "two");
    EXPECT_EQ(FileUtils::keepAside(path), path + ".damaged.1");
    EXPECT_EQ(readBytes(path + ".damaged"), "one");
    EXPECT_EQ(readBytes(path + ".damaged.1"), "two");
    EXPECT_FALSE(exists(path));
    EXPECT_EQ(FileUtils::keepAside(path), "");
}

TEST(FileUtils, ADocumentsFolderThatCannotBeMadeIsSaidOnceAndEverySaveFailsWithoutLosingTheValues) {
    TempDocuments docs;
    // A file standing where the folder's parent must be.
    writeBytes(docs.root() + "/file", "x");
    engine::Files::setDocumentsDir(docs.root() + "/file/umbrawood");
    TraceCapture trace(docs.root());
    game::Preferences prefs;
    // The loop puts 0, 1 and 2. Each save fails but each value stays in memory, so 2 is read back
    // and not the fallback -1.
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(prefs.putValueAndSave("played_times", i));
    EXPECT_EQ(prefs.getNumber("played_times", -1), 2);
    EXPECT_TRUE(prefs.pendingCommit());
    // Each comparison adds 0 or 1, so these count matching log lines. Three failed saves must give
    // one line of each kind.
    int folder = 0, saves = 0;
    for (const auto& e : trace.events("log")) {
        folder += e.value("text", "").find("cannot make the documents directory") != std::string::npos;
        saves += e.value("text", "").find("preferences not saved") != std::string::npos;
    }
    EXPECT_EQ(folder, 1);
    EXPECT_EQ(saves, 1);
    engine::Files::setDocumentsDir(docs.path());
}
