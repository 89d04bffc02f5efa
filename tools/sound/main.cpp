// umbrawood-sound: synthesizes the game's six sounds.
//
//   umbrawood-sound --out DIR     writes DIR/background.mp3, click.mp3, jump.wav, chain.wav,
//                                 die.mp3 and leaf_collect.mp3

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "Encode.h"
#include "Sounds.h"

int main(int argc, char** argv) {
    if (argc != 3 || std::strcmp(argv[1], "--out") != 0) {
        std::fprintf(stderr, "usage: umbrawood-sound --out DIR\n");
        return 2;
    }
    std::filesystem::path dir = argv[2];
    std::filesystem::create_directories(dir);
    auto path = [&](const char* name) { return (dir / name).string(); };
    bool ok = true;
    ok = synth::writeMp3(synth::makeBackground(), path("background.mp3"), 128) && ok;
    ok = synth::writeMp3(synth::makeClick(), path("click.mp3"), 96) && ok;
    ok = synth::writeWav(synth::makeJump(), path("jump.wav")) && ok;
    ok = synth::writeWav(synth::makeChain(), path("chain.wav")) && ok;
    ok = synth::writeMp3(synth::makeDie(), path("die.mp3"), 96) && ok;
    ok = synth::writeMp3(synth::makeLeafCollect(), path("leaf_collect.mp3"), 96) && ok;
    if (!ok) std::fprintf(stderr, "umbrawood-sound: could not write every file\n");
    return ok ? 0 : 1;
}
