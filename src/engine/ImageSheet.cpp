/*
 * Turns a JSON atlas description into a sheet of frames that can be looked up by number or name.
 * get derives the file's path from the module name, reads it, hands the text to parse and keeps
 * the result in a process-wide map, so later calls for that module share one sheet. parse checks
 * each value before storing it and returns null at the first fault, so a half-filled sheet never
 * reaches a caller.
 */
#include "engine/ImageSheet.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/Files.h"
#include "engine/Log.h"

namespace engine {

const SheetFrame* ImageSheet::frame(int index) const {
    // Index 0, which indexOf gives for an unknown name, ends here as null, so the two calls can be
    // chained without a check between them.
    if (index < 1 || index > static_cast<int>(frames.size())) return nullptr;
    return &frames[static_cast<size_t>(index - 1)];
}

int ImageSheet::indexOf(const std::string& name) const {
    auto it = frameIndex.find(name);
    return it == frameIndex.end() ? 0 : it->second;
}

std::string ImageSheet::moduleToPath(const std::string& module) {
    std::string p = module;
    for (char& c : p)
        if (c == '.') c = '/';
    return p + ".png";
}

std::string ImageSheet::pathToModule(const std::string& path) {
    std::string m = path;
    const std::string ext = ".png";
    // The extension goes first, while its dot can still be told from those that replace the
    // slashes.
    if (m.size() >= ext.size() && m.compare(m.size() - ext.size(), ext.size(), ext) == 0)
        m.erase(m.size() - ext.size());
    for (char& c : m)
        if (c == '/') c = '.';
    return m;
}

std::shared_ptr<ImageSheet> ImageSheet::parse(const std::string& text, const std::string& module,
                                              std::string& error) {
    // With exceptions turned off, malformed text comes back as a discarded value instead of a
    // throw.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "not a JSON object";
        return nullptr;
    }
    auto sheet = std::make_shared<ImageSheet>();
    sheet->moduleName = module;
    sheet->imagePath = moduleToPath(module);
    const auto& fr = j.find("frames");
    // contains is asked before operator[], which would add a null member for a missing key.
    if (!j.contains("sheetContentWidth") || !j["sheetContentWidth"].is_number() ||
        !j.contains("sheetContentHeight") || !j["sheetContentHeight"].is_number() || fr == j.end() ||
        !fr->is_array()) {
        error = "missing sheetContentWidth, sheetContentHeight or frames";
        return nullptr;
    }
    // Sizes are pixels of one texture: finite, not negative, and no larger than a texture can be.
    auto size = [](const nlohmann::json& v) {
        return v.is_number() && std::isfinite(v.get<double>()) && v.get<double>() >= 0 && v.get<double>() <= kMaxSize;
    };
    if (!size(j["sheetContentWidth"]) || !size(j["sheetContentHeight"])) {
        error = "sheetContentWidth or sheetContentHeight is not a size from 0 to " + std::to_string(int(kMaxSize));
        return nullptr;
    }
    if (fr->size() > kMaxFrames) {
        error = "more than " + std::to_string(kMaxFrames) + " frames";
        return nullptr;
    }
    sheet->sheetContentWidth = j["sheetContentWidth"].get<float>();
    sheet->sheetContentHeight = j["sheetContentHeight"].get<float>();
    static const char* keys[] = {"x", "y", "width", "height", "sourceX", "sourceY", "sourceWidth", "sourceHeight"};
    for (const auto& f : *fr) {
        SheetFrame sf;
        if (!f.is_object() || !f.contains("name") || !f["name"].is_string()) {
            error = "frame " + std::to_string(sheet->frames.size() + 1) + " has no name";
            return nullptr;
        }
        sf.name = f["name"].get<std::string>();
        // Same order as keys, since k picks from both; 4 and 5 are sourceX and sourceY.
        float* fields[] = {&sf.x, &sf.y, &sf.width, &sf.height, &sf.sourceX, &sf.sourceY, &sf.sourceWidth,
                           &sf.sourceHeight};
        for (int k = 0; k < 8; ++k) {
            auto it = f.find(keys[k]);
            if (it == f.end() || !it->is_number()) {
                error = "frame \"" + sf.name + "\" lacks " + keys[k];
                return nullptr;
            }
            // Source offsets may be negative (a trimmed frame), sizes may not.
            const double v = it->get<double>();
            // A sourceX of -3 passes, a width of -3 is refused.
            const double lo = k == 4 || k == 5 ? -kMaxSize : 0;
            if (!std::isfinite(v) || v < lo || v > kMaxSize) {
                error = "frame \"" + sf.name + "\": " + keys[k] + " is " + it->dump() + ", not from " +
                        std::to_string(int(lo)) + " to " + std::to_string(int(kMaxSize));
                return nullptr;
            }
            *fields[k] = it->get<float>();
        }
        sheet->frames.push_back(sf);
        // Taken after push_back, the size is the new frame's number counted from 1. A repeated
        // name points to its last frame; the earlier one stays reachable by number.
        sheet->frameIndex[sf.name] = static_cast<int>(sheet->frames.size());
    }
    return sheet;
}

namespace {
std::map<std::string, std::shared_ptr<const ImageSheet>>& cache() {
    static std::map<std::string, std::shared_ptr<const ImageSheet>> c;
    return c;
}
}  // namespace

std::shared_ptr<const ImageSheet> ImageSheet::get(const std::string& module) {
    auto& c = cache();
    auto it = c.find(module);
    if (it != c.end()) return it->second;
    std::string rel = moduleToPath(module);
    // moduleToPath ends in the four characters ".png", so the replace is in range even for an
    // empty module: "a.b" gives "a/b.png", then "a/b.json".
    rel.replace(rel.size() - 4, 4, ".json");
    std::string text, error;
    std::shared_ptr<ImageSheet> sheet;
    if (!Files::readFile(Files::resourcePath(rel), text)) {
        error = "cannot read " + rel;
    } else {
        sheet = parse(text, module, error);
    }
    if (!sheet) {
        Log::error("atlas " + module + ": " + error + "; its images will not show");
        sheet = std::make_shared<ImageSheet>();
        sheet->moduleName = module;
        sheet->imagePath = moduleToPath(module);
    }
    // The empty sheet is kept too, so a failed module is read and logged once, and callers get a
    // sheet without frames, never null.
    c[module] = sheet;
    return sheet;
}

}  // namespace engine
