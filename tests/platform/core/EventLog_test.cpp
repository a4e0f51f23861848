/*
 * Pins the exact JSON text of logged events, field order included, first in memory and then in a
 * file.
 */
#include "platform/core/EventLog.h"
#include "platform/core/World.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <fstream>

namespace tv {
namespace {

TEST(EventLog, OneRoundedJsonLinePerEventWithTheSubject) {
    World world;
    GameObject& unit = world.CreateGameObject("soldier_type1(Clone)");
    unit.setTag("left");
    unit.transform().setPosition({3.14159f, -2.00004f, 1});
    // Three frames of 1/60 s bring the time to 0.05, the t of each line below.
    test::stepFrames(world, 3);

    EventLog::openInMemory();
    EventLog::write("death", &unit, {{"killer", "right"}, {"damage", 40}});
    EventLog::write("end", nullptr, {{"result", "victory"}});
    const auto lines = EventLog::lines();
    ASSERT_EQ(lines.size(), 2u);
    // 3.14159 is rounded to 3.142 and -2.00004 to -2.0; the tag is written as side, and z is left
    // out. An event without a subject has none of these fields.
    const std::string death = R"j({"t":0.05,"event":"death","name":"soldier_type1(Clone)","side":"left",)j"
                              R"j("x":3.142,"y":-2.0,"killer":"right","damage":40})j";
    const std::string end = R"j({"t":0.05,"event":"end","result":"victory"})j";
    EXPECT_EQ(lines[0], death);
    EXPECT_EQ(lines[1], end);
    EventLog::close();
    // Closing also empties the lines, and a write to a closed log is dropped.
    EventLog::write("ignored", nullptr);
    EXPECT_TRUE(EventLog::lines().empty());

    test::TempDir dir;
    ASSERT_TRUE(EventLog::open(dir.path() / "events.jsonl"));
    EventLog::write("spawn", &unit);
    EventLog::close();
    std::ifstream in(dir.path() / "events.jsonl");
    std::string line;
    std::getline(in, line);
    const std::string spawn = R"j({"t":0.05,"event":"spawn","name":"soldier_type1(Clone)","side":"left",)j"
                              R"j("x":3.142,"y":-2.0})j";
    EXPECT_EQ(line, spawn);
}

}  // namespace
}  // namespace tv
