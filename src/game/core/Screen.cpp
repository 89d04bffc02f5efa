/*
 * Derives the visible edges, centre and zoom from a display's content area: an origin of -20 on
 * width 320 gives RIGHT 340, WIDTH 360.
 */
#include "game/core/Screen.h"

#include "engine/Display.h"

namespace game {

void Screen::reset(const engine::Display& d) {
    LEFT = d.screenOriginX;
    TOP = d.screenOriginY;
    RIGHT = d.contentWidth - LEFT;
    BOTTOM = d.contentHeight - TOP;
    CENTER_X = d.contentWidth / 2.f;
    CENTER_Y = d.contentHeight / 2.f;
    WIDTH = RIGHT - LEFT;
    HEIGHT = BOTTOM - TOP;
    ZOOM_X = WIDTH / d.contentWidth;
    ZOOM_Y = HEIGHT / d.contentHeight;
}

}  // namespace game
