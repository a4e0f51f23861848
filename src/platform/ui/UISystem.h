#pragma once
// Runs the interface in the frame: in the input phase it lays the canvases out and lets the event
// system route the pointer and the keyboard; after the world has drawn, it lays out again (the
// frame's updates may have moved things) and draws every canvas.
#include "platform/core/World.h"
#include "platform/ui/UILayout.h"

namespace tv {

class RenderBackend;

class UISystem final : public System {
public:
    // Adds the system and, when the world has a render system, its drawing after the world.
    static UISystem& install(World& world);

    void beforeUpdate(World& world) override;
    // Lays out for the backend's size and draws every canvas into it.
    void paint(World& world, RenderBackend& backend);

    const UILayout& layout() const { return layout_; }
    // The layout for a screen of `screen` pixels, now (tests and benchmarks).
    void layoutNow(World& world, Vec2 screen) { layout_.run(world, screen); }

    static UISystem* of(World& world) { return world.getSystem<UISystem>(); }

private:
    UILayout layout_;
};

}  // namespace tv
