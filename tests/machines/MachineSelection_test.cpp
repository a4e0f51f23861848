// Transports, tanks and panzers take the player's orders, so each one can be selected: its prefab
// carries the hidden "selection" marker that a tap shows.
#include "machines/MachineTestWorld.h"

#include "battle/GameManager.h"
#include "platform/core/Log.h"

namespace tv::test {
namespace {

using MachineSelectionTest = MachineTest;

TEST_F(MachineSelectionTest, EveryGroundMachineIsSelectedByATapAndTakesTheOrders) {
    for (const char* kind : {"vehicle_type", "tank_type", "panzer_type"}) {
        for (int t = 1; t <= 5; ++t) {
            const std::string name = kind + std::to_string(t);
            SCOPED_TRACE(name);
            GameObject& m = machine(name, true, {float(t) * 8, 0});
            pin(m);
            GameObject* marker = m.find("selection");
            ASSERT_NE(marker, nullptr);
            EXPECT_FALSE(marker->activeSelf()) << "hidden until selected";
            frames(1);
            log::Capture cap;
            gm->SelectObject(&m);
            EXPECT_EQ(gm->SelectedObject.get(), &m);
            EXPECT_TRUE(marker->activeSelf());
            EXPECT_TRUE(cap.lines().empty()) << cap.lines().front().message;
            gm->StopOrder();
            EXPECT_TRUE(allMotorsAt(m, 0)) << "halted by the order";
            gm->MoveOrder();
            EXPECT_FALSE(allMotorsAt(m, 0)) << "driving again";
            gm->ClearSelection();
            EXPECT_FALSE(marker->activeSelf());
            Destroy(m);
            frames(1);
        }
    }
}

}  // namespace
}  // namespace tv::test
