/*
 * Triggers GameSettings::ShowRewardedAds in small scenes and checks what it leaves behind: the
 * granted item, the stored RewardType, the experience bar and the level-up sound. Tests assemble
 * the scene from tagged nodes, make the call, then read the probe, the settings store and the list
 * of played sounds. The manager is shared through the static RewardManager::instance, so one test
 * also covers which copy holds that place when several are created.
 */
#include "progression/ExpBarFixture.h"

#include "platform/core/Log.h"
#include "settings/GameSettings.h"

namespace tv {
namespace {

// Stands in for the troops menu: counts the claims it is granted.
class TroopsMenuProbe : public Behaviour {
    TV_COMPONENT(TroopsMenuProbe, Behaviour)

public:
    int granted = 0;
    void GetItem() { ++granted; }
};

}  // namespace

// Registers the method under its text name, so a caller that knows only "GetItem" and not this
// type can reach the probe.
TV_REFLECT(TroopsMenuProbe) {
    r.op("GetItem", &TroopsMenuProbe::GetItem);
}

namespace test {
namespace {

class RewardManagerTest : public ExpBarFixture {
protected:
    // Adds another RewardManager on every call; the test for later copies relies on this by
    // calling it twice.
    RewardManager& manager() {
        GameObject& go = node("RewardManager");
        go.setTag("AdsManager");
        return go.AddComponent<RewardManager>();
    }
    // GameSettings::PlaySound is silent without an object tagged MainAudio, so a test that counts
    // sounds needs this first.
    void music() {
        GameObject& go = node("MainAudio");
        go.setTag("MainAudio");
        go.AddComponent<AudioSource>();
    }
};

TEST_F(RewardManagerTest, InTheTroopsSceneOnlyAPendingItemClaimIsGranted) {
    struct Case {
        int rewardType;
        // Only type 1 with a menu grants: types 0 and 2 find the menu but leave the counter at 0,
        // and type 1 without a menu has nobody to claim from.
        bool menu;
        int granted;
    } cases[] = {{1, true, 1}, {0, true, 0}, {2, true, 0}, {1, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "RewardType " << c.rewardType << (c.menu ? " with" : " without") << " menu");
        // Exactly one level-up sound is expected per case, so nothing played in an earlier case
        // may still be counted.
        fresh();
        world().setActiveSceneName("TroopsScene");
        manager();
        music();
        TroopsMenuProbe* probe = nullptr;
        if (c.menu) {
            GameObject& go = node("TroopsMenu");
            go.setTag("TroopsMenuObject");
            probe = &go.AddComponent<TroopsMenuProbe>();
        }
        SettingsStore::SetInt("RewardType", c.rewardType);
        log::Capture logged;
        GameSettings::ShowRewardedAds();
        if (probe) {
            EXPECT_EQ(probe->granted, c.granted);
        }
        // Without the menu the key stays as it was; with it the claim is always settled.
        EXPECT_EQ(SettingsStore::GetInt("RewardType"), c.menu ? 0 : c.rewardType);
        EXPECT_EQ(played("Sounds/levelup"), 1) << "the reward sound plays whatever was granted";
        EXPECT_TRUE(logged.contains("Rewarded odul alindi"));
    }
}

TEST_F(RewardManagerTest, WithoutAManagerThereIsNoReward) {
    world().setActiveSceneName("TroopsScene");
    // The music player is present, so the missing sound below comes from the missing manager and
    // not from having nothing to play on.
    music();
    GameObject& go = node("TroopsMenu");
    go.setTag("TroopsMenuObject");
    TroopsMenuProbe& probe = go.AddComponent<TroopsMenuProbe>();
    SettingsStore::SetInt("RewardType", 1);
    GameSettings::ShowRewardedAds();
    EXPECT_EQ(probe.granted, 0);
    EXPECT_EQ(SettingsStore::GetInt("RewardType"), 1);
    EXPECT_EQ(played("Sounds/levelup"), 0);
}

TEST_F(RewardManagerTest, TheFirstManagerOutlivesSceneChangesAndLaterCopiesRemoveThemselves) {
    RewardManager& first = manager();
    ASSERT_EQ(RewardManager::instance.get(), &first);
    RewardManager& second = manager();
    // The second copy gets one frame to remove itself; the tag is counted only after that.
    stepFrames(world(), 1);
    EXPECT_EQ(RewardManager::instance.get(), &first);
    EXPECT_EQ(world().FindGameObjectsWithTag("AdsManager").size(), 1u);
    (void)second;
    EXPECT_TRUE(first.gameObject().persistent());
}

TEST_F(RewardManagerTest, OnTheResultPanelTheBarGetsTheDoubleRewardAndTheSoundPlays) {
    music();
    ExpBarScript& bar = build(1, 100, 500);
    GameSettings::ShowRewardedAds();
    settle();
    EXPECT_FALSE(bar.btnDoubleExp->activeSelf());
    // 600 is the 100 and the 500 given to build, added together.
    EXPECT_FLOAT_EQ(bar.existingExp, 600);
    EXPECT_EQ(played("Sounds/levelup"), 1);
    EXPECT_FALSE(bar.btnContinue->activeSelf()) << "continue waits for the claim";
}

}  // namespace
}  // namespace test
}  // namespace tv
