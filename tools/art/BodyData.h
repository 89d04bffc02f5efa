#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace art {

// One fixture of a body, in authoring units (4 per content unit), relative to the centre of
// the object's artwork, x right and y down. Polygons are convex and clockwise on screen.
struct Fixture {
    double density = 0;
    double friction = 0;
    double bounce = 0;
    int categoryBits = 0;
    int maskBits = 0;
    int groupIndex = 0;
    std::vector<double> shape;  // x1, y1, x2, y2, ...; empty for a circle
    double radius = 0;          // circle radius when shape is empty
};

struct Body {
    std::string name;
    std::vector<Fixture> fixtures;
};

// Authoring units per content unit.
constexpr double kAuthoringScale = 4.0;

// Every collision body of the game, keyed by the frame name of the object that carries it.
const std::vector<Body>& bodies();

// Extent of all fixtures of a body in content units.
struct Extent {
    double minX, maxX, minY, maxY;
};
Extent bodyExtent(const Body& body);

// Why a body would upset the physics engine (not convex, wrong winding, too many vertices,
// collinear points), or empty when it is fine.
std::string validateBody(const Body& body);

// The description file: body name -> list of fixture records.
nlohmann::ordered_json bodiesJson();

}  // namespace art
