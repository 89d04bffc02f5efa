#pragma once

#include <memory>
#include <string>

#include "engine/DisplayObject.h"
#include "engine/ImageSheet.h"
#include "game/core/BasePoolObject.h"

namespace game {

class ViewGroup;

// What View and ViewGroup share: one display object, a place in a tree of views, the scroll
// speed handed down the tree, and the life cycle (update, pause, resume, destroy).
class BaseView : public BasePoolObject, public engine::DisplayOwner {
public:
    ~BaseView() override;

    ViewGroup* parent = nullptr;
    // The display object this view owns (through the scene graph); null after destroy.
    engine::DisplayObject* view = nullptr;
    std::shared_ptr<const engine::ImageSheet> sheetInfo;
    std::string imagePath;  // the atlas image of sheetInfo
    std::string id;
    float speed = 0.f;
    float speedScale = 1.f;
    float finalSpeed = 0.f;
    bool addedToViewGroup = false;
    int index = 0;  // position from 1 in the parent's children when added

    // Binds the view to an atlas module ("asset.images.sprite").
    void setImageSheet(const std::string& module);
    void setPosition(float x, float y);
    void resume() override;
    // When not paused: onUpdate, and for a group its children's update.
    virtual void update(float dt);
    virtual void onUpdate(float dt) { (void)dt; }
    // When not paused: keeps the speed and computes finalSpeed.
    virtual void updateSpeed(float newSpeed);
    // Whether its group's update and speed walks visit it, asked once when it joins the group.
    // A view with no work in a frame and no use for the world's speed says no (a glow, which
    // its tween drives), so the hundreds of them cost the walks nothing.
    virtual bool walkedByGroup() const { return true; }
    virtual void onCreate(const Options& options) { (void)options; }
    virtual void preDestroy() {}
    virtual void postDestroy() {}
    virtual void destroy();

    void reset() override;
    bool ownedByParent() const override { return addedToViewGroup && parent != nullptr; }
    engine::DisplayObject* displayObject() const override { return view; }
    void displayObjectDeleted(engine::DisplayObject* obj) override;

protected:
    void setViewCommon(const Options& options);
    void applyViewData(const Options& options);
    // The display teardown of destroy: tweens, body, display object.
    void destroyDisplay();
};

}  // namespace game
