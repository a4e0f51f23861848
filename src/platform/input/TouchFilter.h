#pragma once
// A phone's screen under several fingers: the first finger down drives the controls and every
// other finger is ignored, from its touch down to its lift, even after the first one is lifted. A
// finger that goes down while no admitted finger is down becomes the one that drives.
#include "platform/input/Key.h"

#include <cstdint>
#include <optional>
#include <set>

namespace tv {

class TouchFilter {
public:
    // Whether an event of `fingerId` reaches the game.
    bool admit(int64_t fingerId, TouchPhase phase);
    std::optional<int64_t> driver() const { return driver_; }
    void reset();

private:
    std::optional<int64_t> driver_;
    std::set<int64_t> ignored_;  // fingers down that were turned away
};

}  // namespace tv
