/*
 * Checks two separate things: messages sent by operation name to the components of a game object,
 * and the ranges and seeding of the random generator. The message test gives its components a list
 * in which each call leaves a string, so delivery, order and converted arguments can be compared
 * exactly. A log capture around the sends tells a message that simply finds no taker from one
 * refused for its argument.
 */
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace tv {
namespace {

class Receiver : public Behaviour {
    TV_COMPONENT(Receiver, Behaviour)

public:
    std::vector<std::string> got;
    void Die() { got.push_back("Die"); }
    void Damage(int hitVal) { got.push_back("Damage " + std::to_string(hitVal)); }
    void SetSpeed(float v) { got.push_back("SetSpeed " + std::to_string(v)); }
    void Name(const std::string& s) { got.push_back("Name " + s); }
};

TV_REFLECT(Receiver) {
    r.op("Die", &Receiver::Die);
    r.op("Damage", &Receiver::Damage);
    r.op("SetSpeed", &Receiver::SetSpeed);
    r.op("Name", &Receiver::Name);
}

class SecondReceiver : public Receiver {
    TV_COMPONENT(SecondReceiver, Receiver)
};

// Never added to an object here. Its reflection alone makes "Retreat" an operation that some type
// has, which is what the silent send below relies on.
class Bystander : public Behaviour {
    TV_COMPONENT(Bystander, Behaviour)

public:
    void Retreat(int) {}
};

TV_REFLECT(Bystander) {
    r.op("Retreat", &Bystander::Retreat);
}

// Registers nothing of its own; the operations are found through the base type, as the equal lists
// in the test show.
TV_REFLECT(SecondReceiver) {}

TEST(Messages, DeliveredByNameToEveryComponentThatHasTheOperation) {
    World world;
    GameObject& unit = world.CreateGameObject("soldier_type1(Clone)");
    auto& a = unit.AddComponent<Receiver>();
    auto& b = unit.AddComponent<SecondReceiver>();  // inherits the operations
    GameObject& bar = world.CreateGameObject("HealthBar(Clone)", &unit);
    auto& c = bar.AddComponent<Receiver>();

    log::Capture cap;
    unit.SendMessage("Die");
    unit.SendMessage("Damage", 40);
    unit.SendMessage("SetSpeed", 2);  // an int where a float is taken converts
    unit.SendMessage("Retreat", 3);   // a Bystander would take it; none is here
    EXPECT_EQ(a.got, (std::vector<std::string>{"Die", "Damage 40", "SetSpeed 2.000000"}));
    EXPECT_EQ(b.got, a.got);
    EXPECT_TRUE(c.got.empty()) << "SendMessage stays on its object";
    EXPECT_TRUE(cap.lines().empty()) << "a message nobody takes is silent";

    // A number does not convert to a string, so the two receivers on the unit each refuse the call
    // and each log a line, hence two. The child's receiver is not asked.
    unit.SendMessage("Name", 5);
    EXPECT_EQ(a.got.size(), 3u) << "an argument of the wrong kind is not passed";
    EXPECT_EQ(cap.lines().size(), 2u);

    // Unlike SendMessage, a broadcast goes down to the child object, so the health bar's list gets
    // its first entry here.
    unit.BroadcastMessage("Name", std::string("x"));
    EXPECT_EQ(c.got, std::vector<std::string>{"Name x"});

    bar.SetActive(false);
    bar.SendMessage("Die");
    EXPECT_EQ(c.got.size(), 1u) << "inactive objects take no messages";
}

TEST(Random, IntegerRangesIncludeBothBoundsAndSeedsRepeat) {
    Random::seed(42);
    std::map<int, int> seen;
    for (int i = 0; i < 4000; ++i) ++seen[Random::Range(1, 4)];
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen.begin()->first, 1);
    EXPECT_EQ(seen.rbegin()->first, 4);
    // 4000 draws over four values average 1000 each, so 800 leaves room for chance while still
    // catching a bound that is drawn too rarely.
    for (auto& [v, n] : seen) EXPECT_GT(n, 800) << v;

    EXPECT_EQ(Random::Range(7, 7), 7);
    std::set<int> reversed;
    // Bounds given the wrong way round still cover the whole range from 1 to 3.
    for (int i = 0; i < 200; ++i) reversed.insert(Random::Range(3, 1));
    EXPECT_EQ(reversed, (std::set<int>{1, 2, 3}));
    for (int i = 0; i < 1000; ++i) {
        const int n = Random::Range(1001, 9999);
        ASSERT_GE(n, 1001);
        ASSERT_LE(n, 9999);
        const float f = Random::Range(-2.5f, 2.5f);
        ASSERT_GE(f, -2.5f);
        ASSERT_LE(f, 2.5f);
    }

    Random::seed(7);
    std::vector<uint32_t> first;
    for (int i = 0; i < 10; ++i) first.push_back(Random::next());
    Random::seed(7);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(Random::next(), first[size_t(i)]);
}

}  // namespace
}  // namespace tv
