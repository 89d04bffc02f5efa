/*
 * Holds the fixed table of collision shapes and serves it in three ways: measured, checked and
 * turned into JSON. Small builders fill in the fixtures, and bodies() builds the table once and
 * hands out that same vector from then on. An empty shape marks a circle, and bodyExtent,
 * validateBody and bodiesJson all branch on it. bodyExtent converts to content units, while the
 * table and the checks stay in authoring units. Building the table does not run validateBody, so a
 * caller has to do that after an edit.
 */
#include "BodyData.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Json.h"

namespace art {

namespace {

// One bit each, so that a mask can combine several. In the table kRock and kHazard occur only as
// categories; the masks hold kHero, kLeaf or 0.
enum Category { kHero = 1, kLeaf = 2, kRock = 4, kHazard = 8 };

// Density stays 0 unless the caller passes one, as rock_small_07 does with 2.
Fixture rock(std::vector<double> shape, double density = 0) {
    Fixture f;
    f.density = density;
    f.friction = 10000;
    f.categoryBits = kRock;
    f.maskBits = kHero;
    f.shape = std::move(shape);
    return f;
}

Fixture polygon(int category, int mask, double density, double friction, std::vector<double> shape) {
    Fixture f;
    f.density = density;
    f.friction = friction;
    f.categoryBits = category;
    f.maskBits = mask;
    f.shape = std::move(shape);
    return f;
}

// Leaves shape empty, which tells every reader of the fixture to use radius instead. There is no
// offset, so the circle is centred on the artwork.
Fixture circle(int category, int mask, double density, double friction, double radius) {
    Fixture f;
    f.density = density;
    f.friction = friction;
    f.categoryBits = category;
    f.maskBits = mask;
    f.radius = radius;
    return f;
}

// Rock outlines keep a gently sloped top, so the hero lands on what it sees; the walking
// surface of each is its topmost edge, and the artwork is sized from these numbers.
std::vector<Body> makeBodies() {
    // The numbers also set the picture size: rock_small_01 spans x -111 to 110 with its top at
    // -158.4, so addRockFrames makes it 221 / 4 = 55.25 wide and 2 * 158.4 / 4 = 79.2 high. Moving
    // an outermost vertex resizes the artwork too.
    std::vector<Body> b;
    b.push_back({"rock_small_01", {rock({-111, -132, -24, -158.4, 110, -142, 50, 122.4, -70, 100})}});
    b.push_back({"rock_small_02", {rock({-109, -122, 110, -131.6, 60, 100.4, -70, 90})}});
    b.push_back({"rock_small_03", {rock({-101, -110, 100, -115, 55, 76, -60, 66})}});
    b.push_back({"rock_small_04", {rock({-110, -60, 110, -66.4, 70, 61.6, -76, 52})}});
    b.push_back({"rock_small_05", {rock({-109, -76, 110, -68, 72, 63, -70, 56})}});
    b.push_back({"rock_small_06", {rock({-110, -44, 110, -40, 80, 32, -84, 26})}});
    b.push_back({"rock_small_07", {rock({-111, -102, -36, -118.4, 109, -108, 50, 92.4, -70, 76}, 2)}});
    b.push_back({"rock_3cell_01",
                 {rock({-110, -56.5, 111, -56.5, 30, 30.5, -61, 27.5, -110, 2.5}),
                  rock({30, 30.5, 111, -56.5, 110, 4.5})}});
    // This outline turns inward at (76, -40), and a fixture must be convex, so it is split in two
    // along the edge from (62, -66) to (76, -40). Both parts repeat those two points; change them
    // together or a gap or overlap appears.
    b.push_back({"rock_3cell_02",
                 {rock({-110, -58, -64, -68, 62, -66, 76, -40, 30, 13, -80, 4}),
                  rock({62, -66, 112, -60, 76, -40})}});
    b.push_back({"rock_4cell_01", {rock({-152, -42, -104, -53.6, 118, -52, 152, -38, 80, 55.6, -90, 46})}});
    b.push_back({"rock_4cell_02", {rock({-151, -50, -96, -59, 104, -58, 152, -46, 70, 57, -84, 50})}});
    b.push_back({"rock_4cell_03",
                 {rock({-151, -112, -84, -124.4, 64, -122, 100, -96, 36, -43.6, -116, -58}),
                  rock({64, -122, 152, -112, 100, -96})}});
    b.push_back({"rock_5cell_01",
                 {rock({-186.4, -78, -140, -93, 44, -92, 124, -82, 100, -24, 20, 27, -140, 2}),
                  rock({124, -82, 187.6, -76, 100, -24})}});
    b.push_back({"rock_5cell_02", {rock({-187.5, -36, -187.5, -131, 188.5, -131, 188.5, -35})}});
    b.push_back({"rock_5cell_03", {rock({-187.6, -134, -10, -145, 187.6, -136, 120, -11, -130, -18})}});
    b.push_back({"rock_big_01", {rock({-147, -128, -18, -152.4, 146, -134, 50, 152.4, -90, 120})}});
    b.push_back({"rock_big_02", {rock({-148.4, -138, 12, -150, 143.6, -130, 60, 158, -80, 140})}});
    b.push_back({"rock_big_03", {rock({-121.6, -118, -38, -157, 78, -148, 116.4, -56, 40, 150, -80, 120})}});

    b.push_back({"saw_round_01", {circle(kHazard, kHero, 0, 10000, 100)}});
    b.push_back(
        {"saw_long_01", {polygon(kHazard, kHero, 0, 10000, {-143, -21, 141, -21, 141, 20, -143, 20})}});
    b.push_back({"leaf_small", {polygon(kLeaf, kHero, 2, 0, {26.5, -29, 43.5, -12, 4.5, 32, -43.5, 16})}});
    b.push_back({"bat", {polygon(kHazard, kHero, 0, 0, {1, 15.5, -68, -15.5, 69, -15.5})}});
    b.push_back({"spider_01", {polygon(kHazard, kHero, 2, 0, {-44, -3, 0, -27, 44, -3, 0, 30})}});
    b.push_back({"mace_01", {circle(kHazard, kHero, 2, 0, 95.901)}});
    // Chain links carry a body so the joints have something to hold, but touch nothing.
    b.push_back({"chain", {polygon(kHazard, 0, 2, 0, {-22, 33.5, -22, -32.5, 21, -32.5, 22, 33.5})}});
    // The only body in category kHero. Its mask names kLeaf alone, and leaf_small names kHero in
    // return; rocks and hazards name kHero but are not named back.
    b.push_back({"elf_01", {circle(kHero, kLeaf, 2, 0, 28.792)}});
    return b;
}

double cross(double ax, double ay, double bx, double by) { return ax * by - ay * bx; }

}  // namespace

// Built on the first call and never changed. addRockFrames stores pointers to its elements for
// drawing later, so the vector must stay constant and callers should hold references, not copies.
const std::vector<Body>& bodies() {
    static const std::vector<Body> all = makeBodies();
    return all;
}

// Starts from an inside-out box so that the first fixture sets all four sides; a body without
// fixtures would keep those infinities. With y pointing down, minY is the top edge. For
// rock_small_01 the result is x -27.75 to 27.5 and y -39.6 to 30.6.
Extent bodyExtent(const Body& body) {
    double inf = std::numeric_limits<double>::infinity();
    Extent e{inf, -inf, inf, -inf};
    for (const Fixture& f : body.fixtures) {
        if (f.shape.empty()) {
            e.minX = std::min(e.minX, -f.radius);
            e.maxX = std::max(e.maxX, f.radius);
            e.minY = std::min(e.minY, -f.radius);
            e.maxY = std::max(e.maxY, f.radius);
            continue;
        }
        for (size_t i = 0; i + 1 < f.shape.size(); i += 2) {
            e.minX = std::min(e.minX, f.shape[i]);
            e.maxX = std::max(e.maxX, f.shape[i]);
            e.minY = std::min(e.minY, f.shape[i + 1]);
            e.maxY = std::max(e.maxY, f.shape[i + 1]);
        }
    }
    double k = 1.0 / kAuthoringScale;
    return {e.minX * k, e.maxX * k, e.minY * k, e.maxY * k};
}

// Returns the first problem found and stops there. Fixtures and vertices are counted from 1 in the
// message, and a body without fixtures passes.
std::string validateBody(const Body& body) {
    for (size_t fi = 0; fi < body.fixtures.size(); ++fi) {
        const Fixture& f = body.fixtures[fi];
        std::string where = body.name + " fixture " + std::to_string(fi + 1) + ": ";
        if (f.shape.empty()) {
            if (f.radius <= 0) return where + "circle without radius";
            continue;
        }
        if (f.shape.size() % 2) return where + "odd number of coordinates";
        size_t n = f.shape.size() / 2;
        if (n < 3 || n > 7) return where + "needs 3 to 7 vertices";
        for (size_t i = 0; i < n; ++i) {
            // The corner under test is j, between the incoming edge i-j and the outgoing edge j-k.
            // The modulo wraps round, so the corners next to the closing edge are tested too.
            size_t j = (i + 1) % n, k = (i + 2) % n;
            double ax = f.shape[2 * j] - f.shape[2 * i], ay = f.shape[2 * j + 1] - f.shape[2 * i + 1];
            double bx = f.shape[2 * k] - f.shape[2 * j], by = f.shape[2 * k + 1] - f.shape[2 * j + 1];
            // Measured in authoring units, so the shortest allowed edge is half a content unit.
            // Each edge is the incoming one exactly once as i goes round.
            if (std::hypot(ax, ay) < 2.0) return where + "vertices too close";
            // Clockwise on a y-down screen is counter-clockwise in the raw numbers.
            if (cross(ax, ay, bx, by) <= 0.01 * std::hypot(ax, ay) * std::hypot(bx, by))
                return where + "not convex and clockwise at vertex " + std::to_string(j + 1);
        }
    }
    return {};
}

// Bodies and keys are written in table and insertion order, because ordered_json does not sort.
// Names must be unique, since a second body of the same name would replace the first one's list.
nlohmann::ordered_json bodiesJson() {
    auto number = jsonNumber;
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const Body& b : bodies()) {
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const Fixture& f : b.fixtures) {
            nlohmann::ordered_json rec;
            rec["pe_fixture_id"] = "";
            rec["density"] = number(f.density);
            rec["friction"] = number(f.friction);
            rec["bounce"] = number(f.bounce);
            // Each inner pair starts with a string, so the JSON library builds an object from this
            // list and not an array of arrays.
            rec["filter"] = {
                {"categoryBits", f.categoryBits}, {"maskBits", f.maskBits}, {"groupIndex", f.groupIndex}};
            // A record carries either radius or shape, never both.
            if (f.shape.empty()) {
                rec["radius"] = number(f.radius);
            } else {
                nlohmann::ordered_json shape = nlohmann::ordered_json::array();
                for (double v : f.shape) shape.push_back(number(v));
                rec["shape"] = shape;
            }
            list.push_back(rec);
        }
        out[b.name] = list;
    }
    return out;
}

}  // namespace art
