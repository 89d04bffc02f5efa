#pragma once

#include <functional>
#include <string>

#include "engine/Affine.h"
#include "engine/Color.h"
#include "engine/Tracked.h"

namespace engine {

class Group;
class Canvas;
struct TouchEvent;

// Whoever a display object stands for (a game view). The engine only keeps the pointer and
// tells the owner when the display object is deleted, so the owner never holds a dangling one.
class DisplayOwner {
public:
    virtual ~DisplayOwner() = default;
    virtual void displayObjectDeleted(class DisplayObject* obj) = 0;
};

// A body that rides on a display object (the physics world provides it). The display object
// tells it when the game moves the object, and deletes nothing.
class AttachedBody {
public:
    virtual ~AttachedBody() = default;
    virtual void displayMoved() = 0;
    virtual void displayDeleted() = 0;
};

// Tweenable properties, addressed by name so tweens need no per-property code.
enum class Prop { X, Y, Rotation, XScale, YScale, Alpha, Width, Height, Count };

// A node of the scene graph. Owned by the Group it is in (every object is in one: the stage
// or a group below it); deleting a group deletes its children.
class DisplayObject : public Tracked {
public:
    DisplayObject() = default;
    ~DisplayObject() override;

    // Position of the anchor point in the parent's coordinates.
    float x = 0.f, y = 0.f;
    float rotation = 0.f;  // degrees, clockwise on the y-down screen
    float xScale = 1.f, yScale = 1.f;
    float alpha = 1.f;
    bool isVisible = true;
    // Where (x, y) sits inside the object's box: 0 left/top, 0.5 centre, 1 right/bottom.
    float anchorX = 0.5f, anchorY = 0.5f;
    // Objects that take hits while invisible or at alpha 0.
    bool isHitTestable = false;
    // A control that the keyboard and a game controller can focus and press like a finger.
    bool focusable = false;
    Color tint{};  // multiplies the object's own colours
    BlendMode blendMode = BlendMode::Normal;

    // Drawn only: shifts, turns and stretches the picture without moving the object, so
    // nothing that reads its place (its body, hit tests, coordinates) feels it. The stretch is
    // along the parent's axes, about the object's origin, so a rolling ball can be squashed
    // flat against the ground whatever its rotation.
    struct Nudge {
        float dx = 0.f, dy = 0.f;
        float rotation = 0.f;  // degrees, added to the object's own
        float stretchX = 1.f, stretchY = 1.f;
        bool none() const { return dx == 0.f && dy == 0.f && rotation == 0.f && stretchX == 1.f && stretchY == 1.f; }
    };
    Nudge nudge;

    DisplayOwner* owner = nullptr;
    AttachedBody* body = nullptr;
    std::string name;  // for debugging and tests

    // Touch and tap listeners; answering true consumes the event.
    std::function<bool(TouchEvent&)> touchListener;
    std::function<bool(TouchEvent&)> tapListener;

    Group* parent() const { return parent_; }

    // Natural size of the object's box in its own coordinates (before its scale).
    virtual float width() const { return 0.f; }
    virtual float height() const { return 0.f; }
    // Resizing: images and rectangles change their box; other kinds ignore it.
    virtual void setWidth(float) {}
    virtual void setHeight(float) {}
    virtual bool isGroup() const { return false; }

    void setPosition(float px, float py);
    void translate(float dx, float dy) { setPosition(x + dx, y + dy); }
    void setScale(float sx, float sy) {
        xScale = sx;
        yScale = sy;
    }

    float get(Prop p) const;
    void set(Prop p, float v);

    // Parent-space transform of this object (anchor offsets are not included: see boxOrigin).
    Affine localTransform() const;
    // The parent-space transform the object is drawn with: localTransform with the nudge.
    Affine drawTransform() const;
    // Content-space transform of this object's own coordinates.
    Affine contentTransform() const;
    Point contentToLocal(float cx, float cy) const;
    Point localToContent(float lx, float ly) const;
    // Top-left of the object's box in its own coordinates.
    virtual Point boxOrigin() const { return {-anchorX * width(), -anchorY * height()}; }
    // Bounds of the object in content coordinates.
    Bounds contentBounds() const;
    // Bounds in the parent's coordinates.
    Bounds parentBounds() const;

    // Whether a content point falls on this object (for groups: on any child).
    virtual bool hits(Point content) const;
    // Whether the object is shown: visible and every ancestor visible.
    bool isShown() const;

    // Removes the object from its group and deletes it. Not allowed on the stage itself.
    void removeSelf();

    // Draws the object with the given content transform and inherited alpha and tint.
    virtual void draw(Canvas& canvas, const Affine& world, float alpha, Color tint) const {
        (void)canvas, (void)world, (void)alpha, (void)tint;
    }

private:
    friend class Group;
    Group* parent_ = nullptr;
};

}  // namespace engine
