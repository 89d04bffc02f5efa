// umbrawood-verify FILE...: plays each replay again headless and says, one line per file,
// whether it gives the outcome it claims (score, levels, game time). Status 0 when every file
// is verified, 2 when any was recorded by another version, else 1 when any is not verified.
//
// Each replay runs in a child process of its own: the game keeps process-wide state, and a
// file that brought the game down must not take the verifier with it.

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/CommandLine.h"
#include "app/Replay.h"
#include "app/Simulator.h"

namespace {

enum class Verdict { Verified, NotVerified, OtherVersion };

// Re-simulates one replay in a child; answers the child's verdict line and exit status.
Verdict resimulate(const std::string& path, std::string& line) {
    int fds[2];
    if (pipe(fds) != 0) {
        line = "not verified: cannot start the re-simulation";
        return Verdict::NotVerified;
    }
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        line = "not verified: cannot start the re-simulation";
        return Verdict::NotVerified;
    }
    if (pid == 0) {
        close(fds[0]);
        dup2(fds[1], STDOUT_FILENO);
        // The game's own log lines are not the verdict.
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) dup2(null, STDERR_FILENO);
        app::CommandLine cl;
        cl.headless = true;
        cl.replay = path;
        int status = 2;
        {
            app::Simulator sim(cl);
            std::string error;
            if (sim.loadScript(error))
                status = sim.run();
            else
                std::printf("replay: not verified: %s\n", error.c_str());
        }
        std::fflush(stdout);
        _exit(status);
    }
    close(fds[1]);
    std::string out;
    char buf[4096];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) != 0;) {
        if (n < 0) {
            if (errno == EINTR) continue;
            break;
        }
        out.append(buf, static_cast<size_t>(n));
    }
    close(fds[0]);
    int st = 0;
    while (waitpid(pid, &st, 0) < 0 && errno == EINTR) {
    }
    const size_t at = out.rfind("replay: ");
    if (WIFSIGNALED(st)) {
        line = "not verified: the re-simulation stopped on signal " + std::to_string(WTERMSIG(st));
        return Verdict::NotVerified;
    }
    if (at == std::string::npos) {
        line = "not verified: the re-simulation gave no verdict";
        return Verdict::NotVerified;
    }
    line = out.substr(at + 8);
    while (!line.empty() && line.back() == '\n') line.pop_back();
    return WIFEXITED(st) && WEXITSTATUS(st) == 0 ? Verdict::Verified : Verdict::NotVerified;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
        std::fprintf(argc < 2 ? stderr : stdout,
                     "usage: umbrawood-verify FILE...\n"
                     "  plays each replay again headless; one line per file: verified or not, with the\n"
                     "  score, levels and game time. Status 0 when all are verified, 2 when any is of\n"
                     "  another version, else 1 when any is not verified.\n");
        return argc < 2 ? 2 : 0;
    }
    bool anyFailed = false, anyOtherVersion = false;
    for (int i = 1; i < argc; ++i) {
        const std::string path = argv[i];
        std::string text, error, line;
        app::Replay replay;
        Verdict v = Verdict::NotVerified;
        // Read here first, so a damaged file or another version is named without a child.
        if (!app::Simulator::readReplayFile(path, text, error)) {
            line = "rejected: " + error;
        } else {
            switch (app::Replay::read(text, replay, error)) {
                case app::Replay::Problem::Damaged:
                    line = "rejected: " + error;
                    break;
                case app::Replay::Problem::OtherVersion:
                    line = "other version: " + error;
                    v = Verdict::OtherVersion;
                    break;
                case app::Replay::Problem::None:
                    v = resimulate(path, line);
                    break;
            }
        }
        anyFailed = anyFailed || v == Verdict::NotVerified;
        anyOtherVersion = anyOtherVersion || v == Verdict::OtherVersion;
        std::printf("%s: %s\n", path.c_str(), line.c_str());
        std::fflush(stdout);
    }
    return anyOtherVersion ? 2 : anyFailed ? 1 : 0;
}
