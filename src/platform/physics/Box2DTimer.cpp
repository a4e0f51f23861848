// Box2D times every island it solves (three clock reads each) for b2World::GetProfile, which
// the game never reads: with a few hundred soldiers, each its own island, that is a couple of
// thousand clock reads a step. These definitions take the place of the library's own (its calls
// to them go through the dynamic linker, which finds the program's first), so its timers read
// nothing and its profile stays zero. The simulation never looks at them.
// The browser build's Box2D has no clock of its own to read.
#include <box2d/b2_timer.h>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)

b2Timer::b2Timer() : m_start_sec(0), m_start_usec(0) {}

void b2Timer::Reset() {}

float b2Timer::GetMilliseconds() const {
    return 0.0f;
}

#endif
