#include <gtest/gtest.h>

#include <filesystem>

#include "PersistenceTestSupport.h"
#include "game/persist/FileUtils.h"

using game::FileUtils;
using nlohmann::json;
using namespace persistence_testing;

TEST(FileUtils, ATableSavedIsLoadedBackAndReplacesTheOldContent) {
    TempDocuments docs;
    FileUtils files;
    const json first = {{"soundOn", true}, {"played_times", 3}, {"playing_hero", "x"}};
    const json second = {{"soundOn", false}};
    ASSERT_TRUE(files.saveTable(first, "t.json"));
    EXPECT_EQ(files.loadTable("t.json"), std::optional<json>(first));
    ASSERT_TRUE(files.saveTable(second, "t.json"));
    EXPECT_EQ(files.loadTable("t.json"), std::optional<json>(second));
    EXPECT_FALSE(exists(docs.file(FileUtils::temporaryName("t.json"))));
}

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
    ASSERT_TRUE(files.saveTable({{"k", 1}}, "t.json", docs.root()));
    EXPECT_TRUE(exists(docs.root() + "/t.json"));
    EXPECT_FALSE(exists(docs.file("t.json")));
    EXPECT_EQ(files.loadTable("t.json", docs.root()), std::optional<json>(json{{"k", 1}}));
}

TEST(FileUtils, AWriteThatFailsLeavesTheOldFileAndNoTemporary) {
    TempDocuments docs;
    const std::string path = docs.file("t.json");
    writeBytes(path, "old");
    // A folder standing where the temporary must go; then a folder standing at the target.
    std::filesystem::create_directory(FileUtils::temporaryName(path));
    std::string error;
    EXPECT_FALSE(FileUtils::writeFileAtomically(path, "new", &error));
    EXPECT_NE(error.find(FileUtils::temporaryName(path)), std::string::npos) << error;
    EXPECT_EQ(readBytes(path), "old");
    std::filesystem::remove(FileUtils::temporaryName(path));

    const std::string dirTarget = docs.file("folder");
    std::filesystem::create_directory(dirTarget);
    EXPECT_FALSE(FileUtils::writeFileAtomically(dirTarget, "new", &error));
    EXPECT_TRUE(std::filesystem::is_directory(dirTarget));
    EXPECT_FALSE(exists(FileUtils::temporaryName(dirTarget)));

    EXPECT_FALSE(FileUtils::writeFileAtomically(docs.root() + "/no/such/folder/t.json", "new"));
}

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
