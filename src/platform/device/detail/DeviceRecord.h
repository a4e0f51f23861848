#pragma once
// Shared by the desktop's and the browser's Device: headless, a call is recorded instead of made.
#include "platform/device/Device.h"

namespace tv {

// True when the call was recorded (and must not be made).
bool recordDeviceCall(DeviceCall call);

}  // namespace tv
