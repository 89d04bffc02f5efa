// The command line is described once, in CommandLine::options(); --help, the man page and the
// README's option list are made from it. The committed man page and README must say what the
// table says: run with UMBRAWOOD_UPDATE_DOCS=1 to write them afresh after changing the table.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"

using app::CommandLine;

namespace {
const std::string kSource = UMBRAWOOD_SOURCE_DIR;
const char* kReadmeStart = "## Command line\n\n```\n";

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeAll(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

bool updating() {
    const char* v = std::getenv("UMBRAWOOD_UPDATE_DOCS");
    return v && std::string(v) == "1";
}
}  // namespace

TEST(Docs, TheManPageAndTheReadmeSayWhatTheOptionTableSays) {
    const std::string man = CommandLine::manPage(UMBRAWOOD_VERSION);
    const std::string manPath = kSource + "/doc/umbrawood.6";
    const std::string readmePath = kSource + "/README.md";
    std::string readme = readAll(readmePath);
    const size_t start = readme.find(kReadmeStart);
    ASSERT_NE(start, std::string::npos) << "the README has no command-line block";
    const size_t from = start + std::string(kReadmeStart).size();
    const size_t to = readme.find("```\n", from);
    ASSERT_NE(to, std::string::npos);
    if (updating()) {
        writeAll(manPath, man);
        writeAll(readmePath, readme.substr(0, from) + CommandLine::readmeOptions() + readme.substr(to));
        readme = readAll(readmePath);
    }
    EXPECT_EQ(readAll(manPath), man)
        << "doc/umbrawood.6 is out of date (UMBRAWOOD_UPDATE_DOCS=1 rewrites it)";
    EXPECT_EQ(readme.substr(from, readme.find("```\n", from) - from), CommandLine::readmeOptions())
        << "the README's option list is out of date (UMBRAWOOD_UPDATE_DOCS=1 rewrites it)";
}

TEST(Docs, EveryOptionInTheTableIsOneTheParserKnowsAndHelpListsIt) {
    const std::string help = CommandLine::usage();
    for (const CommandLine::Option& o : CommandLine::options()) {
        SCOPED_TRACE(o.flag);
        std::vector<const char*> args{"umbrawood", o.flag};
        if (*o.value) args.push_back("1");
        CommandLine cl;
        std::string error;
        cl.parse(static_cast<int>(args.size()), args.data(), error);
        EXPECT_EQ(error.find("unknown option"), std::string::npos) << error;
        EXPECT_NE(help.find(std::string("  ") + o.flag + (*o.value ? " " : "")), std::string::npos);
        EXPECT_LE(std::string(o.help).size(), 200u) << "keep a line of help short";
    }
    // The man page names each option once, in bold, in its own paragraph.
    const std::string man = CommandLine::manPage("v0");
    EXPECT_EQ(man.rfind(".TH UMBRAWOOD 6", 0), 0u);
    for (const char* section : {".SH NAME", ".SH SYNOPSIS", ".SH OPTIONS", ".SH FILES", ".SH ENVIRONMENT"})
        EXPECT_NE(man.find(section), std::string::npos) << section;
    EXPECT_NE(man.find("\\fB\\-\\-data\\-dir\\fR \\fIDIR\\fR"), std::string::npos);
}
