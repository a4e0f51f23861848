#pragma once
// Keyframe animation: clips of local position, rotation, scale, sprite, colour, activation and
// named events on the object and its children, started by named triggers.
//
// A controller is an asset "<resource path>.anim.json":
//   {"default": "Idle",
//    "triggers": {"isRunning": "Run"},              // a trigger named like a clip needs no entry
//    "clips": [
//      {"name": "Idle", "loop": true, "length": 1, "tracks": [
//        {"path": "Body/ArmL", "rotation": [[0, 0], [0.5, 12], [1, 0]]},   // z degrees, or [x, y, z]
//        {"path": "", "position": [[0, [0, 0]], [1, [0.2, 0]]]},          // local, [x, y] or [x, y, z]
//        {"path": "Body", "scale": [[0, [1, 1]], [1, [1.1, 1]]]},
//        {"path": "Body", "sprite": [[0, "Sprites/a"], [0.5, "Sprites/b"]]},  // held until the next key
//        {"path": "Body", "color": [[0, "#FFFFFF"], [1, "#FFFFFF00"]]},       // the sprite renderer's
//        {"path": "Gun", "active": [[0, true], [0.6, false]]},                // held until the next key
//        {"path": "", "event": [[0.3, "LaunchBomb"]]}]},                     // a message to the object
//      {"name": "Die", "next": "Dead", "tracks": [...]}]}
// Numbers, vectors and colours are linear between keys. A clip's length defaults to its last key.
// A clip that does not loop holds its last frame, or goes on to "next".
#include "platform/core/Component.h"
#include "platform/core/Types.h"
#include "platform/render/Sprite.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace tv {

enum class AnimProperty { Position, Rotation, Scale, Sprite, Color, Active, Event };

struct AnimTrack {
    std::string path;  // from the animator's object; "" for the object itself
    AnimProperty property = AnimProperty::Position;
    std::vector<float> times;       // ascending
    std::vector<glm::vec4> values;  // position, rotation, scale, colour; active as 0 or 1
    bool fullRotation = false;      // rotation keys were [x, y, z] rather than z alone
    std::vector<SpriteRef> sprites;
    std::vector<std::string> events;
};

struct AnimClip {
    std::string name;
    float length = 0;
    bool loop = false;
    std::string next;
    std::vector<AnimTrack> tracks;
    // Every track but the events keys the same times (a pose keyed as a whole): the key and the
    // share of the way to the next are worked out once a frame for all of them.
    bool sharedTimes = false;
};

class AnimatorController {
public:
    std::string resourcePath;
    std::string defaultClip;
    std::vector<AnimClip> clips;
    std::unordered_map<std::string, std::string> triggers;

    const AnimClip* find(std::string_view clip) const;
    // The clip a trigger starts: its mapped clip, or the clip of the same name.
    const AnimClip* clipForTrigger(std::string_view trigger) const;

    // Loaded once per resource path; null if there is no such file. A malformed file throws
    // DataError naming the file and the JSON pointer.
    static std::shared_ptr<const AnimatorController> load(std::string_view resourcePath);
    static std::shared_ptr<const AnimatorController> parse(const nlohmann::json& j, const std::string& file);
    static void clearCache();
};
using AnimatorControllerRef = std::shared_ptr<const AnimatorController>;

template <>
struct FieldTraits<AnimatorControllerRef> {
    static void read(AnimatorControllerRef& v, const nlohmann::json& j, LoadContext& ctx);
};

class Animator : public Behaviour {
    TV_COMPONENT(Animator, Behaviour)

public:
    AnimatorControllerRef controller;
    float speed = 1;

    // Starts the clip the trigger names; an unknown trigger does nothing.
    void SetTrigger(const std::string& trigger);
    void ResetTrigger(const std::string&) {}
    void Play(const std::string& clip);
    // Plays the default clip again from its start.
    void Play();
    void Stop();

    bool isPlaying() const { return clip_ != nullptr && playing_; }
    // The clip shown now (still set after a once clip has finished); empty if none.
    std::string currentClip() const { return clip_ ? clip_->name : std::string(); }
    float clipTime() const { return time_; }

    // Advances the clip by `dt` seconds and applies it (the frame's update does this).
    void advance(float dt);

    void OnEnable() override;
    void Update() override;

private:
    void start(const AnimClip& clip);
    void apply();
    void fireEvents(float from, float to);
    // Per track of clip_: its object, the key the clip stood at, and the rotation it last set
    // (from which angles), so that a turn that did not change is not worked out again.
    struct TrackState {
        Ref<GameObject> target;
        uint32_t key = 0;
        bool turned = false;
        Vec3 degrees{0, 0, 0};
        Quat rotation{1, 0, 0, 0};
    };
    const AnimClip* clip_ = nullptr;
    AnimatorControllerRef holder_;  // keeps clip_ alive if the field is replaced
    std::vector<TrackState> tracks_;
    uint32_t sharedKey_ = 0;
    uint32_t starts_ = 0;  // clips started so far: tells a pass whether its clip was replaced under it  //
                           // the key the clip stood at, when its tracks share their times
    float time_ = 0;
    bool playing_ = false;
};

}  // namespace tv
