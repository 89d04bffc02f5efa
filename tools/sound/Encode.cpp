/*
 * Turns a float Buffer into a WAV or MP3 file. Both writers first check whether the sides are
 * equal and then store one channel, build the whole file in memory, and pass it to writeFile in
 * one go. A false result means that encoding or writing failed.
 */
#include "Encode.h"

#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace synth {

namespace {

// Exact comparison: a single differing sample makes the sound stereo.
bool isMono(const Buffer& b) { return b.left == b.right; }

// Low byte first, as WAV needs on any machine: 0x1234 is stored as 34 12.
void put16(std::vector<unsigned char>& out, unsigned v) {
    out.push_back(v & 0xFF);
    out.push_back((v >> 8) & 0xFF);
}
void put32(std::vector<unsigned char>& out, unsigned v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// Clamping comes first, so too loud samples flatten instead of wrapping round. Both ends are
// symmetric: -1 gives -32767.
short toPcm(float v) { return short(std::lround(std::clamp(v, -1.f, 1.f) * 32767.f)); }

bool writeFile(const std::string& path, const std::vector<unsigned char>& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose runs even after a short write, and its result counts because buffered bytes may only
    // fail then.
    return std::fclose(f) == 0 && ok;
}

}  // namespace

bool writeWav(const Buffer& b, const std::string& path) {
    unsigned channels = isMono(b) ? 1 : 2;
    unsigned dataBytes = unsigned(b.size() * channels * 2);
    std::vector<unsigned char> out;
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The size leaves out its own 8-byte chunk head: 1000 stereo frames have 4000 data bytes, so
    // 4036 goes here.
    put32(out, 36 + dataBytes);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, channels);
    put32(out, kRate);
    put32(out, kRate * channels * 2);
    put16(out, channels * 2);
    put16(out, 16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    put32(out, dataBytes);
    for (size_t i = 0; i < b.size(); ++i) {
        // The mask keeps the low 16 bits of a negative sample: -1 becomes 0xFFFF.
        put16(out, unsigned(toPcm(b.left[i])) & 0xFFFF);
        if (channels == 2) put16(out, unsigned(toPcm(b.right[i])) & 0xFFFF);
    }
    return writeFile(path, out);
}

bool writeMp3(const Buffer& b, const std::string& path, int kbps, int quality) {
    bool mono = isMono(b);
    lame_t lame = lame_init();
    lame_set_in_samplerate(lame, kRate);
    // Set explicitly, since LAME may otherwise choose a lower rate and resample.
    lame_set_out_samplerate(lame, kRate);
    lame_set_num_channels(lame, mono ? 1 : 2);
    lame_set_mode(lame, mono ? MONO : JOINT_STEREO);
    lame_set_brate(lame, kbps);
    lame_set_quality(lame, quality);
    lame_set_bWriteVbrTag(lame, 1);
    if (lame_init_params(lame) < 0) {
        lame_close(lame);
        return false;
    }
    // LAME's worst case for one call, plus room for the flush, which writes into the same buffer.
    std::vector<unsigned char> out(size_t(1.25 * b.size() + 7200) + 16384);
    int n = lame_encode_buffer_ieee_float(lame, b.left.data(), mono ? b.left.data() : b.right.data(),
                                          int(b.size()), out.data(), int(out.size()));
    if (n < 0) {
        lame_close(lame);
        return false;
    }
    int m = lame_encode_flush(lame, out.data() + n, int(out.size()) - n);
    out.resize(size_t(n + std::max(m, 0)));
    // The first frame was reserved for the info frame; fill it in now that the lengths are known.
    unsigned char tag[2880];
    // Has to come after the flush, which settles the totals, and before lame_close.
    size_t tagSize = lame_get_lametag_frame(lame, tag, sizeof tag);
    if (tagSize > 0 && tagSize <= out.size()) std::copy(tag, tag + tagSize, out.begin());
    lame_close(lame);
    return writeFile(path, out);
}

}  // namespace synth
