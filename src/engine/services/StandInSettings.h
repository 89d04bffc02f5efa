#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine::services {

// How a login of a stand-in service ends.
enum class LoginAnswer { Success, Fail, Cancel };

// How the local stand-ins of the outside services behave, set from the command line so that
// every path of the game above them can be run.
struct StandInSettings {
    // Answers to successive logins of the game network (Google Play Games, Game Center,
    // GameCircle's sign-in); the last one repeats.
    std::vector<LoginAnswer> login{LoginAnswer::Success};
    // Delay of every answer of the game network and of a Facebook login, in ms on the game's clock.
    double replyMs = 300;
    // When false, achievement unlocks are never answered (the reply that carries the id).
    bool unlockReplies = true;
    // The reachability probe: a real TCP connection, or answered from here.
    enum class Network { Probe, Online, Offline } network = Network::Online;
    // Answers to successive Facebook logins; the last one repeats.
    std::vector<LoginAnswer> facebookLogin{LoginAnswer::Success};
    // The feed dialog: waits for a tap on "Post" or "Cancel", or answers by itself after replyMs.
    enum class Dialog { Ask, Post, Cancel, Fail } facebookDialog = Dialog::Ask;

    // The n-th answer (from 0) of a list whose last answer repeats.
    static LoginAnswer nth(const std::vector<LoginAnswer>& answers, size_t n) {
        if (answers.empty()) return LoginAnswer::Success;
        return answers[n < answers.size() ? n : answers.size() - 1];
    }
    static const char* name(LoginAnswer a) {
        return a == LoginAnswer::Success ? "success" : a == LoginAnswer::Fail ? "fail" : "cancel";
    }
    // "success", "fail", "cancel", or a comma-separated list of them.
    static bool parseAnswers(const std::string& text, std::vector<LoginAnswer>& out);
};

}  // namespace engine::services
