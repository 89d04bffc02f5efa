// Every test process gets a scratch folder of its own for ::testing::TempDir(), so tests that
// run side by side under ctest never see each other's documents, preferences or traces (a
// shared folder let one test's high score leak into another's finale).

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace {

struct ProcessTempDir {
    std::string path;
    ProcessTempDir() {
        const char* base = getenv("TMPDIR");
        std::string tmpl = std::string(base && *base ? base : "/tmp") + "/umbrawood-test-XXXXXX";
        if (mkdtemp(tmpl.data())) {
            path = tmpl;
            // TempDir() reads this on every call.
            setenv("TEST_TMPDIR", path.c_str(), 1);
        }
    }
    ~ProcessTempDir() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
};

const ProcessTempDir processTempDir;

}  // namespace
