#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// One packed frame: its rectangle in the atlas image (trimmed) and where that rectangle sits
// inside the untrimmed artwork. All in base-resolution pixels, which are content units.
struct SheetFrame {
    std::string name;
    float x = 0, y = 0, width = 0, height = 0;
    float sourceX = 0, sourceY = 0, sourceWidth = 0, sourceHeight = 0;
};

// An atlas description ("asset.images.sprite") with the path of its image. Frames are
// numbered from 1 in the order of the description.
class ImageSheet {
public:
    std::string moduleName;  // "asset.images.sprite"
    std::string imagePath;   // "asset/images/sprite.png", relative to the resource directory
    float sheetContentWidth = 0, sheetContentHeight = 0;
    std::vector<SheetFrame> frames;
    std::map<std::string, int> frameIndex;
    // Limits of a description: the largest texture side and more frames than an atlas holds.
    static constexpr double kMaxSize = 16384;
    static constexpr size_t kMaxFrames = 100000;

    // The frame with this index (from 1), or null.
    const SheetFrame* frame(int index) const;
    // The index of a frame name, or 0 when the atlas has no such frame.
    int indexOf(const std::string& name) const;

    // "asset.images.sprite" <-> "asset/images/sprite.png".
    static std::string moduleToPath(const std::string& module);
    static std::string pathToModule(const std::string& path);

    // Parses a description (JSON: sheetContentWidth, sheetContentHeight, frames with name, x,
    // y, width, height, sourceX, sourceY, sourceWidth, sourceHeight). Answers null and sets
    // error on a malformed description.
    static std::shared_ptr<ImageSheet> parse(const std::string& json, const std::string& module,
                                             std::string& error);

    // Loads the description of a module from the resource directory once and keeps it; a
    // missing or damaged description gives an empty sheet (logged), so the game still runs.
    static std::shared_ptr<const ImageSheet> get(const std::string& module);
};

}  // namespace engine
