/*
 * Two flags fold every request made during a copy into one further run, which the caller starts
 * when finished returns true.
 */
#include "platform/core/SyncSchedule.h"

namespace tv {

bool SyncSchedule::request() {
    if (running_) {
        pending_ = true;
        return false;
    }
    running_ = true;
    return true;
}

bool SyncSchedule::finished(bool ok) {
    if (!running_) return false;
    failures_ = ok ? 0 : failures_ + 1;
    if (pending_) {
        pending_ = false;
        return true;
    }
    running_ = false;
    return false;
}

}  // namespace tv
