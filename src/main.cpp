#include <cstdio>
#include <string>

#include "app/CommandLine.h"
#include "app/Simulator.h"

int main(int argc, char** argv) {
    app::CommandLine cl;
    std::string error;
    if (!cl.parse(argc, argv, error)) {
        std::fprintf(stderr, "umbrawood: %s\n", error.c_str());
        return 2;
    }
    if (cl.help) {
        std::fputs(app::CommandLine::usage().c_str(), stdout);
        return 0;
    }
    if (cl.version) {
        std::printf("Umbrawood %s\n", UMBRAWOOD_VERSION);
        return 0;
    }
    app::Simulator sim(cl);
    if (!sim.loadScript(error)) {
        // A bad script, or a replay this build cannot play: damaged, or of another version.
        std::fprintf(stderr, "umbrawood: %s\n", error.c_str());
        return 2;
    }
    return sim.run();
}
