/*
 * Fills the forest from back to front: each row gets a random speed and a fixed shade, and
 * createTrees then sets trees side by side until the row reaches past the screen's width. Finished
 * rows are kept in a list, and createDevilEyes works on the last of them, so the order of calls in
 * onCreate decides where the eyes sit. The eyes copy their speed and wrap distance from a tree,
 * which keeps the two moving together.
 */
#include "game/fx/Forest.h"

#include <algorithm>
#include <cmath>

#include "engine/Runtime.h"
#include "game/fx/DevilEyes.h"
#include "game/fx/Tree.h"
#include "game/core/Screen.h"

namespace game {

namespace {
float tenths(engine::Random& rnd, int lo, int hi) { return static_cast<float>(rnd.next(lo, hi)) / 10.f; }
}  // namespace

void Forest::onCreate(const Options& options) {
    // The cast is unchecked, so callers must pass an Opts, not a plain Options.
    const auto& o = static_cast<const Opts&>(options);
    RowOpts back;
    back.randomSize = true;
    back.minHeight = 5;
    back.maxHeight = 8;
    back.speedScale = tenths(runtime().random(), 1, 2);
    back.color = 0.2392f;
    createTrees(back);
    RowOpts middle;
    middle.randomSize = true;
    middle.minHeight = 7;
    middle.maxHeight = 10;
    middle.speedScale = tenths(runtime().random(), 2, 3);
    middle.color = 0.23f;
    createTrees(middle);
    // Must stay between the middle and front rows: the eyes go into the row made last, here the
    // middle one.
    if (o.showDevilEyes) createDevilEyes();
    RowOpts front;
    front.speedScale = tenths(runtime().random(), 3, 4);
    front.color = 0.21f;
    createTrees(front);
}

void Forest::createTrees(const RowOpts& options) {
    std::vector<Tree*> row;
    const int left = static_cast<int>(std::ceil(Screen::LEFT));
    float x = static_cast<float>(runtime().random().next(left, left + 20));
    const float y = Screen::BOTTOM + 10.f;
    float w0 = 0.f, reach = 0.f;
    while (reach <= Screen::WIDTH) {
        Tree::Opts to;
        to.parent = this;
        to.rowSpeedScale = options.speedScale;
        to.color = options.color;
        to.speed = speed;
        if (options.randomSize) to.scale = tenths(runtime().random(), options.minHeight, options.maxHeight);
        Tree* tree = add<Tree>(to);
        // A tree whose image could not be loaded has no width; give it some, or the row would
        // never reach across the screen.
        float w = std::max(tree->view->width(), 8.f);
        // Steps by 0.4 to 1.0 of the previous tree's width plus half of this one's. With widths
        // 100 then 80 and a draw of 6, x moves on by 60 + 40 = 100.
        x += w0 * static_cast<float>(runtime().random().next(4, 10)) / 10.f + w * 0.5f;
        tree->setPosition(x, y);
        row.push_back(tree);
        w0 = w;
        reach = x + w;
    }
    // Every tree of the row wraps by the same distance, the row's largest, so that the row
    // turns like a ring and its spacing never drifts.
    float distance = 0.f;
    for (Tree* t : row) distance = std::max(distance, t->hideOffset);
    for (Tree* t : row) t->hideOffset = distance;
    rows.push_back(std::move(row));
}

void Forest::createDevilEyes() {
    if (rows.empty() || rows.back().size() < 2) return;
    const std::vector<Tree*>& row = rows.back();
    // Starts at 1 so that tree i - 1 exists; a row of 6 draws 1 to 5. The size check above keeps
    // this range from being empty.
    size_t i = static_cast<size_t>(runtime().random().next(1, static_cast<int>(row.size()) - 1));
    Options eo;
    eo.parent = this;
    eo.speed = speed;
    eo.speedScale = row[i]->speedScale;
    DevilEyes* eyes = add<DevilEyes>(eo);
    float x = (row[i - 1]->view->x + row[i]->view->x) * 0.5f;
    eyes->setPosition(x, Screen::BOTTOM - static_cast<float>(runtime().random().next(60, 140)));
    // The row's shared wrap distance, already levelled by createTrees, so the eyes come back into
    // the same gap.
    eyes->hideOffset = row[i]->hideOffset;
    devilEyes.push_back(eyes);
}

}  // namespace game
