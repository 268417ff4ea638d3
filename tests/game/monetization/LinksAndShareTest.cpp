// Store links by the store the build targets and the platform, the rate-us button that may become a
// more-games button, and sharing: the share sheet on a phone, the clipboard and a notice on a desktop.
#include "GameFixture.h"

#include "game/framework/GameStatics.h"
#include "game/framework/SaveKeys.h"
#include "game/framework/StoreLinks.h"
#include "game/monetization/Share.h"
#include "game/monetization/links.h"
#include "game/monetization/rate_us_check.h"

#include "engine/core/Notices.h"
#include "engine/core/World.h"
#include "engine/services/RecordingDeviceServices.h"
#include "engine/services/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"

#include <fmt/format.h>

using namespace eng;

namespace {

// Follows store addresses from a scene's component into static strings, and from there to the
// button that opens them and the text that is shared. Each test points DeviceServices at a
// recorder, loads a small scene, and then reads from the recorder which links, shares or
// orientation requests came out. The addresses and notices are static and would outlive a test, so
// both are reset first. Tests that need no links component write StoreLinks directly.
class StoreLinksTest : public test::GameFixture {
protected:
    RecordingDeviceServices services;
    void SetUp() override {
        GameStatics::ResetAll();
        Notices::Reset();
        DeviceServices::SetCurrent(&services);
    }
    // The recorder is a member of the fixture, so the current pointer is cleared before the object
    // it points to goes away.
    void TearDown() override { DeviceServices::SetCurrent(nullptr); }
};

struct Store {
    const char *what;
    // Goes into the scene as plate_form. It decides between the two Android stores; the iPhone row
    // says "amazon" and still expects the App Store address.
    const char *plateForm;
    RuntimePlatform platform;
    const char *rate, *more;
};

class LinksByStore : public StoreLinksTest, public ::testing::WithParamInterface<Store> {};

TEST_P(LinksByStore, PublishTheAddressesOfTheStoreTheBuildIsFor) {
    // Set before the load, because the addresses are already published when LoadSceneJson returns:
    // the test reads them without a Step.
    services.platform = GetParam().platform;
    LoadSceneJson(fmt::format(R"({{"objects": [{{"name": "Links", "components": [{{"type": "links", "plate_form": "{}",
        "android_app_link": "https://play.test/app", "android_more_games": "https://play.test/dev",
        "amazon_app_link": "https://amazon.test/app", "amazon_more_games": "https://amazon.test/dev",
        "ios_rate_app": "id111", "ios_more_app": "id222"}}]}}]}})",
                              GetParam().plateForm));
    EXPECT_EQ(links::rate_us_link, GetParam().rate);
    EXPECT_EQ(links::more_games_link, GetParam().more);
    EXPECT_EQ(StoreLinks::rate_us_link, GetParam().rate) << "what the menus read";
}

INSTANTIATE_TEST_SUITE_P(Stores, LinksByStore,
                         ::testing::Values(Store{"GooglePlay", "android", RuntimePlatform::Android, "https://play.test/app", "https://play.test/dev"},
                                           Store{"Amazon", "amazon", RuntimePlatform::Android, "https://amazon.test/app", "https://amazon.test/dev"},
                                           Store{"IPhoneWhateverTheStore", "amazon", RuntimePlatform::IPhone, "https://apps.apple.com/app/id111",
                                                 "https://apps.apple.com/app/id222"}),
                         [](const auto &inInfo) { return std::string(inInfo.param.what); });

TEST_F(StoreLinksTest, AddressesLeftOutOfTheSceneComeFromThePublisherSettings) {
    LoadSceneJson(R"({"objects": [{"name": "Links", "components": [{"type": "links"}]}]})");
    EXPECT_EQ(links::rate_us_link, Settings::GetString("links.android_app_link"));
    // Without this, the comparison above would also hold for two empty strings.
    EXPECT_FALSE(links::rate_us_link.empty());
    EXPECT_EQ(links::more_games_link, Settings::GetString("links.android_more_games"));
    EXPECT_EQ(links::privacy_link, Settings::GetString("links.privacy_link"));
    EXPECT_EQ(links::more_games_link1, Settings::GetString("links.more_games_link1"));
    for (const std::string *l : {&links::rate_us_link, &links::more_games_link, &links::privacy_link, &links::more_games_link1})
        EXPECT_TRUE(services.OpenURL(*l)) << *l << " passes the address policy";
}

struct Mode {
    // The saved prompt mode. Both 1 and -1 keep the rate-us button, so the test is for zero and
    // not for a positive value.
    int saved;
    const char *opens;
    const char *sprite;
    const char *label;
};

class RateUsButton : public StoreLinksTest, public ::testing::WithParamInterface<Mode> {};

TEST_P(RateUsButton, IsARateUsButtonUnlessThePromptModeIsZero) {
    // The mode and both links are in place before the load, so the component finds them whenever
    // it reads them.
    Prefs::SetInt(Keys::yes_no_rate_us, GetParam().saved);
    StoreLinks::rate_us_link = "https://play.test/app";
    StoreLinks::more_games_link = "https://play.test/dev";
    // The button starts with a handler that hides the button itself, and with the star and "RATE
    // US" already in place. Only the zero mode therefore has to change the icon and the label.
    LoadSceneJson(R"({"objects": [{"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
        {"id": 1, "name": "Rate", "components": [{"type": "RectTransform", "sizeDelta": [200, 80]}, {"type": "Image"},
            {"type": "Button", "onClick": [{"target": 1, "op": "SetActive", "arg": false}]},
            {"type": "rate_us_check", "icon": 2, "label": 3, "rate_us": "builtin:star", "more_Games": "builtin:plus"}],
         "children": [{"id": 2, "name": "Icon", "components": [{"type": "RectTransform"}, {"type": "Image", "sprite": "builtin:star"}]},
                      {"id": 3, "name": "Label", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "RATE US"}]}]}]}]})");
    Step(1);
    auto *button = Find("Rate")->GetComponent<Button>();
    // The count alone could still be the old handler; the tap below shows which one is left.
    ASSERT_EQ(button->onClick.calls.size(), 1u) << "the button's other handlers are gone";
    Tap("Rate");
    ASSERT_EQ(services.openedLinks.size(), 1u);
    EXPECT_EQ(services.openedLinks[0], GetParam().opens);
    // Find passes over inactive objects, so a hidden button would come back as null.
    EXPECT_NE(Find("Rate"), nullptr) << "the old handler (hide the button) did not run";
    EXPECT_EQ(Find("Icon")->GetComponent<Image>()->sprite.path, GetParam().sprite);
    EXPECT_EQ(Label("Label"), GetParam().label);
}

INSTANTIATE_TEST_SUITE_P(Modes, RateUsButton,
                         ::testing::Values(Mode{1, "https://play.test/app", "builtin:star", "RATE US"}, Mode{-1, "https://play.test/app", "builtin:star", "RATE US"},
                                           Mode{0, "https://play.test/dev", "builtin:plus", "MORE GAMES"}));

struct Platform {
    const char *what;
    RuntimePlatform platform;
    // What the recorder answers to a share request. On the desktop it picks the notice: copied to
    // the clipboard, or sharing not available.
    ShareOutcome answer;
    int shares;
    const char *notice;  // the start of the notice, or null for none
};

class Sharing : public StoreLinksTest, public ::testing::WithParamInterface<Platform> {};

TEST_P(Sharing, SendsTheRecommendationWhereThePlatformCanTakeIt) {
    services.platform = GetParam().platform;
    services.shareOutcome = GetParam().answer;
    // The recommendation ends with this address, so the expected text is the fixed sentence
    // followed by the link.
    StoreLinks::rate_us_link = "https://play.test/app";
    LoadSceneJson(R"({"objects": [{"name": "Share", "components": [{"type": "Share"}]}]})");
    Step(1);
    FindObjectOfType<Share>()->share_game();
    // An assertion that stops the test, because shares[0] is read below whenever a share is
    // expected.
    ASSERT_EQ((int)services.shares.size(), GetParam().shares);
    if (GetParam().shares) {
        EXPECT_EQ(services.shares[0].handline, Settings::Publisher().productName);
        EXPECT_EQ(services.shares[0].subject, "Real awesome game");
        EXPECT_EQ(services.shares[0].text, "Try this game as a challenge https://play.test/app");
    }
    const Notice *n = Notices::Find(Share::kNoticeKey);
    if (GetParam().notice) {
        ASSERT_NE(n, nullptr) << "the player is told where the text went";
        // rfind with a start position of 0 can match only at the beginning, so this is a "starts
        // with" check and the rest of the notice may vary.
        EXPECT_EQ(n->text.rfind(GetParam().notice, 0), 0u) << n->text;
    } else {
        EXPECT_EQ(n, nullptr);
    }
}

// In the iPhone row the answer is never used: no request is made, so there is neither a share nor
// a notice.
INSTANTIATE_TEST_SUITE_P(
    Platforms, Sharing,
    ::testing::Values(Platform{"AndroidShareSheet", RuntimePlatform::Android, ShareOutcome::SheetShown, 1, nullptr},
                      Platform{"DesktopClipboard", RuntimePlatform::Desktop, ShareOutcome::CopiedToClipboard, 1, "Share text copied to the clipboard"},
                      Platform{"DesktopWithoutClipboard", RuntimePlatform::Desktop, ShareOutcome::Failed, 1, "Sharing is not available"},
                      Platform{"IPhoneSharesNothing", RuntimePlatform::IPhone, ShareOutcome::SheetShown, 0, nullptr}),
    [](const auto &inInfo) { return std::string(inInfo.param.what); });

// With no address published, the text keeps its trailing space and nothing follows it.
TEST_F(StoreLinksTest, TheRecommendationEndsWithTheSentenceAloneBeforeAnyLinksRan) {
    EXPECT_EQ(Share::RecommendationText(), "Try this game as a challenge ");
}

TEST_F(StoreLinksTest, SharingFromPortraitTurnsTheScreenFirst) {
    services.platform = RuntimePlatform::Android;
    LoadSceneJson(R"({"objects": [{"name": "Share", "components": [{"type": "Share"}]}]})");
    // The call only begins the work. The share is absent right after it and present one Step
    // later, together with the portrait request.
    FindObjectOfType<Share>()->go_to_portrait();
    EXPECT_TRUE(services.shares.empty()) << "one frame first";
    Step(1);
    ASSERT_EQ(services.orientationRequests.size(), 1u);
    EXPECT_EQ(services.orientationRequests[0], ScreenOrientation::Portrait);
    EXPECT_EQ(services.shares.size(), 1u);
}

} // namespace
