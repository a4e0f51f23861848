#pragma once
// The camera steps of the strike machines and their creations. The battle camera is reached by
// operation name (messages need no receiver), so a battle without it plays the same; the last
// request of each kind is kept for the tests and the event log.
#include "platform/core/Types.h"

#include <string>

namespace tv {

class GameObject;

class StrikeCamera {
public:
    // CameraFollow on the object tagged "MainCamera".
    static void FollowCam(GameObject* tr);
    static void StopFollowCam();
    // The follow goal's horizontal offset back to 0 (a heavy rocket strike is watched head-on).
    static void ZeroFollowOffset();
    // On the GameManager.
    static void CameraResize(float size, float offset);
    static void CameraReset();

    struct Record {
        int follows = 0;
        int stops = 0;
        int resets = 0;
        int offsetZeroes = 0;
        std::string lastFollowed;  // name of the last object followed
        Vec2 lastResize{0, 0};     // size and offset of the last resize
        int resizes = 0;
    };
    static Record& record();
};

}  // namespace tv
