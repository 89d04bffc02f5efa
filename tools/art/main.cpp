// umbrawood-art: draws the sprite atlas, the splash logo, the soft glow texture and the
// application icons, and writes the atlas descriptions, the body data and the hero tables.
//
//   umbrawood-art --out DIR            writes DIR/images/... and DIR/icons/ (DIR is normally asset/)
//   umbrawood-art --contact-sheet PNG  every frame with its name, for people to look at
//   umbrawood-art --preview PNG        a play-screen mock-up made from the frames
//   umbrawood-art --home-preview PNG   the home screen's mock-up
//   --fonts DIR                        the game's font folder (default: the repo's asset/fonts)

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "Atlas.h"
#include "BodyData.h"
#include "Fonts.h"
#include "Heroes.h"
#include "Sheets.h"
#include "Textures.h"

namespace fs = std::filesystem;

namespace {

// The desktop's usual icon sizes (hicolor); the window uses the 64-pixel one.
constexpr int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256, 512};

bool writeJson(const fs::path& path, const nlohmann::ordered_json& json) {
    std::ofstream out(path, std::ios::binary);
    out << json.dump(1, '\t') << "\n";
    return bool(out);
}

bool writePng(cairo_surface_t* s, const fs::path& path) {
    return cairo_surface_write_to_png(s, path.string().c_str()) == CAIRO_STATUS_SUCCESS;
}

int usage() {
    std::fprintf(stderr,
                 "usage: umbrawood-art [--out DIR] [--contact-sheet PNG] [--preview PNG] [--home-preview "
                 "PNG] [--fonts DIR]\n");
    return 2;
}

// Shapes that Box2D would reject or silently change must never reach the game.
bool checkData() {
    bool ok = true;
    for (const art::Body& b : art::bodies()) {
        std::string why = art::validateBody(b);
        if (!why.empty()) {
            std::fprintf(stderr, "umbrawood-art: bad body: %s\n", why.c_str());
            ok = false;
        }
    }
    for (const art::Hero& h : art::heroes()) {
        if (h.pairX() < h.pairW / 2 || h.pairY() < h.pairH / 2 || h.eyesX + h.eyesW() > h.bodyW ||
            h.eyesY + h.eyesH() > h.bodyH) {
            std::fprintf(stderr, "umbrawood-art: the eyes of %s leave its body image\n", h.frame.c_str());
            ok = false;
        }
    }
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    std::string out, contact, preview, home, fonts = std::string(UMBRAWOOD_REPO_DIR) + "/asset/fonts";
    for (int i = 1; i < argc; ++i) {
        auto value = [&](std::string& v) {
            if (i + 1 >= argc) return false;
            v = argv[++i];
            return true;
        };
        bool ok = false;
        if (!std::strcmp(argv[i], "--out"))
            ok = value(out);
        else if (!std::strcmp(argv[i], "--contact-sheet"))
            ok = value(contact);
        else if (!std::strcmp(argv[i], "--preview"))
            ok = value(preview);
        else if (!std::strcmp(argv[i], "--home-preview"))
            ok = value(home);
        else if (!std::strcmp(argv[i], "--fonts"))
            ok = value(fonts);
        if (!ok) return usage();
    }
    if (out.empty() && contact.empty() && preview.empty() && home.empty()) return usage();
    if (!checkData()) return 1;
    art::setFontDir(fonts);
    if (!art::fontFace("Woodstamp.otf")) return 1;

    art::Atlas atlas;
    std::string error;
    if (!atlas.build(error)) {
        std::fprintf(stderr, "umbrawood-art: %s\n", error.c_str());
        return 1;
    }
    cairo_surface_t* glow = art::renderSoftGlow(128);
    bool ok = true;
    if (!out.empty()) {
        fs::path images = fs::path(out) / "images";
        fs::create_directories(images);
        for (int scale : {1, 2, 3}) {
            cairo_surface_t* sheet = atlas.sheet(scale);
            std::string stem = scale == 1 ? "sprite" : "sprite@" + std::to_string(scale) + "x";
            ok = writePng(sheet, images / (stem + ".png")) && ok;
            ok = writeJson(images / (stem + ".json"), atlas.description(scale)) && ok;
            cairo_surface_destroy(sheet);
        }
        ok = writeJson(images / "bodies.json", art::bodiesJson()) && ok;
        ok = writeJson(images / "eyes.json", art::eyesJson()) && ok;
        ok = writeJson(images / "colors.json", art::colorsJson()) && ok;
        cairo_surface_t* logo = art::renderLogo(3);
        ok = writePng(logo, images / "logo.png") && ok;
        cairo_surface_destroy(logo);
        ok = writePng(glow, images / "glow_soft.png") && ok;
        fs::path icons = fs::path(out) / "icons";
        fs::create_directories(icons);
        for (int size : kIconSizes) {
            cairo_surface_t* icon = art::renderAppIcon(size);
            ok = writePng(icon, icons / ("umbrawood-" + std::to_string(size) + ".png")) && ok;
            cairo_surface_destroy(icon);
        }
    }
    if (!contact.empty()) ok = art::writeContactSheet(atlas, contact) && ok;
    if (!preview.empty()) ok = art::writePreview(atlas, glow, preview) && ok;
    if (!home.empty()) ok = art::writeHomePreview(atlas, home) && ok;
    cairo_surface_destroy(glow);
    if (!ok) std::fprintf(stderr, "umbrawood-art: could not write every file\n");
    return ok ? 0 : 1;
}
