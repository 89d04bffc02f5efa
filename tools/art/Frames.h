#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Paint.h"

namespace art {

// One atlas frame: its untrimmed size in content units and the code that draws it.
struct FrameDef {
    std::string name;
    double w = 0, h = 0;
    std::function<void(Ctx&)> draw;
    // Drawn this much larger than its box, about its centre, at the pixels it is shown with:
    // the picture reaches past the box (negative source offsets), and the box keeps the size
    // the game reads off the frame.
    double look = 1;
};

// All frames of the atlas in alphabetical order of name (the order of the frame indices).
std::vector<FrameDef> allFrames();

// Each family adds its frames.
void addHeroFrames(std::vector<FrameDef>& out);
void addRockFrames(std::vector<FrameDef>& out);
void addHazardFrames(std::vector<FrameDef>& out);
void addCreatureFrames(std::vector<FrameDef>& out);
void addSceneryFrames(std::vector<FrameDef>& out);
void addLightFrames(std::vector<FrameDef>& out);
void addUiFrames(std::vector<FrameDef>& out);
void addIconFrames(std::vector<FrameDef>& out);
void addLeafFrames(std::vector<FrameDef>& out);

// Shared by the atlas and the splash logo.
void drawHeroBody(Ctx& ctx, int heroIndex, double cx, double cy);
void drawHeroEyes(Ctx& ctx, int heroIndex, double x, double y);
// Stone surface detail over the current clip (rocks and cave teeth).
void stoneTexture(Ctx& ctx, double top, double bottom, double left, double right, bool shadeBottom);
void drawLeafShape(Ctx& ctx, double cx, double cy, double length, double width, double angle, Rgb base,
                   bool glow);

}  // namespace art
