#pragma once
// Window events are SDL's own events on this platform: the window hands them on untouched.
#include <SDL.h>

namespace tv {

struct WindowEvent;

inline const WindowEvent& windowEvent(const SDL_Event& e) {
    return reinterpret_cast<const WindowEvent&>(e);
}

}  // namespace tv
