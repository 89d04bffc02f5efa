// umbrawood-sound: synthesizes the game's sounds.
//
//   umbrawood-sound --out DIR     writes DIR/background.mp3, chain.wav, die.mp3, and click.mp3,
//                                 jump.wav and leaf_collect.mp3 with their variations
//                                 (click_2.mp3 ..., jump_2.wav ..., leaf_collect_2.mp3 ...)

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "Encode.h"
#include "Sounds.h"

namespace {
// "jump.wav" for the first variation, "jump_2.wav" for the second ...
std::string variationName(const std::string& stem, int variation, const std::string& ext) {
    return stem + (variation ? "_" + std::to_string(variation + 1) : "") + ext;
}
}  // namespace

int main(int argc, char** argv) {
    // Wrong usage returns 2, to tell it apart from the 1 returned when a file could not be
    // written.
    if (argc != 3 || std::strcmp(argv[1], "--out") != 0) {
        std::fprintf(stderr, "usage: umbrawood-sound --out DIR\n");
        return 2;
    }
    std::filesystem::path dir = argv[2];
    // Creates missing parent directories too, and accepts one that already exists.
    std::filesystem::create_directories(dir);
    auto path = [&](const std::string& name) { return (dir / name).string(); };
    bool ok = true;
    // The write stands before ok in each of these lines: with ok first, one failure would
    // short-circuit the rest and skip their files. This way every file is attempted and a failure
    // is still remembered.
    ok = synth::writeMp3(synth::makeBackground(), path("background.mp3"), 112, 5) && ok;
    // The same v picks the sound and its file name: 0, 1 and 2 give click.mp3, click_2.mp3 and
    // click_3.mp3.
    for (int v = 0; v < synth::kClickVariations; ++v)
        ok = synth::writeMp3(synth::makeClick(v), path(variationName("click", v, ".mp3")), 96) && ok;
    for (int v = 0; v < synth::kJumpVariations; ++v)
        ok = synth::writeWav(synth::makeJump(v), path(variationName("jump", v, ".wav"))) && ok;
    ok = synth::writeWav(synth::makeChain(), path("chain.wav")) && ok;
    ok = synth::writeMp3(synth::makeDie(), path("die.mp3"), 96) && ok;
    for (int v = 0; v < synth::kLeafVariations; ++v)
        ok = synth::writeMp3(synth::makeLeafCollect(v), path(variationName("leaf_collect", v, ".mp3")), 96) &&
             ok;
    if (!ok) std::fprintf(stderr, "umbrawood-sound: could not write every file\n");
    return ok ? 0 : 1;
}
