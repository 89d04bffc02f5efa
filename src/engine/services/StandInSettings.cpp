#include "engine/services/StandInSettings.h"

#include <sstream>

namespace engine::services {

bool StandInSettings::parseAnswers(const std::string& text, std::vector<LoginAnswer>& out) {
    std::vector<LoginAnswer> answers;
    std::stringstream in(text);
    std::string word;
    while (std::getline(in, word, ',')) {
        if (word == "success")
            answers.push_back(LoginAnswer::Success);
        else if (word == "fail")
            answers.push_back(LoginAnswer::Fail);
        else if (word == "cancel")
            answers.push_back(LoginAnswer::Cancel);
        else
            return false;
    }
    // "a,,b" and a trailing comma leave an empty word, which getline skips only at the end.
    if (answers.empty() || text.back() == ',') return false;
    out = std::move(answers);
    return true;
}

}  // namespace engine::services
