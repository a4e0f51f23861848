// The page's own ways into the input: the phone's back gesture (web/phone.js).
#ifdef __EMSCRIPTEN__

#include "platform/input/Input.h"

#include <emscripten.h>

extern "C" {

// The back gesture is the game's back key: a press and its release, seen over two frames.
EMSCRIPTEN_KEEPALIVE void tv_back_key() {
    tv::Input::injectKey(tv::Key::Escape, true);
    tv::Input::injectKey(tv::Key::Escape, false);
}
}

#endif
