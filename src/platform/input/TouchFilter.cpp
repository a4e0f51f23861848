#include "platform/input/TouchFilter.h"

namespace tv {

bool TouchFilter::admit(int64_t fingerId, TouchPhase phase) {
    const bool lifted = phase == TouchPhase::Ended || phase == TouchPhase::Canceled;
    if (phase == TouchPhase::Began) {
        // A second touch down of the driving finger without its lift: the lift was lost.
        if (driver_ == fingerId) return true;
        if (!driver_ && !ignored_.count(fingerId)) {
            driver_ = fingerId;
            return true;
        }
        ignored_.insert(fingerId);
        return false;
    }
    if (driver_ == fingerId) {
        if (lifted) driver_.reset();
        return true;
    }
    if (lifted) ignored_.erase(fingerId);
    return false;
}

void TouchFilter::reset() {
    driver_.reset();
    ignored_.clear();
}

}  // namespace tv
