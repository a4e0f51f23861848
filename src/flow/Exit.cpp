/*
 * Polls the Escape key once per frame and quits while it is down.
 */
#include "flow/Exit.h"

#include "platform/core/Application.h"
#include "platform/input/Input.h"

namespace tv {

TV_REFLECT(Exit) {}

void Exit::Update() {
    if (Input::GetKey(Key::Escape)) Application::Quit();
}

}  // namespace tv
