/*
 * Both passes share layout_: the event system works on the run made for the Screen size, then
 * drawing runs the layout again for the backend's own size and paints that result.
 */
#include "platform/ui/UISystem.h"

#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"

namespace tv {

UISystem& UISystem::install(World& world) {
    UISystem& ui = world.addSystem<UISystem>();
    if (auto* render = world.getSystem<RenderSystem>()) {
        // The interface draws over everything else.
        render->addOverlay(1000, [&world, &ui](RenderBackend& backend) { ui.paint(world, backend); });
    }
    return ui;
}

void UISystem::beforeUpdate(World& world) {
    const Vec2 screen{float(Screen::width()), float(Screen::height())};
    Input::setScreenSize(Screen::width(), Screen::height());
    layout_.run(world, screen);
    // With no entries and no event system there is nothing to route, so none is created. An
    // existing one is still processed when the entries are empty.
    if (layout_.entries().empty() && !EventSystem::current()) return;
    EventSystem* es = EventSystem::current();
    if (!es) {
        es = &world.CreateGameObject("EventSystem").AddComponent<EventSystem>();
    }
    es->process();
}

void UISystem::paint(World& world, RenderBackend& backend) {
    const glm::ivec2 size = backend.outputSize();
    layout_.run(world, Vec2(size));
    UIPainter painter(backend);
    layout_.paint(painter);
}

}  // namespace tv
