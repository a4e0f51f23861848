#pragma once
// A particle emitter: bursts at set times and a steady rate, each particle with a lifetime, a
// start speed within a cone, a size and colour that change over its life, gravity and drag.
// It runs on game time in the frame's update and draws every particle with one sprite (a soft
// white disc when it has none). Draws come from the engine's random generator, so a seed repeats
// an effect exactly.
//
// In data (all optional):
//   {"type": "ParticleSystem", "duration": 1, "looping": false, "startLifetime": [0.5, 1],
//    "startSpeed": [2, 4], "startSize": 0.3, "startColor": "#FFCC66", "angle": 90, "spread": 60,
//    "radius": 0.1, "rateOverTime": 0, "bursts": [{"time": 0, "count": 30}], "gravity": [0, -9.8],
//    "sizeOverLifetime": [[0, 1], [1, 0.2]], "colorOverLifetime": [[0, "#FFFFFF"], [1, "#FFFFFF00"]],
//    "simulationSpace": "World", "sprite": "Sprites/Effects/smoke_1", "sortingOrder": 10}
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"

#include <vector>

namespace tv {

// A number or a range [min, max] drawn uniformly.
struct MinMax {
    float min = 0;
    float max = 0;
    MinMax() = default;
    MinMax(float v) : min(v), max(v) {}
    MinMax(float a, float b) : min(a), max(b) {}
    float pick() const;
};

struct ParticleBurst {
    float time = 0;  // seconds into the cycle
    int count = 10;
};

struct ColorKey {
    float time = 0;  // 0..1 of a particle's life
    Color color = Color::white();
};

enum class SimulationSpace { Local, World };

template <>
struct FieldTraits<MinMax> {
    static void read(MinMax& v, const nlohmann::json& j, LoadContext& ctx);
};
template <>
struct FieldTraits<ParticleBurst> {
    static void read(ParticleBurst& v, const nlohmann::json& j, LoadContext& ctx);
};
template <>
struct FieldTraits<ColorKey> {
    static void read(ColorKey& v, const nlohmann::json& j, LoadContext& ctx);
};
template <>
struct FieldTraits<SimulationSpace> {
    static void read(SimulationSpace& v, const nlohmann::json& j, LoadContext& ctx);
};

class ParticleSystem : public Renderer {
    TV_COMPONENT(ParticleSystem, Renderer)

public:
    float duration = 1;  // of one cycle, seconds
    bool looping = false;
    bool playOnAwake = true;
    bool destroyWhenDone = false;  // remove the object once a non-looping run has no particles left
    MinMax startLifetime{1};
    MinMax startSpeed{2};
    MinMax startSize{0.2f};     // world units across
    MinMax startRotation{0};    // degrees
    MinMax angularVelocity{0};  // degrees per second
    Color startColor = Color::white();
    float angle = 90;        // direction of emission, degrees counter-clockwise from +x
    float spread = 0;        // full width of the cone of directions, degrees
    float radius = 0;        // particles start anywhere within this circle
    float rateOverTime = 0;  // particles per second while emitting
    std::vector<ParticleBurst> bursts;
    Vec2 gravity{0, 0};                       // world units per second²
    float drag = 0;                           // fraction of speed lost per second
    std::vector<Vec2> sizeOverLifetime;       // (life 0..1, factor) keys; empty: constant
    std::vector<ColorKey> colorOverLifetime;  // multiplies startColor; empty: constant
    SimulationSpace simulationSpace = SimulationSpace::World;
    int maxParticles = 1000;
    SpriteRef sprite;

    struct Particle {
        Vec2 position;  // world, or local to the object in local simulation
        Vec2 velocity;
        float age = 0;
        float lifetime = 1;
        float size = 1;
        float rotation = 0;
        float angularVelocity = 0;
        Color color;
    };

    void Play();
    // Stops emitting; live particles play out.
    void Stop();
    void StopEmitting() { Stop(); }
    void Clear();
    // Emits `count` particles now, playing or not.
    void Emit(int count);
    // Advances the system by `dt` seconds (the frame's update does this with its game time).
    void Simulate(float dt);

    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    // Emitting, or particles still alive.
    bool IsAlive() const { return emitting_ || !particles_.empty(); }
    int particleCount() const { return int(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    float time() const { return cycleTime_; }

    void Awake() override;
    void Update() override;
    void render(DrawContext& ctx) override;
    Bounds bounds() const override;

    // The size factor and colour at a fraction of life, from the keys (linear between them).
    float sizeAt(float life) const;
    Color colorAt(float life) const;

private:
    void emitOne();
    std::vector<Particle> particles_;
    bool playing_ = false;
    bool emitting_ = false;
    float cycleTime_ = 0;
    float rateCarry_ = 0;
    size_t nextBurst_ = 0;
};

// The built-in soft white disc particles use when they have no sprite.
SpriteRef defaultParticleSprite();

}  // namespace tv
