// Where the game finds its assets, and the game installed and packaged: run from other folders,
// from an installed prefix and from its unpacked Debian package.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "GameRunSupport.h"
#include "engine/Files.h"

using game_run::GameRun;
using game_run::runCommand;
using game_run::ScratchDir;
namespace fs = std::filesystem;

namespace {
// Both paths are fixed when the test is compiled, so the tests work on the tree they were built
// from.
const std::string kSource = UMBRAWOOD_SOURCE_DIR;
const std::string kBuild = UMBRAWOOD_BUILD_DIR;

// Single quotes make the shell take spaces and dollar signs as they are. The string itself must
// not hold a single quote, which would end the quoting early.
std::string q(const std::string& s) { return "'" + s + "'"; }

// A folder that looks like a game's data folder to the search.
void makeAssets(const fs::path& dir) {
    // The folders come first because a stream does not create them. The temporary stream closes at
    // the end of its statement, so the file is there for the search that follows.
    fs::create_directories(dir / "asset/levels");
    std::ofstream(dir / "asset/levels/blocks.json") << "{}";
}

// The game's headless start from `cwd`, with the log saying where its assets came from.
GameRun startFrom(const std::string& cwd, const std::string& binary, const std::string& env = "",
                  const std::string& args = "") {
    // env is pasted in unquoted so that it can be empty or a NAME=value pair, and the caller
    // quotes the value. If cd fails, the && keeps the game from starting and the status is not
    // zero.
    return runCommand("cd " + q(cwd) + " && env " + env + " " + q(binary) +
                      " --headless --seconds 0.5 --debug " + "--documents " + q(cwd + "/docs") + " " + args);
}

// The 8 is the length of "assets: ". With the marker at 10 and the newline at 30, this takes 12
// characters from 18. Without a newline it takes the rest of the output, and without the marker it
// returns an empty string.
std::string assetsLine(const GameRun& r) {
    auto at = r.output.find("assets: ");
    if (at == std::string::npos) return "";
    return r.output.substr(at + 8, r.output.find('\n', at) - at - 8);
}
}  // namespace

// Calls the search directly, without starting the game, so each case can name folders that no real
// binary lives in.
TEST(Assets, TheSearchPrefersTheNamedFolderThenTheBinarysPlaceThenItsSourceTree) {
    ScratchDir scratch("assets");
    const fs::path t = scratch.path;
    struct Case {
        const char* name;
        std::string exe;
        std::string dataDir, buildDir, sourceDir;
        std::string expected;
    };
    // All the data folders exist during every case, so a case also shows that the search does not
    // pick one belonging to another layout.
    makeAssets(t / "usr/share/umbrawood");
    makeAssets(t / "opt/share/games/umbrawood");
    makeAssets(t / "src");
    makeAssets(t / "portable");
    makeAssets(t / "mine");
    // These stay empty: the search is handed the folder of a binary, not the binary.
    fs::create_directories(t / "usr/bin");
    fs::create_directories(t / "opt/games");
    fs::create_directories(t / "out/of/tree/build");
    const std::string T = t.string();
    for (const Case& c : {
             // The build-tree cases turn on whether the executable's folder lies in buildDir.
             // out/of/tree/build is inside out/of, so the source tree is used; it is not inside
             // elsewhere, so the result is empty even though src has assets.
             Case{"installed in bin/", T + "/usr/bin", "", "", "", T + "/usr/share/umbrawood"},
             Case{"installed in games/", T + "/opt/games", "", "", "", T + "/opt/share/games/umbrawood"},
             Case{"asset/ beside the binary", T + "/portable", "", "", "", T + "/portable"},
             Case{"a build tree outside the source", T + "/out/of/tree/build", "", T + "/out/of/tree/build",
                  T + "/src", T + "/src"},
             Case{"a binary below its build tree", T + "/out/of/tree/build", "", T + "/out/of", T + "/src",
                  T + "/src"},
             Case{"an installed copy of a build-tree binary", T + "/out/of/tree/build", "", T + "/elsewhere",
                  T + "/src", ""},
             Case{"the named folder first", T + "/usr/bin", T + "/mine", "", "", T + "/mine"},
         }) {
        SCOPED_TRACE(c.name);
        // A new search for each case, so no field carries over from the one before.
        engine::Files::ResourceSearch s;
        s.executableDir = c.exe;
        s.dataDir = c.dataDir;
        s.buildDir = c.buildDir;
        s.sourceDir = c.sourceDir;
        EXPECT_EQ(engine::Files::findResourceDir(s), c.expected);
    }
}

TEST(Assets, TheGameStartsFromAnyFolderAndSaysWhatItLookedFor) {
    ScratchDir scratch("elsewhere");
    const std::string dir = scratch.path;
    // The build's own binary, started from an unrelated folder.
    GameRun own = startFrom(dir, UMBRAWOOD_BINARY);
    EXPECT_EQ(own.status, 0) << own.output;
    // Compared as paths, so a doubled slash does not count as a difference.
    EXPECT_EQ(fs::path(assetsLine(own)), fs::path(kSource)) << own.output;

    // A copy outside every tree finds nothing by itself...
    fs::create_directories(dir + "/bin");
    // copy_file carries the permissions over as well, so the copy can be run.
    fs::copy_file(UMBRAWOOD_BINARY, dir + "/bin/umbrawood");
    GameRun lost = startFrom(dir, dir + "/bin/umbrawood");
    EXPECT_EQ(lost.status, 1);
    EXPECT_NE(lost.output.find("cannot find the game's assets"), std::string::npos) << lost.output;
    // This folder is worked out from the copy's own place: from bin/ up one level and into
    // share/games.
    EXPECT_NE(lost.output.find(dir + "/share/games/umbrawood"), std::string::npos) << "names where it looked";
    EXPECT_NE(lost.output.find("--data-dir"), std::string::npos) << lost.output;
    // ... and plays with the folder named by the variable or the option.
    GameRun byEnv = startFrom(dir, dir + "/bin/umbrawood", "UMBRAWOOD_DATA_DIR=" + q(kSource));
    EXPECT_EQ(byEnv.status, 0) << byEnv.output;
    EXPECT_EQ(fs::path(assetsLine(byEnv)), fs::path(kSource));
    // The variable points at a folder that does not serve, so a good start shows that the option
    // wins over it.
    GameRun byOption =
        startFrom(dir, dir + "/bin/umbrawood", "UMBRAWOOD_DATA_DIR=/nowhere", "--data-dir " + q(kSource));
    EXPECT_EQ(byOption.status, 0) << byOption.output;
    // A named folder without assets is an error, not a silent fall-back.
    GameRun wrong = startFrom(dir, UMBRAWOOD_BINARY, "", "--data-dir " + q(dir));
    // The same binary started without the option above, so the failure comes from the named folder
    // alone.
    EXPECT_EQ(wrong.status, 1);
    EXPECT_NE(wrong.output.find("--data-dir " + dir + " holds no game assets"), std::string::npos)
        << wrong.output;
}

TEST(Install, APrefixHoldsTheGameItsDesktopFilesAndRunsFromThere) {
    ScratchDir scratch("install");
    const std::string prefix = scratch.path + "/prefix";
    // Installs from the existing build tree, which must already be built. The prefix lies in the
    // scratch folder, so the system is left alone.
    GameRun install = runCommand(q(UMBRAWOOD_CMAKE) + " --install " + q(kBuild) + " --prefix " + q(prefix));
    ASSERT_EQ(install.status, 0) << install.output;
    for (const char* file :
         {"bin/umbrawood", "share/umbrawood/asset/levels/blocks.json",
          "share/umbrawood/asset/images/sprite.png", "share/umbrawood/asset/fonts/Woodstamp.otf.LICENSE",
          "share/applications/org.umbrawood.Umbrawood.desktop",
          "share/metainfo/org.umbrawood.Umbrawood.metainfo.xml",
          "share/icons/hicolor/16x16/apps/umbrawood.png", "share/icons/hicolor/48x48/apps/umbrawood.png",
          "share/icons/hicolor/256x256/apps/umbrawood.png", "share/icons/hicolor/512x512/apps/umbrawood.png",
          "share/man/man6/umbrawood.6", "share/doc/umbrawood/LICENSE", "share/doc/umbrawood/copyright"})
        EXPECT_TRUE(fs::exists(prefix + "/" + file)) << file;
    GameRun run = startFrom(scratch.path, prefix + "/bin/umbrawood");
    EXPECT_EQ(run.status, 0) << run.output;
    // The installed game must use the prefix's own assets, not those of the source tree it was
    // built from.
    EXPECT_EQ(fs::path(assetsLine(run)), fs::path(prefix + "/share/umbrawood")) << run.output;

    // The validators Debian has, where they are installed.
    if (runCommand("command -v desktop-file-validate").status == 0) {
        GameRun v = runCommand("desktop-file-validate " +
                               q(prefix + "/share/applications/org.umbrawood.Umbrawood.desktop"));
        EXPECT_EQ(v.status, 0) << v.output;
        // The validator can print hints and still exit with 0, so its output has to be empty too.
        EXPECT_EQ(v.output, "");
    }
    if (runCommand("command -v appstreamcli").status == 0) {
        // --no-net leaves out the checks that need a connection, so the result does not depend on
        // the network.
        GameRun v = runCommand("appstreamcli validate --no-net --explain " +
                               q(prefix + "/share/metainfo/org.umbrawood.Umbrawood.metainfo.xml"));
        EXPECT_EQ(v.status, 0) << v.output;
    }
}

TEST(Install, TheDebianPackageDependsOnItsLibrariesAndItsUnpackedGameRuns) {
    // The && gives status 0 when both tools are found; with either one missing the test is
    // skipped, not failed.
    if (runCommand("command -v dpkg-deb && command -v dpkg-shlibdeps").status != 0)
        GTEST_SKIP() << "dpkg-deb or dpkg-shlibdeps missing";
    ScratchDir scratch("deb");
    const std::string out = scratch.path + "/pkg";
    // cpack reads its configuration from the folder it runs in, hence the cd. -B sends the package
    // to the scratch folder and not into the build tree.
    GameRun pack = runCommand("cd " + q(kBuild) + " && " + q(UMBRAWOOD_CPACK) + " -G DEB -B " + q(out));
    ASSERT_EQ(pack.status, 0) << pack.output;
    // The package is found by its extension, so the test need not know the version or architecture
    // in its file name.
    std::string deb;
    for (const auto& e : fs::directory_iterator(out))
        if (e.path().extension() == ".deb") deb = e.path().string();
    ASSERT_FALSE(deb.empty()) << pack.output;
    GameRun info = runCommand("dpkg-deb --field " + q(deb) + " Package Section Depends");
    ASSERT_EQ(info.status, 0) << info.output;
    EXPECT_NE(info.output.find("Package: umbrawood"), std::string::npos) << info.output;
    EXPECT_NE(info.output.find("Section: games"), std::string::npos) << info.output;
    // Names are looked for as plain substrings, so a version bound after a name does not matter.
    for (const char* dep :
         {"libsdl2-2.0-0", "libsdl2-mixer-2.0-0", "libsdl2-ttf-2.0-0", "libsdl2-image-2.0-0", "libbox2d2",
          "libsqlite3-0", "libstb0", "fonts-dejavu-core"})
        EXPECT_NE(info.output.find(dep), std::string::npos) << dep << " in " << info.output;

    const std::string root = scratch.path + "/root";
    // -x unpacks the files without installing: no root rights are needed and no dependencies are
    // fetched, so the libraries must already be on the machine.
    GameRun unpack = runCommand("dpkg-deb -x " + q(deb) + " " + q(root));
    ASSERT_EQ(unpack.status, 0) << unpack.output;
    GameRun run = startFrom(scratch.path, root + "/usr/bin/umbrawood");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(fs::path(assetsLine(run)), fs::path(root + "/usr/share/umbrawood")) << run.output;
}

TEST(PlayerFiles, ResetMovesTheFolderAsideWholeAndStartsAfresh) {
    ScratchDir scratch("reset");
    // A folder inside the scratch folder, not the scratch folder itself, so the .reset-N copies
    // made beside it are removed with the test.
    const std::string docs = scratch.path + "/umbrawood";
    fs::create_directories(docs);
    // Plain text is enough here, because the files are checked for being moved whole, not for
    // being understood.
    std::ofstream(docs + "/bk.a") << "the player's preferences";
    std::ofstream(docs + "/saws.sqlite") << "the player's runs";
    // Each call is a full short run on the same folder, so what one run leaves behind is what the
    // next one finds.
    auto reset = [&] { return game_run::runGame("--headless --seconds 0.5 --reset --documents " + q(docs)); };
    GameRun first = reset();
    EXPECT_EQ(first.status, 0) << first.output;
    EXPECT_NE(first.output.find("kept in " + docs + ".reset-1"), std::string::npos) << first.output;
    std::string kept;
    ASSERT_TRUE(engine::Files::readFile(docs + ".reset-1/bk.a", kept));
    EXPECT_EQ(kept, "the player's preferences");
    EXPECT_TRUE(fs::exists(docs + ".reset-1/saws.sqlite"));
    std::string fresh;
    // Holds when there is no preferences file or when the new one differs. Only the old text still
    // in place would fail it.
    EXPECT_FALSE(engine::Files::readFile(docs + "/bk.a", fresh) && fresh == kept)
        << "the game started afresh";
    // A second reset keeps the first copy and makes another; with nothing to keep it says so.
    std::ofstream(docs + "/bk.a") << "newer preferences";
    GameRun second = reset();
    EXPECT_EQ(second.status, 0) << second.output;
    EXPECT_TRUE(fs::exists(docs + ".reset-1/bk.a"));
    EXPECT_TRUE(fs::exists(docs + ".reset-2/bk.a"));
    // With the whole folder gone there is nothing to move, so the third run must say so and leave
    // no empty .reset-3 behind.
    fs::remove_all(docs);
    GameRun nothing = reset();
    EXPECT_EQ(nothing.status, 0) << nothing.output;
    EXPECT_NE(nothing.output.find("no player files"), std::string::npos) << nothing.output;
    EXPECT_FALSE(fs::exists(docs + ".reset-3"));
}
