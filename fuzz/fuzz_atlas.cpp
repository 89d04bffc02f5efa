// An atlas description (asset/images/sprite.json and its @2x twin).
#include "FuzzSupport.h"
#include "engine/ImageSheet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto sheet = engine::ImageSheet::parse(fuzzing::text(data, size), "asset.images.sprite", error);
    if (!sheet) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    if (sheet->frames.size() > engine::ImageSheet::kMaxFrames) __builtin_trap();
    for (const engine::SheetFrame& f : sheet->frames) {
        // What the renderer turns into pixel rectangles must stay inside an int.
        for (float v : {f.x, f.y, f.width, f.height, f.sourceX, f.sourceY, f.sourceWidth, f.sourceHeight})
            if (!(v > -1e7f && v < 1e7f)) __builtin_trap();
        int index = sheet->indexOf(f.name);
        if (index < 1 || !sheet->frame(index)) __builtin_trap();
    }
    sheet->frame(0);
    sheet->frame(static_cast<int>(sheet->frames.size()) + 1);
    return 0;
}
