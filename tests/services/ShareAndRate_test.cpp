// Sharing, rating and the two pages, headless: what reaches the clipboard and which addresses
// are opened (recorded, never opened).
#include "services/ShareAndRate.h"

#include "platform/assets/Assets.h"
#include "platform/device/Device.h"
#include "platform/store/SettingsStore.h"
#include "services/ServiceAddresses.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

// Runs sharing, rating and page opening against a headless device, whose recorded calls the tests
// read back.
class ShareAndRateTest : public ::testing::Test {
protected:
    void SetUp() override {
        SettingsStore::openInMemory();
        // Headless mode has to be on before anything is clicked, because only then are clipboard
        // writes and opened addresses recorded instead of carried out.
        Device::setHeadless(true);
        Device::clearRecorded();
        notice = &world.CreateGameObject("Copied");
        // Starts hidden, so that a visible notice later can only be the result of sharing.
        notice->SetActive(false);
        GameObject& go = world.CreateGameObject("ShareAndRate");
        share = &go.AddComponent<ShareAndRate>();
        share->sharedNotice = notice;
        // One frame passes before the test body, which already expects share->body to hold the
        // store address.
        world.step(1.0f / 60.0f);
    }
    // The record is static and outlives the fixture, so it is emptied for whatever test runs next.
    void TearDown() override { Device::clearRecorded(); }

    // The world owns both objects below; the pointers are valid only as long as it lives.
    World world;
    GameObject* notice = nullptr;
    ShareAndRate* share = nullptr;
};

// Follows one share frame by frame: the click records nothing, the next step writes the clipboard,
// the notice is checked after one more step, and 180 frames later it must be hidden again.
TEST_F(ShareAndRateTest, SharingPutsSubjectAndStorePageOnTheClipboardAtTheEndOfTheFrame) {
    EXPECT_EQ(share->body, ServiceAddresses::current().storeWeb);
    share->OnAndroidTextSharingClick();
    EXPECT_TRUE(Device::recorded().empty()) << "waits for the end of the frame";
    world.step(1.0f / 60.0f);
    ASSERT_EQ(Device::recorded().size(), 1u);
    EXPECT_EQ(Device::recorded()[0].what, "clipboard");
    // Pins the exact layout: subject, line break, address.
    EXPECT_EQ(Device::recorded()[0].args[0],
              "Let's play Tarvek Front!\n" + ServiceAddresses::current().storeWeb);
    world.step(1.0f / 60.0f);
    EXPECT_TRUE(notice->activeSelf()) << "the player is told";
    test::stepFrames(world, 180);
    EXPECT_FALSE(notice->activeSelf());
}

TEST_F(ShareAndRateTest, AScoreIsSharedWithItsOwnSubject) {
    share->ShareAndroidScore("1250");
    world.step(1.0f / 60.0f);
    ASSERT_EQ(Device::recorded().size(), 1u);
    // The layout is already pinned as literal text by the test above, so sharedText can build the
    // expectation here and only the score's subject is in question.
    EXPECT_EQ(Device::recorded()[0].args[0],
              ShareAndRate::sharedText("My Score: 1250 - TarvekFront on Android", share->body));
}

TEST_F(ShareAndRateTest, RatingRemembersItAndOpensTheStoreAndThePagesOpenTheirs) {
    const auto& a = ServiceAddresses::current();
    share->RateUs();
    EXPECT_EQ(SettingsStore::GetInt("Rated"), 1);
    share->GoToUrl();
    share->PrivacyPolicy();
    // Must leave no trace: the step that follows would let a delayed clipboard write appear, and
    // the count of three covers only the opened pages.
    share->OniOSTextSharingClick();
    world.step(1.0f / 60.0f);
    const auto& calls = Device::recorded();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].what, "open");
    EXPECT_EQ(calls[0].args[0], a.storeRate);
    EXPECT_EQ(calls[1].args[0], a.makerPage);
    EXPECT_EQ(calls[2].args[0], a.privacyPolicy);
}

TEST(ShareAndRate, ThePrefabForTheMenusShowsItsNoticeWhenSharing) {
    SettingsStore::openInMemory();
    Device::setHeadless(true);
    Device::clearRecorded();
    World world;
    GameObject* prefab = Assets::LoadPrefabStrict("Prefabs/Other/ShareAndRate");
    ASSERT_NE(prefab, nullptr);
    GameObject& copy = world.Instantiate(*prefab);
    auto* share = copy.GetComponent<ShareAndRate>();
    ASSERT_NE(share, nullptr);
    GameObject* notice = share->sharedNotice.get();
    ASSERT_NE(notice, nullptr);
    // Instantiating must redirect the reference to the child of the copy; a pointer still leading
    // to the prefab would show a notice outside this world.
    EXPECT_EQ(notice->parent(), &copy) << "the copy's own notice";
    EXPECT_FALSE(notice->activeSelf());
    share->OnAndroidTextSharingClick();
    // Two frames, one for the clipboard write at the end of the frame and one for the notice to
    // appear.
    test::stepFrames(world, 2);
    EXPECT_TRUE(notice->activeSelf());
    EXPECT_EQ(Device::recorded().size(), 1u);
    Device::clearRecorded();
    Assets::reload();
}

// An accepted address would be recorded in headless mode, so the empty record confirms the refusal
// that the false return value reports.
TEST(Device, OnlyWebAddressesAreOpened) {
    Device::setHeadless(true);
    Device::clearRecorded();
    for (const char* url : {"file:///etc/passwd", "-e /bin/sh", "javascript:alert(1)", ""}) {
        EXPECT_FALSE(Device::openAddress(url)) << url;
    }
    EXPECT_TRUE(Device::recorded().empty());
}

}  // namespace
}  // namespace tv
