/*
 * Emits, moves and draws 2D sprite particles. Play resets the cycle, and Update then steps
 * Simulate, which ages the living particles before it emits new ones from the bursts and the
 * steady rate. Particles keep their age and starting values; size and colour over life are looked
 * up when drawing or measuring, not stored. Positions are in world units or relative to the
 * object, depending on simulationSpace, and emitOne, render and bounds must agree on which.
 */
#include "platform/render/ParticleSystem.h"

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/render/SpriteRenderer.h"

#include <SDL.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace tv {
namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;

Color mul(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}
Color lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace

// Equal bounds return the value directly, so a fixed setting takes no number from Random.
float MinMax::pick() const {
    return min == max ? min : Random::Range(min, max);
}

void FieldTraits<MinMax>::read(MinMax& v, const nlohmann::json& j, LoadContext&) {
    if (j.is_number()) {
        v = MinMax(j.get<float>());
    } else if (j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number()) {
        v = MinMax(j[0].get<float>(), j[1].get<float>());
    } else {
        throw ValueError("expected a number or [min, max]");
    }
}

void FieldTraits<ParticleBurst>::read(ParticleBurst& v, const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_object()) throw ValueError("expected {\"time\": seconds, \"count\": particles}");
    // Reset first, so a key left out gets its default and not what v held before.
    v = ParticleBurst{};
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() == "time") {
            FieldTraits<float>::read(v.time, *it, ctx);
        } else if (it.key() == "count") {
            FieldTraits<int>::read(v.count, *it, ctx);
            if (v.count < 0) throw ValueError("a burst's count cannot be negative");
        } else {
            // A misspelt key is an error here, since otherwise the burst would quietly keep the
            // default.
            throw ValueError("unknown key '" + it.key() + "' of a burst");
        }
    }
}

void FieldTraits<ColorKey>::read(ColorKey& v, const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number()) throw ValueError("expected [time, colour]");
    v.time = j[0].get<float>();
    FieldTraits<Color>::read(v.color, j[1], ctx);
}

void FieldTraits<SimulationSpace>::read(SimulationSpace& v, const nlohmann::json& j, LoadContext&) {
    const std::string s = j.is_string() ? j.get<std::string>() : "";
    if (s == "World") {
        v = SimulationSpace::World;
    } else if (s == "Local") {
        v = SimulationSpace::Local;
    } else {
        throw ValueError("expected \"World\" or \"Local\"");
    }
}

// The disc is drawn on the first call and shared by later ones.
SpriteRef defaultParticleSprite() {
    static const SpriteRef disc = [] {
        constexpr int n = 32;
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, n, n, 32, SDL_PIXELFORMAT_RGBA32);
        auto* px = static_cast<Uint32*>(s->pixels);
        for (int y = 0; y < n; ++y) {
            for (int x = 0; x < n; ++x) {
                const float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
                const float d = std::sqrt(dx * dx + dy * dy);
                // d is 0 at the centre and 1 at the rim. Alpha is full out to d = 0.6, then falls
                // evenly to 0 at the rim: d = 0.8 gives 0.5, stored as 127. Corners beyond the rim
                // clamp to 0.
                const float a = std::clamp((1 - d) * 2.5f, 0.0f, 1.0f);
                // The pitch is in bytes and px steps in 4-byte pixels, hence the division; a row
                // may be padded beyond n pixels.
                px[y * (s->pitch / 4) + x] = SDL_MapRGBA(s->format, 255, 255, 255, Uint8(a * 255));
            }
        }
        SpriteRef sprite =
            Sprite::fromPixels("ParticleDisc", PixelView{s->w, s->h, s->pitch, s->pixels}, float(n));
        SDL_FreeSurface(s);
        return sprite;
    }();
    return disc;
}

void ParticleSystem::Awake() {
    if (playOnAwake) Play();
}

// Restarts the cycle from 0 but keeps the particles already alive. The bursts must be in time
// order because Simulate walks them with a single index; the stable sort keeps bursts of equal
// time in their listed order.
void ParticleSystem::Play() {
    std::stable_sort(bursts.begin(), bursts.end(),
                     [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; });
    playing_ = true;
    emitting_ = true;
    cycleTime_ = 0;
    rateCarry_ = 0;
    nextBurst_ = 0;
}

// Only ends emission. Living particles play out, and Simulate clears playing_ once the last is
// gone.
void ParticleSystem::Stop() {
    emitting_ = false;
}

// Emission goes on if it was running, so new particles can appear at the next step.
void ParticleSystem::Clear() {
    particles_.clear();
}

// Particles over maxParticles are dropped, not queued for later. Emitting does not need Play:
// Simulate moves living particles whether or not the system is playing.
void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count && int(particles_.size()) < maxParticles; ++i) emitOne();
}

void ParticleSystem::emitOne() {
    Particle p;
    const float dirDeg = angle + (spread > 0 ? Random::Range(-spread * 0.5f, spread * 0.5f) : 0.0f);
    float dir = dirDeg * kDegToRad;
    Vec2 offset{0, 0};
    if (radius > 0) {
        const float a = Random::Range(0.0f, 360.0f) * kDegToRad;
        // The square root spreads points evenly over the disc; a plain random radius would crowd
        // the centre. With radius 2, a random 0.25 gives r = 1, the circle that holds a quarter of
        // the area.
        const float r = radius * std::sqrt(Random::value());
        offset = {std::cos(a) * r, std::sin(a) * r};
    }
    // In world space the object's position and z turn are taken once, at birth, so later movement
    // of the object leaves the particle behind. In local space they are applied when drawing.
    if (simulationSpace == SimulationSpace::World) {
        const Transform& t = transform();
        dir += t.eulerAngles().z * kDegToRad;
        const Vec3 pos = t.position();
        p.position = Vec2(pos.x, pos.y) + offset;
    } else {
        p.position = offset;
    }
    const float speed = startSpeed.pick();
    p.velocity = {std::cos(dir) * speed, std::sin(dir) * speed};
    // Kept above zero because the share of life lived is age / lifetime.
    p.lifetime = std::max(startLifetime.pick(), 1e-3f);
    p.size = startSize.pick();
    p.rotation = startRotation.pick();
    p.angularVelocity = angularVelocity.pick();
    p.color = startColor;
    particles_.push_back(p);
}

// Order matters: move, remove the dead, emit, then test whether the system has finished. A dt of 0
// still runs, and so fires bursts due at time 0.
void ParticleSystem::Simulate(float dt) {
    if (dt < 0) return;
    // Age and move what is alive first, so particles born this frame start where they were emitted.
    const float keep = std::max(0.0f, 1 - drag * dt);
    for (Particle& p : particles_) {
        p.age += dt;
        // Drag takes a share of the speed per step: drag 2 over 0.1 s keeps 0.8 of it. The floor
        // at 0 stops a long step from reversing the motion.
        p.velocity = (p.velocity + gravity * dt) * keep;
        p.position += p.velocity * dt;
        p.rotation += p.angularVelocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    if (emitting_) {
        const float before = cycleTime_;
        cycleTime_ += dt;
        while (nextBurst_ < bursts.size() && bursts[nextBurst_].time <= cycleTime_)
            Emit(bursts[nextBurst_++].count);
        // Only the part of the step inside the duration feeds the rate: with duration 1, a step
        // from 0.9 to 1.1 counts 0.1 s.
        const float active = std::min(cycleTime_, duration) - std::min(before, duration);
        // The fraction of a particle left over is carried, so low rates still emit at short steps.
        // At 25 per second and 0.1 s steps, 2.5 emits 2 and carries 0.5, and the next step reaches
        // 3.
        rateCarry_ += rateOverTime * std::max(active, 0.0f);
        const int n = int(rateCarry_);
        rateCarry_ -= float(n);
        Emit(n);
        if (cycleTime_ >= duration) {
            if (looping && duration > 0) {
                // Keeps the overshoot so that the loop's rhythm does not drift: 1.1 in a cycle of
                // 1 goes on from 0.1. The duration test above keeps fmod from dividing by zero.
                cycleTime_ = std::fmod(cycleTime_, duration);
                nextBurst_ = 0;
                // Bursts due in the part of the new cycle already passed go off now, not a step
                // late.
                while (nextBurst_ < bursts.size() && bursts[nextBurst_].time <= cycleTime_) {
                    Emit(bursts[nextBurst_++].count);
                }
            } else {
                emitting_ = false;
            }
        }
    }
    // Testing playing_ makes the end happen once per Play, so Destroy is not asked for again on
    // later steps. A looping system that was stopped ends here too, but its object stays.
    if (!emitting_ && particles_.empty() && playing_) {
        playing_ = false;
        if (destroyWhenDone && !looping) world().Destroy(&gameObject());
    }
}

void ParticleSystem::Update() {
    Simulate(Time::deltaTime());
}

// Linear between keys and held at the first and last value outside them; keys must be in ascending
// order. Keys (0, 1) and (1, 0) give 0.75 at life 0.25. Two keys at the same time make a jump,
// with the earlier one's value at that exact time.
float ParticleSystem::sizeAt(float life) const {
    if (sizeOverLifetime.empty()) return 1;
    if (life <= sizeOverLifetime.front().x) return sizeOverLifetime.front().y;
    for (size_t i = 1; i < sizeOverLifetime.size(); ++i) {
        const Vec2 a = sizeOverLifetime[i - 1], b = sizeOverLifetime[i];
        if (life <= b.x) return b.x > a.x ? a.y + (b.y - a.y) * (life - a.x) / (b.x - a.x) : b.y;
    }
    return sizeOverLifetime.back().y;
}

// Follows the same key rules as sizeAt. White when there are no keys, which leaves the particle's
// own colour unchanged in render's multiplication.
Color ParticleSystem::colorAt(float life) const {
    if (colorOverLifetime.empty()) return Color::white();
    if (life <= colorOverLifetime.front().time) return colorOverLifetime.front().color;
    for (size_t i = 1; i < colorOverLifetime.size(); ++i) {
        const ColorKey& a = colorOverLifetime[i - 1];
        const ColorKey& b = colorOverLifetime[i];
        if (life <= b.time)
            return b.time > a.time ? lerp(a.color, b.color, (life - a.time) / (b.time - a.time)) : b.color;
    }
    return colorOverLifetime.back().color;
}

void ParticleSystem::render(DrawContext& ctx) {
    if (particles_.empty()) return;
    const SpriteRef s = sprite ? sprite : defaultParticleSprite();
    // A particle's size measures the sprite's longer side: a 2 by 1 sprite at size 0.5 is scaled
    // by 0.25 both ways, keeping its shape.
    const float across = std::max(s->worldSize().x, s->worldSize().y);
    if (across <= 0) return;
    const bool local = simulationSpace == SimulationSpace::Local;
    const glm::mat4 toWorld = local ? transform().localToWorld() : glm::mat4(1);
    const float baseAngle = local ? transform().eulerAngles().z : 0.0f;
    for (const Particle& p : particles_) {
        const float life = p.age / p.lifetime;
        const float size = p.size * sizeAt(life);
        const Vec2 at = local ? Vec2(toWorld * glm::vec4(p.position, 0, 1)) : p.position;
        drawSprite(ctx, *s, at, Vec2(size / across), baseAngle + p.rotation, false, false,
                   mul(p.color, colorAt(life)));
    }
}

// Repeats render's choice of space and size, so a change to one belongs in both. With no particles
// it is an empty box at the object's position.
Bounds ParticleSystem::bounds() const {
    const Vec3 origin = transform().position();
    if (particles_.empty()) return Bounds{origin, {0, 0, 0}};
    const bool local = simulationSpace == SimulationSpace::Local;
    const glm::mat4 toWorld = local ? transform().localToWorld() : glm::mat4(1);
    // Inverted extremes, so the first particle sets both corners.
    Vec2 mn(1e30f), mx(-1e30f);
    for (const Particle& p : particles_) {
        const Vec2 at = local ? Vec2(toWorld * glm::vec4(p.position, 0, 1)) : p.position;
        const float r = p.size * sizeAt(p.age / p.lifetime) * 0.5f;
        mn = glm::min(mn, at - r);
        mx = glm::max(mx, at + r);
    }
    return Bounds{Vec3((mn + mx) * 0.5f, origin.z), Vec3(mx - mn, 0)};
}

// Only settings and the four operations are registered; running state such as the cycle time and
// the particles is left out.
TV_REFLECT(ParticleSystem) {
    r.field("duration", &ParticleSystem::duration);
    r.field("looping", &ParticleSystem::looping);
    r.field("playOnAwake", &ParticleSystem::playOnAwake);
    r.field("destroyWhenDone", &ParticleSystem::destroyWhenDone);
    r.field("startLifetime", &ParticleSystem::startLifetime);
    r.field("startSpeed", &ParticleSystem::startSpeed);
    r.field("startSize", &ParticleSystem::startSize);
    r.field("startRotation", &ParticleSystem::startRotation);
    r.field("angularVelocity", &ParticleSystem::angularVelocity);
    r.field("startColor", &ParticleSystem::startColor);
    r.field("angle", &ParticleSystem::angle);
    r.field("spread", &ParticleSystem::spread);
    r.field("radius", &ParticleSystem::radius);
    r.field("rateOverTime", &ParticleSystem::rateOverTime);
    r.field("bursts", &ParticleSystem::bursts);
    r.field("gravity", &ParticleSystem::gravity);
    r.field("drag", &ParticleSystem::drag);
    r.field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime);
    r.field("colorOverLifetime", &ParticleSystem::colorOverLifetime);
    r.field("simulationSpace", &ParticleSystem::simulationSpace);
    r.field("maxParticles", &ParticleSystem::maxParticles);
    r.field("sprite", &ParticleSystem::sprite);
    r.op("Play", &ParticleSystem::Play);
    r.op("Stop", &ParticleSystem::Stop);
    r.op("Clear", &ParticleSystem::Clear);
    r.op("Emit", &ParticleSystem::Emit);
}

}  // namespace tv
