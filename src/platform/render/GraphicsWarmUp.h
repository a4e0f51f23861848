#pragma once
// Loading the OpenGL driver is the longest step of a window's launch (Mesa's software driver with
// LLVM: about 40 ms to load and set up). A worker loads it over an X connection of its own while
// the main thread reads the scene and opens the window; the window's renderer then finds it
// loaded. Only where threads exist and the window goes through X11.

namespace tv {

// Starts the worker when a window is about to open on an X11 display; does nothing otherwise or
// when it is already running. Whatever fails on the worker is only a lost head start.
void startGraphicsWarmUp();

// Waits for the worker and lets its connection go (the driver stays, held by the renderer). Safe
// to call when nothing was started, and more than once.
void endGraphicsWarmUp();

}  // namespace tv
