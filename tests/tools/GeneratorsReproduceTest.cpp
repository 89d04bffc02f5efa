// The resource files are committed beside the tools that make them: running each tool again
// must give back what is committed (data exactly, images and sounds within a small tolerance),
// so nobody edits an output by hand or changes a generator without regenerating.

#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>

#include "AssetTestSupport.h"

namespace {

using namespace assettest;

// How far two renderings of the same image may differ: a channel may move by a few levels,
// on at most one pixel in a thousand.
::testing::AssertionResult imagesMatch(const fs::path& a, const fs::path& b) {
    // Both images are loaded before any comparison, so a file that cannot be read is reported by
    // path rather than as a size or pixel mismatch.
    Image x = loadImage(a), y = loadImage(b);
    if (!x.ok() || !y.ok()) return ::testing::AssertionFailure() << "cannot load " << a << " or " << b;
    if (x.width != y.width || x.height != y.height)
        return ::testing::AssertionFailure()
               << "size " << x.width << "x" << x.height << " vs " << y.width << "x" << y.height;
    // Counts pixels, not channels: the break below leaves a pixel after its first channel that is
    // off by more than 3, so it counts once however many channels differ.
    size_t off = 0;
    for (size_t i = 0; i < x.rgba.size(); i += 4)
        for (int c = 0; c < 4; ++c)
            if (std::abs(int(x.rgba[i + c]) - int(y.rgba[i + c])) > 3) {
                ++off;
                break;
            }
    size_t pixels = x.rgba.size() / 4;
    // Multiplying instead of dividing keeps the limit exact in integers. An image of 5000 pixels
    // may have 5 that differ, while one under 1000 pixels, such as a 16 x 16 icon with 256, may
    // have none.
    if (off * 1000 > pixels)
        return ::testing::AssertionFailure() << off << " of " << pixels << " pixels differ";
    return ::testing::AssertionSuccess();
}

// The tool's path comes in as a macro at build time; without it the test is skipped rather than
// failed. Otherwise the tool writes into a temporary directory with the same layout as the asset
// directory, and each output is compared with its committed twin.
TEST(GeneratorsReproduce, ArtToolRedrawsTheImagesAndData) {
#ifndef UMBRAWOOD_ART_TOOL
    GTEST_SKIP() << "umbrawood-art was not built (Cairo missing)";
#else
    TempDir out;
    // ASSERT ends the test here when the tool fails, since every later comparison reads what it
    // wrote.
    ASSERT_EQ(run(std::string(UMBRAWOOD_ART_TOOL) + " --out " + quoted(out.path())), 0);
    for (const char* json : {"sprite.json", "sprite@2x.json", "sprite@3x.json", "bodies.json", "eyes.json", "colors.json"}) {
        SCOPED_TRACE(json);
        // Parsed values are compared, so whitespace and the order of object keys do not count, but
        // every number and the order of arrays do.
        nlohmann::json made = readJson(out.path() / "images" / json);
        nlohmann::json committed = readJson(assetDir() / "images" / json);
        ASSERT_FALSE(made.is_discarded());
        EXPECT_EQ(made, committed);
    }
    for (const char* png : {"sprite.png", "sprite@2x.png", "sprite@3x.png", "logo.png", "glow_soft.png"}) {
        SCOPED_TRACE(png);
        EXPECT_TRUE(imagesMatch(out.path() / "images" / png, assetDir() / "images" / png));
    }
    // The desktop's icons and the window's: square, at every hicolor size the install names.
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
        const std::string png = "umbrawood-" + std::to_string(size) + ".png";
        SCOPED_TRACE(png);
        EXPECT_TRUE(imagesMatch(out.path() / "icons" / png, assetDir() / "icons" / png));
        // imagesMatch only shows that the two images have equal sizes, so the committed icon is
        // also measured against the size in its name.
        Image icon = loadImage(assetDir() / "icons" / png);
        EXPECT_EQ(icon.width, size);
        EXPECT_EQ(icon.height, size);
    }
    Image logo = loadImage(assetDir() / "images/logo.png");
    // Cross-multiplied to test the ratio without rounding: a logo of 336 x 378 gives 42336 on both
    // sides.
    EXPECT_EQ(logo.width * 126, logo.height * 112) << "the splash draws the logo 112 x 126";
    EXPECT_GE(logo.width, 112 * 3);
#endif
}

// Decodes both files with SDL_mixer and compares the samples.
::testing::AssertionResult soundsMatch(const fs::path& a, const fs::path& b) {
    // The audio device must be open before this call, because Mix_LoadWAV converts the samples to
    // the device's format; the 16-bit casts below depend on that format.
    Mix_Chunk* x = Mix_LoadWAV(a.string().c_str());
    Mix_Chunk* y = Mix_LoadWAV(b.string().c_str());
    ::testing::AssertionResult result = ::testing::AssertionSuccess();
    // The failures are stored in result instead of returned at once, so that whichever chunk did
    // load is still freed at the end.
    if (!x || !y) {
        result = ::testing::AssertionFailure() << "cannot decode: " << Mix_GetError();
    } else if (x->alen != y->alen) {
        result = ::testing::AssertionFailure() << "lengths differ: " << x->alen << " vs " << y->alen;
    } else {
        const int16_t* p = reinterpret_cast<const int16_t*>(x->abuf);
        const int16_t* q = reinterpret_cast<const int16_t*>(y->abuf);
        int worst = 0;
        // alen counts bytes, so half of it is the number of 16-bit samples, left and right
        // together. The equal lengths checked above keep the reads from q within its buffer.
        for (Uint32 i = 0; i < x->alen / 2; ++i) worst = std::max(worst, std::abs(p[i] - q[i]));
        // A difference of 64 is about 0.2 percent of the 16-bit full scale of 32768.
        if (worst > 64) result = ::testing::AssertionFailure() << "samples differ by up to " << worst;
    }
    if (x) Mix_FreeChunk(x);
    if (y) Mix_FreeChunk(y);
    return result;
}

TEST(GeneratorsReproduce, SoundToolSynthesizesTheSounds) {
#ifndef UMBRAWOOD_SOUND_TOOL
    GTEST_SKIP() << "umbrawood-sound was not built (LAME missing)";
#else
    TempDir out;
    ASSERT_EQ(run(std::string(UMBRAWOOD_SOUND_TOOL) + " --out " + quoted(out.path())), 0);
    // Must be set before SDL starts audio. The last argument, 0, keeps a driver already chosen in
    // the environment.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    // Signed 16-bit output is what soundsMatch assumes when it casts the decoded buffers.
    ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
    std::set<std::string> made, committed;
    for (const auto& entry : fs::directory_iterator(out.path()))
        made.insert(entry.path().filename().string());
    for (const auto& entry : fs::directory_iterator(assetDir() / "sounds"))
        committed.insert(entry.path().filename().string());
    // Comparing the names catches a sound that only the tool makes, which the loop over the
    // committed files would not visit.
    EXPECT_EQ(made, committed);
    for (const std::string& file : committed) {
        SCOPED_TRACE(file);
        EXPECT_TRUE(soundsMatch(out.path() / file, assetDir() / "sounds" / file));
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
#endif
}

// Every table's definition and every row, as text.
std::string dumpDatabase(const fs::path& path) {
    sqlite3* db = nullptr;
    std::ostringstream out;
    if (sqlite3_open_v2(path.string().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        return "cannot open";
    // Appends one line of text for each row to out, so the dumps of two databases can be compared
    // as plain strings.
    auto query = [&](const std::string& sql) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(st); ++c) {
                const unsigned char* v = sqlite3_column_text(st, c);
                out << sqlite3_column_type(st, c) << ":" << (v ? reinterpret_cast<const char*>(v) : "")
                    << "|";
            }
            out << "\n";
        }
        sqlite3_finalize(st);
    };
    // The explicit ordering makes the dump independent of the order in which tables and rows were
    // stored. The sql column holds the text of each definition, so even a change of spacing in a
    // CREATE statement shows up.
    query("SELECT type, name, sql FROM sqlite_master ORDER BY name");
    query("SELECT * FROM user ORDER BY id");
    query("SELECT * FROM score ORDER BY id");
    sqlite3_close(db);
    return out.str();
}

TEST(GeneratorsReproduce, DatabaseToolBuildsTheShippedDatabase) {
#ifndef UMBRAWOOD_DB_TOOL
    GTEST_SKIP() << "umbrawood-db was not built (SQLite missing)";
#else
    TempDir out;
    fs::path made = out.path() / "saws.sqlite";
    ASSERT_EQ(run(std::string(UMBRAWOOD_DB_TOOL) + " --out " + quoted(made)), 0);
    std::string committed = dumpDatabase(assetDir() / "saws.sqlite");
    // Two databases that cannot be opened would give the same text and compare equal; requiring
    // the user table in the committed dump rules that out.
    EXPECT_NE(committed.find("CREATE TABLE user"), std::string::npos);
    // The dumps are compared rather than the files, because SQLite records its library version in
    // the file header and equal content can have different bytes.
    EXPECT_EQ(dumpDatabase(made), committed);
#endif
}

// The fonts are copied byte for byte from their Debian packages (tools/fonts/fonts.tsv).
TEST(GeneratorsReproduce, FontsAreTheDebianFilesWithTheirLicences) {
    std::istringstream table(readText(repoDir() / "tools/fonts/fonts.tsv"));
    std::string line;
    int fonts = 0;
    while (std::getline(table, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream cols(line);
        std::string file, package, font, licence;
        // The columns are separated by tabs and read in this order: name in the asset directory,
        // Debian package, installed font path, installed licence path.
        std::getline(cols, file, '\t');
        std::getline(cols, package, '\t');
        std::getline(cols, font, '\t');
        std::getline(cols, licence, '\t');
        SCOPED_TRACE(file);
        ++fonts;
        // A font that is not installed fails the test, but the loop goes on so the other rows are
        // still checked.
        if (!fs::exists(font)) {
            ADD_FAILURE() << font << " is missing: scripts/install-deps installs " << package;
            continue;
        }
        EXPECT_EQ(readBytes(assetDir() / "fonts" / file), readBytes(font));
        EXPECT_EQ(readBytes(assetDir() / "fonts" / (file + ".LICENSE")), readBytes(licence));
    }
    // With an empty table the loop would check nothing and pass, so the number of rows is fixed
    // here and has to change along with the table.
    EXPECT_EQ(fonts, 4);
}

}  // namespace
