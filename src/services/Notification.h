#pragma once
// Schedules the one reminder ("Prepare for Battle!") the first time its scene starts; how often it
// repeats comes from the remote switch "useMobileNotification". "NotifShowed" stops it for good.
#include "platform/core/Component.h"

#include <cstdint>

namespace tv {

class Notification : public Behaviour {
    TV_COMPONENT(Notification, Behaviour)

public:
    int notificationId = 10003;

    void Start() override;
    void CancelNotification();

    // Fire time offset and repeat interval (0: none) of a reminder type, in seconds.
    struct Timing {
        int64_t delay;
        int64_t repeat;
    };
    static Timing timingOf(int type);

private:
    Task WaitForPermission();
};

}  // namespace tv
