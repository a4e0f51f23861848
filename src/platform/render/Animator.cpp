/*
 * Loads animation clips from JSON and plays them on an object and its children. ClipParser turns
 * each track into key times with a matching list of values, sprites or events, and finished
 * controllers are shared through a cache guarded by a mutex. start() binds a clip's tracks to
 * objects, then Update() moves the time on, sends the events passed and has apply() write the
 * pose. Messages and switched objects can start another clip in the middle of this, so starts_ and
 * clip_ are compared after such calls. holder_ keeps the controller that owns the playing clip
 * alive.
 */
#include "platform/render/Animator.h"

#include "platform/assets/Assets.h"
#include "platform/core/AsciiCase.h"
#include "platform/core/GameObject.h"
#include "platform/core/JsonPointer.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/render/SpriteRenderer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>

namespace tv {
namespace {

using nlohmann::json;

// Colour keys read through the same reader as colour fields; they refer to no other objects.
class NoFileContext final : public LoadContext {
public:
    GameObject* findInFile(std::string_view) override { return nullptr; }
    GameObject* prefab(std::string_view) override { return nullptr; }
};

struct Property {
    const char* key;
    AnimProperty property;
};
// A track is recognised by which of these keys its object holds.
constexpr Property kProperties[] = {
    {"position", AnimProperty::Position}, {"rotation", AnimProperty::Rotation},
    {"scale", AnimProperty::Scale},       {"sprite", AnimProperty::Sprite},
    {"color", AnimProperty::Color},       {"active", AnimProperty::Active},
    {"event", AnimProperty::Event},
};

// Marks a position key written without z. No JSON number can be NaN, so it cannot be mistaken for
// a real depth; apply() puts the object's own z in its place.
constexpr float kKeepZ = std::numeric_limits<float>::quiet_NaN();

// Tells whether one search for the time can serve every sampled track of a clip. Event tracks are
// left out because they are never sampled. The times are compared bit by bit, and a mismatch costs
// no more than the shortcut.
bool sameTimes(const std::vector<AnimTrack>& tracks) {
    const std::vector<float>* first = nullptr;
    for (const AnimTrack& t : tracks) {
        if (t.property == AnimProperty::Event) continue;
        if (!first) {
            first = &t.times;
        } else if (t.times.size() != first->size() ||
                   std::memcmp(t.times.data(), first->data(), t.times.size() * sizeof(float)) != 0) {
            return false;
        }
    }
    return true;
}

class ClipParser {
public:
    explicit ClipParser(std::string file) : file_(std::move(file)) {}

    // Being noreturn lets number() end in a call to this without a return value.
    [[noreturn]] void fail(const std::string& pointer, const std::string& message) const {
        throw DataError(file_, pointer, message);
    }

    // The caller chooses what a missing z means: keep the object's depth for a position, 1 for a
    // scale, 0 for a rotation. The fourth component is unused.
    glm::vec4 vector(const json& j, const std::string& ptr, float defaultZ) const {
        if (!j.is_array() || (j.size() != 2 && j.size() != 3)) fail(ptr, "expected [x, y] or [x, y, z]");
        for (const auto& n : j) {
            if (!n.is_number()) fail(ptr, "expected numbers");
        }
        return {number(j[0], ptr + "/0"), number(j[1], ptr + "/1"),
                j.size() == 3 ? number(j[2], ptr + "/2") : defaultZ, 0};
    }

    float number(const json& j, const std::string& ptr) const {
        // readFloat does not know where in the file it is, so its error is thrown again with the
        // pointer added.
        try {
            return readFloat(j);
        } catch (const ValueError& e) {
            fail(ptr, e.what());
        }
    }

    // Each call appends exactly one entry to one of values, sprites or events. Entry k therefore
    // belongs to times[k], which sampling and event firing rely on.
    void key(AnimTrack& t, const json& value, const std::string& ptr) {
        switch (t.property) {
            case AnimProperty::Position:
                t.values.push_back(vector(value, ptr, kKeepZ));
                break;
            case AnimProperty::Scale:
                t.values.push_back(vector(value, ptr, 1));
                break;
            case AnimProperty::Rotation:
                if (value.is_number()) {
                    // A plain number is a turn about z: 45 is stored as (0, 0, 45).
                    t.values.push_back({0, 0, number(value, ptr), 0});
                } else {
                    t.values.push_back(vector(value, ptr, 0));
                    t.fullRotation = true;
                }
                break;
            case AnimProperty::Color: {
                Color c;
                try {
                    FieldTraits<Color>::read(c, value, ctx_);
                } catch (const ValueError& e) {
                    fail(ptr, e.what());
                }
                t.values.push_back({c.r, c.g, c.b, c.a});
                break;
            }
            case AnimProperty::Active:
                if (!value.is_boolean()) fail(ptr, "expected true or false");
                t.values.push_back({value.get<bool>() ? 1.0f : 0.0f, 0, 0, 0});
                break;
            case AnimProperty::Sprite: {
                if (!value.is_string()) fail(ptr, "expected a sprite's resource path");
                SpriteRef s = Sprites::load(value.get<std::string>());
                // A missing sprite fails the whole file at load time, so playback need not check
                // for it.
                if (!s) fail(ptr, "no sprite at '" + value.get<std::string>() + "'");
                t.sprites.push_back(std::move(s));
                break;
            }
            case AnimProperty::Event:
                if (!value.is_string() || value.get<std::string>().empty())
                    fail(ptr, "expected an operation's name");
                t.events.push_back(value.get<std::string>());
                break;
        }
    }

    // The track that comes back has at least one key and times that never fall. keyIndex() depends
    // on both: it reads times[0] unasked and searches by halving. Without a path the track belongs
    // to the animator's own object.
    AnimTrack track(const json& j, const std::string& ptr) {
        if (!j.is_object()) fail(ptr, "expected a track object");
        AnimTrack t;
        const json* keys = nullptr;
        std::string keysPtr;
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (it.key() == "path") {
                if (!it->is_string()) fail(ptr + "/path", "expected a child path");
                t.path = it->get<std::string>();
                continue;
            }
            const auto p = std::find_if(std::begin(kProperties), std::end(kProperties),
                                        [&](const Property& q) { return it.key() == q.key; });
            if (p == std::end(kProperties))
                fail(ptr + "/" + jsonPointerToken(it.key()), "unknown key '" + it.key() + "'");
            if (keys) fail(ptr + "/" + jsonPointerToken(it.key()), "a track animates one property");
            t.property = p->property;
            // Only noted here; the keys are read after the loop, once it is certain that the track
            // has a single property.
            keys = &*it;
            keysPtr = ptr + "/" + jsonPointerToken(it.key());
        }
        if (!keys) fail(ptr, "a track needs one of position, rotation, scale, sprite, color, active, event");
        if (!keys->is_array() || keys->empty()) fail(keysPtr, "expected [[time, value], ...]");
        for (size_t i = 0; i < keys->size(); ++i) {
            const std::string kp = keysPtr + "/" + std::to_string(i);
            const json& k = (*keys)[i];
            if (!k.is_array() || k.size() != 2 || !k[0].is_number()) fail(kp, "expected [time, value]");
            const float time = number(k[0], kp + "/0");
            // Equal times are allowed and make a jump: with keys at 0, 1, 1 and 2, the value runs
            // towards the second key and takes the third at exactly 1.
            if (time < 0 || (!t.times.empty() && time < t.times.back()))
                fail(kp + "/0", "key times must ascend from 0");
            t.times.push_back(time);
            key(t, k[1], kp + "/1");
        }
        return t;
    }

    // A known key with a value of the wrong type falls through to the last branch and is refused
    // like an unknown one.
    AnimClip clip(const json& j, const std::string& ptr) {
        if (!j.is_object()) fail(ptr, "expected a clip object");
        AnimClip c;
        bool haveLength = false;
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string p = ptr + "/" + jsonPointerToken(it.key());
            if (it.key() == "name" && it->is_string()) {
                c.name = it->get<std::string>();
            } else if (it.key() == "loop" && it->is_boolean()) {
                c.loop = it->get<bool>();
            } else if (it.key() == "length" && it->is_number()) {
                c.length = number(*it, p);
                if (c.length < 0) fail(p, "a clip's length cannot be negative");
                haveLength = true;
            } else if (it.key() == "next" && it->is_string()) {
                c.next = it->get<std::string>();
            } else if (it.key() == "tracks" && it->is_array()) {
                for (size_t i = 0; i < it->size(); ++i)
                    c.tracks.push_back(track((*it)[i], p + "/" + std::to_string(i)));
            } else {
                fail(p, "unknown key or bad value");
            }
        }
        if (c.name.empty()) fail(ptr + "/name", "a clip needs a name");
        // Without a length the clip lasts until the latest key of its tracks: tracks ending at 0.5
        // and 1.2 give 1.2. A written length of 0 is kept, which is why a flag is used rather than
        // a test for 0.
        if (!haveLength) {
            for (const AnimTrack& t : c.tracks) c.length = std::max(c.length, t.times.back());
        }
        c.sharedTimes = sameTimes(c.tracks);
        return c;
    }

private:
    std::string file_;
    NoFileContext ctx_;
};

struct ControllerCache {
    std::mutex mutex;
    std::unordered_map<std::string, AnimatorControllerRef> byPath;
};
// Built on first use, which C++ makes safe when several threads get here at once.
ControllerCache& controllerCache() {
    static ControllerCache c;
    return c;
}

// The last key at or before t (the first key before it starts). Time mostly moves on by less
// than a key's span, so the key of the last frame, or the next one, is tried before a search.
size_t keyIndex(const std::vector<float>& times, float t, uint32_t& hint) {
    const size_t n = times.size();
    if (t < times[0]) return hint = 0;
    // With keys at 0, 0.5 and 1 and a hint of 0, a time of 0.6 fails on key 0 and is found on key
    // 1. A hint past the end skips the loop and goes to the search.
    for (size_t i = hint; i < n && i <= size_t(hint) + 1; ++i) {
        if (times[i] <= t && (i + 1 == n || t < times[i + 1])) return hint = uint32_t(i);
    }
    // upper_bound gives the first key later than t. As t is not before times[0], that is never the
    // first one, and subtracting 1 stays in range.
    const auto it = std::upper_bound(times.begin(), times.end(), t);
    return hint = uint32_t(it - times.begin() - 1);
}

// Where a time falls among a track's keys: on key `i` (held), or the share `f` of the way to
// the next.
struct KeyPlace {
    size_t i;
    float f;
    bool held;
};

KeyPlace placeOf(const std::vector<float>& times, float t, uint32_t& hint) {
    const size_t i = keyIndex(times, t, hint);
    // Held before the first key, exactly on a key, and from the last key on. This also keeps
    // times[i + 1] below within the list.
    if (i + 1 >= times.size() || t <= times[i]) return {i, 0, true};
    const float span = times[i + 1] - times[i];
    // With keys at 0.5 and 1, a time of 0.6 is 0.2 of the way.
    return {i, span > 0 ? (t - times[i]) / span : 1.0f, false};
}

// Blends each component on its own. Rotations are degrees at this point and do not take the short
// way round: halfway from 350 to 10 is 180.
glm::vec4 sample(const AnimTrack& track, const KeyPlace& k) {
    if (k.held) return track.values[k.i];
    const glm::vec4 a = track.values[k.i], b = track.values[k.i + 1];
    glm::vec4 out = a + (b - a) * k.f;
    // If either key leaves z out, the object keeps its own z for the whole stretch between them.
    if (std::isnan(a.z) || std::isnan(b.z)) out.z = kKeepZ;
    return out;
}

}  // namespace

// Of clips with the same name the first wins. The pointer leads into `clips`, so it is good only
// as long as the controller lives.
const AnimClip* AnimatorController::find(std::string_view clip) const {
    for (const AnimClip& c : clips) {
        if (c.name == clip) return &c;
    }
    return nullptr;
}

// An entry in `triggers` comes first; a trigger without one is taken as a clip's name.
const AnimClip* AnimatorController::clipForTrigger(std::string_view trigger) const {
    if (auto it = triggers.find(std::string(trigger)); it != triggers.end()) return find(it->second);
    return find(trigger);
}

namespace {

// Reads the clips first and checks names that refer to them afterwards, since a clip may name
// another that stands later in the file. "_comment" is accepted at this top level only.
std::shared_ptr<const AnimatorController> parseClips(const json& j, const std::string& file) {
    ClipParser p(file);
    if (!j.is_object()) p.fail("", "expected an object with clips");
    auto c = std::make_shared<AnimatorController>();
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string ptr = "/" + jsonPointerToken(it.key());
        if (it.key() == "default" && it->is_string()) {
            c->defaultClip = it->get<std::string>();
        } else if (it.key() == "clips" && it->is_array()) {
            for (size_t i = 0; i < it->size(); ++i)
                c->clips.push_back(p.clip((*it)[i], ptr + "/" + std::to_string(i)));
        } else if (it.key() == "triggers" && it->is_object()) {
            for (auto t = it->begin(); t != it->end(); ++t) {
                if (!t->is_string()) p.fail(ptr + "/" + jsonPointerToken(t.key()), "expected a clip's name");
                c->triggers[t.key()] = t->get<std::string>();
            }
        } else if (it.key() != "_comment") {
            p.fail(ptr, "unknown key or bad value");
        }
    }
    if (!c->defaultClip.empty() && !c->find(c->defaultClip))
        p.fail("/default", "no clip '" + c->defaultClip + "'");
    for (const auto& [trigger, clip] : c->triggers) {
        if (!c->find(clip)) p.fail("/triggers/" + jsonPointerToken(trigger), "no clip '" + clip + "'");
    }
    for (size_t i = 0; i < c->clips.size(); ++i) {
        const std::string& next = c->clips[i].next;
        if (!next.empty() && !c->find(next))
            p.fail("/clips/" + std::to_string(i) + "/next", "no clip '" + next + "'");
    }
    return c;
}

}  // namespace

// Errors of the JSON library itself carry no place in the document, so they are reported against
// the file with an empty pointer.
std::shared_ptr<const AnimatorController> AnimatorController::parse(const json& j, const std::string& file) {
    try {
        return parseClips(j, file);
    } catch (const json::exception& e) {
        throw DataError(file, "", std::string("unreadable value: ") + e.what());
    }
}

// The cache key is the path in lower case, so spellings that differ in case share one controller.
// A path that resolves to no file gives null and is not remembered, so the next call looks again.
std::shared_ptr<const AnimatorController> AnimatorController::load(std::string_view resourcePath) {
    ControllerCache& cache = controllerCache();
    const std::string key = asciiLower(resourcePath);
    {
        std::lock_guard lock(cache.mutex);
        if (auto it = cache.byPath.find(key); it != cache.byPath.end()) return it->second;
    }
    const auto file = Assets::resolve(resourcePath, {".anim.json"});
    if (!file) return nullptr;
    // Read and parsed without the lock, so that a slow file does not hold up other threads. Two
    // threads may both parse the same one; emplace then keeps the first, and both return that.
    auto parsed = parse(Assets::readJson(*file), file->string());
    // Writing through the const pointer is allowed because parseClips made the object non-const.
    // It has to happen before the cache shares it.
    std::const_pointer_cast<AnimatorController>(parsed)->resourcePath = std::string(resourcePath);
    std::lock_guard lock(cache.mutex);
    return cache.byPath.emplace(key, parsed).first->second;
}

void AnimatorController::clearCache() {
    ControllerCache& cache = controllerCache();
    std::lock_guard lock(cache.mutex);
    // Animators that hold a controller keep it through their own references; only later loads read
    // the file again.
    cache.byPath.clear();
}

void FieldTraits<AnimatorControllerRef>::read(AnimatorControllerRef& v, const json& j, LoadContext&) {
    if (j.is_null()) {
        v = nullptr;
        return;
    }
    if (!j.is_string()) throw ValueError("expected an animation's resource path");
    try {
        v = AnimatorController::load(j.get<std::string>());
    } catch (const DataError& e) {
        // Turned into a ValueError, the kind that the field readers here report.
        throw ValueError(e.what());
    }
    if (!v) throw ValueError("no animation at '" + j.get<std::string>() + "' (.anim.json)");
}

// A trigger that leads to no clip is ignored without a warning, unlike Play() with a name.
void Animator::SetTrigger(const std::string& trigger) {
    if (!controller) return;
    if (const AnimClip* c = controller->clipForTrigger(trigger)) start(*c);
}

void Animator::Play(const std::string& clip) {
    if (!controller) return;
    if (const AnimClip* c = controller->find(clip)) {
        start(*c);
    } else {
        log::warn("render", "'{}' has no animation clip '{}'", gameObject().name(), clip);
    }
}

// Takes the default clip, or the first in the list if none is found under that name.
void Animator::Play() {
    if (!controller) return;
    if (const AnimClip* c = controller->find(controller->defaultClip)) {
        start(*c);
    } else if (!controller->clips.empty()) {
        start(controller->clips.front());
    }
}

// The object stays in the pose it has; a later start begins again at 0.
void Animator::Stop() {
    playing_ = false;
}

void Animator::start(const AnimClip& clip) {
    // `controller` can be replaced and the cache cleared while the clip plays. Without this second
    // reference clip_ could be left pointing at freed memory.
    holder_ = controller;
    clip_ = &clip;
    time_ = 0;
    playing_ = true;
    tracks_.clear();
    sharedKey_ = 0;
    for (const AnimTrack& t : clip.tracks) {
        // Objects are looked up once, here. tracks_ runs parallel to clip.tracks, so a track whose
        // object is not found still gets its entry and is passed over later. A child added under
        // that path afterwards is picked up by the next start.
        tracks_.push_back({t.path.empty() ? &gameObject() : gameObject().find(t.path)});
    }
    const uint32_t run = ++starts_;
    apply();
    // apply() may have switched on an object that started another clip; this clip's events must
    // then stay silent. fireEvents leaves out its lower bound, so -1 is what lets keys at 0 fire.
    if (starts_ == run) fireEvents(-1, 0);
}

// Plays by itself only if a default clip is named, and from the beginning each time the component
// is enabled.
void Animator::OnEnable() {
    if (controller && !controller->defaultClip.empty()) Play();
}

void Animator::Update() {
    advance(Time::deltaTime());
}

void Animator::advance(float dt) {
    if (!clip_ || !playing_ || dt <= 0 || speed <= 0) return;
    const float length = clip_->length;
    float from = time_;
    time_ += dt * speed;
    if (clip_->loop) {
        // A loop of no length would never leave the while below, so it is held at its start.
        if (length <= 0) {
            time_ = 0;
            apply();
            return;
        }
        // With length 1, a step from 0.9 to 1.2 fires the keys after 0.9 up to 1, then goes round
        // and fires those from 0 to 0.2. The pose is written once, for 0.2.
        while (time_ >= length) {
            fireEvents(from, length);
            if (!playing_) return;  // an event started another clip
            time_ -= length;
            from = -1;  // keys at 0 fire again on the next round
        }
        fireEvents(from, time_);
        apply();
        return;
    }
    if (time_ >= length) {
        // Time past the end is dropped, not handed to the next clip. Event keys later than the
        // clip's length are never reached.
        time_ = length;
        const AnimClip* was = clip_;
        fireEvents(from, length);
        if (clip_ != was) return;
        // A count is compared because the same clip may be started again, which the clip pointer
        // would not show. Such a new run must not be stopped by the lines below.
        const uint32_t run = starts_;
        apply();
        if (starts_ != run) return;
        // Cleared before the next clip is looked for, since start() sets it again.
        playing_ = false;
        if (!clip_->next.empty()) {
            if (const AnimClip* n = controller ? controller->find(clip_->next) : nullptr) start(*n);
        }
        return;
    }
    fireEvents(from, time_);
    apply();
}

// Sends the events with from < time <= to, so steps that follow on from each other send a key
// once. Tracks are gone through one after another, so events of different tracks in one step are
// not sorted by time. A receiver may start another clip, which refills tracks_; both loops
// therefore test clip_ before going on.
void Animator::fireEvents(float from, float to) {
    const AnimClip* clip = clip_;
    for (size_t i = 0; i < clip->tracks.size() && clip_ == clip; ++i) {
        const AnimTrack& t = clip->tracks[i];
        if (t.property != AnimProperty::Event) continue;
        GameObject* target = tracks_[i].target.get();
        if (!target) continue;
        for (size_t k = 0; k < t.times.size() && clip_ == clip; ++k) {
            if (t.times[k] > from && t.times[k] <= to) target->SendMessage(t.events[k]);
        }
    }
}

namespace {

// Compares bits, not values, so 0 and -0 count as different and the same NaN counts as equal.
bool sameBits(Vec3 a, Vec3 b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool sameBits(Quat a, Quat b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

// A value the object already has is not set again: the transform keeps its change stamp, so
// nothing that watches it has to look again.
void Animator::apply() {
    const uint32_t run = starts_;
    const std::vector<AnimTrack>& tracks = clip_->tracks;
    KeyPlace shared{0, 0, true};
    // One search does for all tracks here, with its own hint in sharedKey_; otherwise each track
    // searches with the hint in its state.
    if (clip_->sharedTimes) {
        for (const AnimTrack& t : tracks) {
            if (t.property == AnimProperty::Event) continue;
            shared = placeOf(t.times, time_, sharedKey_);
            break;
        }
    }
    // The parts' transforms lie all over the heap and each read of one waits for memory: ask
    // for all of them before the first is needed, so that the waits overlap.
    for (const TrackState& state : tracks_) {
        if (const GameObject* go = state.target.get()) {
            const char* at = reinterpret_cast<const char*>(&go->transform());
            __builtin_prefetch(at);
            // The last byte as well, as a transform may reach over more than one cache line. A
            // prefetch is a hint and changes no result.
            __builtin_prefetch(at + sizeof(Transform) - 1);
        }
    }
    for (size_t i = 0; i < tracks.size(); ++i) {
        const AnimTrack& t = tracks[i];
        if (t.property == AnimProperty::Event) continue;
        TrackState& state = tracks_[i];
        GameObject* go = state.target.get();
        if (!go) continue;
        const KeyPlace k = clip_->sharedTimes ? shared : placeOf(t.times, time_, state.key);
        Transform& tr = go->transform();
        switch (t.property) {
            case AnimProperty::Position: {
                const glm::vec4 v = sample(t, k);
                const Vec3 now = tr.localPosition();
                const Vec3 p{v.x, v.y, std::isnan(v.z) ? now.z : v.z};
                if (!sameBits(p, now)) tr.setLocalPosition(p);
                break;
            }
            case AnimProperty::Rotation: {
                const glm::vec4 v = sample(t, k);
                const Vec3 degrees{v.x, v.y, v.z};
                // Skips the conversion from degrees when nothing has changed. The transform's
                // rotation is compared too, so a turn made by other code since the last frame is
                // noticed and overwritten.
                if (state.turned && sameBits(degrees, state.degrees) &&
                    sameBits(tr.localRotation(), state.rotation))
                    break;
                tr.setLocalEulerAngles(degrees);
                state.turned = true;
                state.degrees = degrees;
                // Read back from the transform so that the next comparison is with the very bits
                // it holds.
                state.rotation = tr.localRotation();
                break;
            }
            case AnimProperty::Scale: {
                const Vec3 s(sample(t, k));
                if (!sameBits(s, tr.localScale())) tr.setLocalScale(s);
                break;
            }
            case AnimProperty::Color:
                if (auto* sr = go->GetComponent<SpriteRenderer>()) {
                    const glm::vec4 v = sample(t, k);
                    sr->color = {v.r, v.g, v.b, v.a};
                }
                break;
            case AnimProperty::Sprite:
                // Sprites cannot be blended: the share of the way is ignored, and the picture
                // changes when the next key is reached.
                if (auto* sr = go->GetComponent<SpriteRenderer>()) sr->sprite = t.sprites[k.i];
                break;
            case AnimProperty::Active: {
                // Stored as 1 or 0 and stepped from key to key like a sprite.
                const bool on = t.values[k.i].x > 0.5f;
                if (go->activeSelf() == on) break;
                go->SetActive(on);
                // What was switched on or off may have started another clip; the rest of these
                // tracks are no longer the animator's.
                if (starts_ != run) return;
                break;
            }
            case AnimProperty::Event:
                break;
        }
    }
}

TV_REFLECT(Animator) {
    r.field("controller", &Animator::controller);
    r.field("speed", &Animator::speed);
    r.op("SetTrigger", &Animator::SetTrigger);
    // Play is overloaded, so the cast picks the one that takes a clip's name.
    r.op("Play", static_cast<void (Animator::*)(const std::string&)>(&Animator::Play));
    r.op("Stop", &Animator::Stop);
}

}  // namespace tv
