/*
 * Checks how Preferences keeps its values in step with bk.a in the documents directory: first
 * start, repair of single keys, damaged files, failed writes and typed reads. A typical test
 * plants the file's bytes, creates a Preferences, then compares the values in memory, the file and
 * the trace. Loading can itself write, to repair or replace the file, so a TraceCapture is opened
 * before the Preferences whose saves it records. Each save attempt shows up there as a pair of
 * what was saved and whether it worked.
 */
#include <cerrno>
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "PersistenceTestSupport.h"
#include "game/persist/Preferences.h"

using game::Preferences;
using nlohmann::json;
using namespace persistence_testing;

namespace {
using Saves = std::vector<std::pair<std::string, bool>>;

// A file of the initial set with a few values of the player's own and a key outside the set.
json playerFile() {
    // Starting from the initial set keeps this file free of repairs, so loading it causes no save.
    // The values false and 55 differ from the initial true and 0, which shows whether they were
    // really read from the file.
    json f = Preferences::initialSet();
    f["musicOn"] = false;
    f["collected_leaves"] = 55;
    f["rated"] = "yes";
    return f;
}
}  // namespace

TEST(Preferences, FirstStartUsesTheInitialSetAndWritesNothingUntilTheFirstSave) {
    TempDocuments docs;
    TraceCapture trace(docs.root());
    Preferences prefs;
    EXPECT_EQ(prefs.getValue("soundOn"), json(true));
    // A key that is neither stored nor in the initial set reads as null.
    EXPECT_TRUE(prefs.getValue("tut_shown").is_null());
    EXPECT_EQ(prefs.preferences(), Preferences::initialSet());
    EXPECT_TRUE(prefs.hasLoaded());
    EXPECT_FALSE(exists(docs.file("bk.a")));
    EXPECT_TRUE(trace.saves().empty());

    EXPECT_TRUE(prefs.putValueAndSave("tut_shown", true));
    // The first save writes the whole initial set along with the new key, not just the key that
    // changed.
    json expected = Preferences::initialSet();
    expected["tut_shown"] = true;
    EXPECT_EQ(readJson(docs.file("bk.a")), expected);
    EXPECT_FALSE(temporaryBeside(docs.file("bk.a")));
    EXPECT_EQ(trace.saves(), (Saves{{"preferences", true}}));
}

TEST(Preferences, AFileWithHeroColourOffIsRewrittenOnAtTheNextStart) {
    TempDocuments docs;
    {
        Preferences first;
        ASSERT_TRUE(first.putValueAndSave("use_hero_color", false));
        EXPECT_EQ(readJson(docs.file("bk.a"))["use_hero_color"], json(false));
    }
    // Opened after the first store has done its save, so the single event expected below is the
    // rewrite made by the next one.
    TraceCapture trace(docs.root());
    Preferences next;
    EXPECT_EQ(next.getValue("use_hero_color"), json(true));
    EXPECT_EQ(readJson(docs.file("bk.a"))["use_hero_color"], json(true));
    // The corrected value has already been written, so nothing is left to commit.
    EXPECT_FALSE(next.pendingCommit());
    EXPECT_EQ(trace.saves(), (Saves{{"preferences", true}}));
}

TEST(Preferences, AValuePutWithoutSavingReachesTheFileWithAnotherKeysSave) {
    TempDocuments docs;
    writeBytes(docs.file("bk.a"), playerFile().dump());
    Preferences prefs;
    prefs.putValue("musicOn", true);
    EXPECT_TRUE(prefs.pendingCommit());
    EXPECT_EQ(readJson(docs.file("bk.a"))["musicOn"], json(false)) << "putValue alone writes nothing";

    // A save writes the whole table, so the musicOn put earlier goes out with collected_leaves and
    // the pending flag clears.
    EXPECT_TRUE(prefs.putValueAndSave("collected_leaves", 61));
    EXPECT_FALSE(prefs.pendingCommit());
    json expected = playerFile();
    expected["musicOn"] = true;
    expected["collected_leaves"] = 61;
    EXPECT_EQ(readJson(docs.file("bk.a")), expected);

    // A second store has to take its values from the file, which shows that they did not live only
    // in the first one's memory.
    Preferences reread;
    EXPECT_EQ(reread.getValue("musicOn"), json(true));
    EXPECT_EQ(reread.getValue("collected_leaves"), json(61));
}

TEST(Preferences, AFileThatDoesNotDecodeIsKeptAsideAndTheInitialSetTakesOver) {
    // An empty file counts as damaged, unlike a missing one, which is a plain first start. The
    // explicit length 6 keeps the four zero bytes and the braces; without it the string would end
    // at the first zero.
    const std::vector<std::string> contents = {
        "{\"soundOn\": tr",                     // cut short
        "",                                     // empty
        "[true, false]",                        // not an object
        "\"soundOn\"",                          // a lone text
        std::string("{\"a\": \"\xff\xfe\"}"),   // not UTF-8
        std::string("\0\0\0\0{}", 6),           // zeros before the object
        "{\"soundOn\": true}{\"musicOn\": 1}",  // two objects
    };
    for (const std::string& bytes : contents) {
        // By default dump throws on bytes that are not UTF-8, which one case contains, so the
        // replace handler is needed to print it.
        SCOPED_TRACE(json(bytes).dump(-1, ' ', false, json::error_handler_t::replace));
        TempDocuments docs;
        writeBytes(docs.file("bk.a"), bytes);
        TraceCapture trace(docs.root());
        Preferences prefs;
        EXPECT_EQ(prefs.preferences(), Preferences::initialSet());
        ASSERT_TRUE(exists(docs.file("bk.a.damaged")));
        EXPECT_EQ(readBytes(docs.file("bk.a.damaged")), bytes);
        // The initial set is written during the load, without a call to save, and that write is
        // the one event expected below.
        EXPECT_EQ(readJson(docs.file("bk.a")), Preferences::initialSet());
        EXPECT_TRUE(trace.logged("kept as", "error"));
        EXPECT_EQ(trace.saves(), (Saves{{"preferences", true}}));
    }
}

TEST(Preferences, ASecondDamagedFileDoesNotReplaceTheFirstKeptAside) {
    TempDocuments docs;
    writeBytes(docs.file("bk.a"), "first damage");
    {
        Preferences prefs;
        // Nothing else here reads a value, so the load is asked for directly.
        prefs.loadPreferences();
    }
    writeBytes(docs.file("bk.a"), "second damage");
    {
        Preferences prefs;
        prefs.loadPreferences();
    }
    EXPECT_EQ(readBytes(docs.file("bk.a.damaged")), "first damage");
    EXPECT_EQ(readBytes(docs.file("bk.a.damaged.1")), "second damage");
    EXPECT_EQ(readJson(docs.file("bk.a")), Preferences::initialSet());
}

TEST(Preferences, ADamagedFileThatCannotBeMovedAsideIsLeftInPlaceUntilTheNextSave) {
    TempDocuments docs;
    writeBytes(docs.file("bk.a"), "damaged");
    // Folders standing at every name it could be kept under.
    std::filesystem::create_directories(docs.file("bk.a.damaged/x"));
    // With the plain .damaged name this takes ten names. Each folder holds an x, so none of them
    // is an empty folder that could give way.
    for (int i = 1; i <= 9; ++i)
        std::filesystem::create_directories(docs.file("bk.a.damaged." + std::to_string(i) + "/x"));
    TraceCapture trace(docs.root());
    Preferences prefs;
    EXPECT_EQ(prefs.preferences(), Preferences::initialSet());
    EXPECT_EQ(readBytes(docs.file("bk.a")), "damaged");
    EXPECT_TRUE(trace.logged("could not be moved aside", "error"));
    // The load must not write over bytes it could not keep elsewhere. The initial set stays in
    // memory, marked as pending, and only the explicit save below replaces the damaged file.
    EXPECT_TRUE(trace.saves().empty());
    EXPECT_TRUE(prefs.pendingCommit());
    EXPECT_TRUE(prefs.save());
    EXPECT_EQ(readJson(docs.file("bk.a")), Preferences::initialSet());
}

TEST(Preferences, KeysOfTheInitialSetMissingOrOfAnotherTypeAreFilledAndOthersKept) {
    struct Case {
        const char* key;
        std::optional<json> stored;    // none: absent from the file
        std::optional<json> expected;  // none: still absent
    };
    const json hero = Preferences::initialSet()["playing_hero"];
    // For a number key any number passes, so 2.5 and -3 stay, while the text "12", null or a list
    // becomes 0. A stored false for use_hero_color has the right type but still turns to true. A
    // key outside the set, such as tut_shown, is not added when absent.
    const std::vector<Case> cases = {
        {"soundOn", json("yes"), json(true)},
        {"musicOn", json(false), json(false)},
        {"musicOn", std::nullopt, json(true)},
        {"playing_hero", std::nullopt, hero},
        {"playing_hero", json(3), hero},
        {"playing_hero", json("com.quillory.marrowglen.nonconsume.hero_07"),
         json("com.quillory.marrowglen.nonconsume.hero_07")},
        {"points", json(true), json(0)},
        {"played_times", json(12), json(12)},
        {"played_times", json(2.5), json(2.5)},
        {"played_times", json("12"), json(0)},
        {"collected_leaves", json(nullptr), json(0)},
        {"collected_leaves", json(-3), json(-3)},
        {"collected_leaves", json::array({1}), json(0)},
        {"use_hero_color", json(false), json(true)},
        {"use_hero_color", std::nullopt, json(true)},
        {"use_hero_color", json(1), json(true)},
        {"tip_range", json("3"), json("3")},
        {"com.quillory.marrowglen.ach.game5", json("unlocked"), json("unlocked")},
        {"tut_shown", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " stored as " + (c.stored ? c.stored->dump() : "absent"));
        json file = playerFile();
        if (c.stored)
            file[c.key] = *c.stored;
        else
            file.erase(c.key);
        // Only the key under test may differ from the file, so the player's other values and the
        // extra key rated must come through a repair unchanged.
        json expected = file;
        if (c.expected)
            expected[c.key] = *c.expected;
        else
            expected.erase(c.key);

        TempDocuments docs;
        writeBytes(docs.file("bk.a"), file.dump());
        TraceCapture trace(docs.root());
        Preferences prefs;
        EXPECT_EQ(prefs.preferences(), expected);
        EXPECT_EQ(readJson(docs.file("bk.a")), expected);
        // A file needing no repair is read without being written.
        const bool repaired = expected != file;
        // For example, played_times stored as "12" becomes 0 and costs one save, while a stored 12
        // matches and costs none.
        EXPECT_EQ(trace.saves().size(), repaired ? 1u : 0u);
        // A wrong type in one key is repaired in place and does not make the whole file count as
        // damaged.
        EXPECT_FALSE(exists(docs.file("bk.a.damaged")));
    }
}

TEST(Preferences, ASaveThatCannotBeWrittenLeavesTheOldFileAndTheValuesInMemory) {
    TempDocuments docs;
    writeBytes(docs.file("bk.a"), playerFile().dump());
    const std::string before = readBytes(docs.file("bk.a"));
    // A full disk.
    engine::Files::setWriteHook([](const std::string&) { return ENOSPC; });
    TraceCapture trace(docs.root());
    Preferences prefs;
    EXPECT_FALSE(prefs.putValueAndSave("played_times", 4));
    EXPECT_EQ(readBytes(docs.file("bk.a")), before);
    EXPECT_EQ(prefs.getValue("played_times"), json(4));
    EXPECT_TRUE(prefs.pendingCommit());
    // The only event is the failed put, because the planted file needs no repair and loading it
    // tries no write.
    EXPECT_EQ(trace.saves(), (Saves{{"preferences", false}}));

    // Said once, however many saves fail, until one works again.
    EXPECT_FALSE(prefs.save());
    // Two saves have failed by now, and the trace records both attempts, but the log may mention
    // the failure only once.
    int said = 0;
    for (const auto& e : trace.events("log")) said += e.value("text", "").find("preferences not saved") != std::string::npos;
    EXPECT_EQ(said, 1);
    engine::Files::setWriteHook({});
    // The value 4 was still pending, so a plain save delivers it once writing works again, with no
    // new put.
    EXPECT_TRUE(prefs.save());
    EXPECT_FALSE(prefs.pendingCommit());
    EXPECT_EQ(readJson(docs.file("bk.a"))["played_times"], json(4));
    EXPECT_EQ(trace.saves(), (Saves{{"preferences", false}, {"preferences", false}, {"preferences", true}}));
}

TEST(Preferences, PutValueKeepsOnlyFlatValuesAndNullRemovesTheKey) {
    TempDocuments docs;
    Preferences prefs;
    prefs.putValue("rated", "yes");
    prefs.putValue("tip_range", 2);
    // The list is refused and leaves the earlier 2 in place, rather than removing the key as null
    // does below.
    prefs.putValue("tip_range", json::array({2, 3}));
    prefs.putValue("rated", nullptr);
    EXPECT_TRUE(prefs.getValue("rated").is_null());
    EXPECT_EQ(prefs.getValue("tip_range"), json(2));
    ASSERT_TRUE(prefs.save());
    json expected = Preferences::initialSet();
    expected["tip_range"] = 2;
    EXPECT_EQ(readJson(docs.file("bk.a")), expected);
}

TEST(Preferences, TypedReadsFallBackWhenTheKeyIsAbsentOrOfAnotherType) {
    TempDocuments docs;
    json file = playerFile();
    file["tip_range"] = 2;
    // This is a text and not a boolean. It is read below with both fallbacks, and each comes back
    // as given, which shows that the text is not converted.
    file["initialTipShown"] = "true";
    writeBytes(docs.file("bk.a"), file.dump());
    Preferences prefs;
    EXPECT_EQ(prefs.getNumber("tip_range", 3), 2);
    EXPECT_EQ(prefs.getNumber("missing", 3), 3);
    EXPECT_EQ(prefs.getNumber("playing_hero", 3), 3);
    EXPECT_TRUE(prefs.getBool("initialTipShown", true));
    EXPECT_FALSE(prefs.getBool("initialTipShown", false));
    EXPECT_FALSE(prefs.getBool("musicOn", true));
    EXPECT_EQ(prefs.getString("rated", "no"), "yes");
    // The stored value is the number 55, which is not turned into text, so the fallback is
    // returned.
    EXPECT_EQ(prefs.getString("collected_leaves", "no"), "no");
}

TEST(Preferences, AStoreWithoutAFolderUsesTheDocumentsDirectory) {
    TempDocuments docs;
    Preferences own;
    // The put comes before any read, and the store must still count as loaded afterwards.
    ASSERT_TRUE(own.putValueAndSave("tut_shown", true));
    EXPECT_TRUE(own.hasLoaded());
    EXPECT_EQ(readJson(docs.file("bk.a"))["tut_shown"], json(true));
}
