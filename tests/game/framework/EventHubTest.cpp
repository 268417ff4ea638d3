// The event hub: raising rules (nothing without subscribers, subscription order, snapshot at the
// raise, nested raises, dead subscribers skipped), no allocation per raise, and the base behaviour
// hearing every button release while enabled — including handlers that disable or destroy their own
// object in the middle of a raise.
#include "AllocationCounter.h"
#include "FrameworkFixture.h"

#include "game/framework/KestButton.h"
#include "game/framework/KestEvents.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace fwtest;

namespace {

// --- plain delegates (no engine needed) --------------------------------------------------------------

struct Log {
    // Entries stand in call order, which is what the tests compare.
    std::vector<std::string> calls;
};

struct Listener {
    std::string name;
    // Must be set before the first raise, because Hear uses it without a null check.
    Log *log = nullptr;
    std::function<void()> during;  // runs inside the handler, after logging
    void Hear(const Sender &s, const KestEventArgs &) {
        log->calls.push_back(name + "(" + Describe(s) + ")");
        if (during) during();
    }
    // Builds a new delegate on each call. Two made from the same listener compare equal, so a test
    // can unsubscribe without keeping the one it subscribed.
    KestDelegate Delegate() { return KestDelegate::Bind<&Listener::Hear>(this); }
};

// The same delegate subscribed twice is two entries: it runs twice per raise and needs two
// removals.
TEST(KestEvent, SubscribersRunInSubscriptionOrderAndDuplicatesCount) {
    KestEvent e("test");
    Log log;
    Listener a{"a", &log}, b{"b", &log};
    e.Subscribe(a.Delegate());
    e.Subscribe(b.Delegate());
    e.Subscribe(a.Delegate());
    e.Raise("x");
    EXPECT_EQ(log.calls, (std::vector<std::string>{"a(x)", "b(x)", "a(x)"}));

    // Removal takes off the most recent matching subscription.
    log.calls.clear();
    // The list is a, b, a; taking off the last a leaves a, b, where removing the first would have
    // left b, a.
    EXPECT_TRUE(e.Unsubscribe(a.Delegate()));
    e.Raise(Sender::Int(7));
    EXPECT_EQ(log.calls, (std::vector<std::string>{"a(#7)", "b(#7)"}));
    EXPECT_TRUE(e.Unsubscribe(a.Delegate()));
    // Both entries of a are gone by now, so the call reports false and b stays as the single
    // subscriber.
    EXPECT_FALSE(e.Unsubscribe(a.Delegate()));
    EXPECT_EQ(e.SubscriberCount(), 1u);
}

// Being polymorphic and holding data, this base pushes the Listener part of Derived away from the
// start of the object, so the two pointers differ.
struct Padding {
    virtual ~Padding() = default;
    int pad = 0;
};
struct Derived : Padding, Listener {};

// Delegates are compared by the address they are bound to. Without converting to the class that
// owns the method first, the same instance would give two different identities and the removal
// would miss.
TEST(KestEvent, ADelegateIsTheSameWhicheverClassOfTheInstanceNamesIt) {
    KestEvent e("test");
    Log log;
    Derived d;
    d.name = "d";
    d.log = &log;
    // Subscribed through the subclass (whose pointer differs from its Listener part), removed
    // through the base: both name the Listener part.
    e.Subscribe<&Listener::Hear>(&d);
    Listener *asBase = &d;
    // Confirms the premise: if both addresses were equal, the rest would pass without testing the
    // conversion.
    ASSERT_NE((void *)asBase, (void *)&d);
    EXPECT_TRUE(e.Unsubscribe<&Listener::Hear>(asBase));
    EXPECT_FALSE(e.HasSubscribers());
    e.Subscribe<&Listener::Hear>(asBase);
    e.Raise("x");
    EXPECT_EQ(log.calls, (std::vector<std::string>{"d(x)"}));
}

TEST(KestEvent, RaisingWithoutSubscribersCallsNothing) {
    KestEvent e("test");
    Log log;
    Listener a{"a", &log};
    e.Subscribe(a.Delegate());
    // Subscribes and removes first, so this covers a list that was emptied as well as one that was
    // never filled.
    e.Unsubscribe(a.Delegate());
    EXPECT_FALSE(e.HasSubscribers());
    e.Raise("x");
    EXPECT_TRUE(log.calls.empty());
}

// The live list goes from a, b, c to a, b, c, late, then a, b, late once a has run, then a, late
// once b has removed itself. The first raise still walks the original three.
TEST(KestEvent, HandlersWorkOnASnapshotTakenAtTheRaise) {
    KestEvent e("test");
    Log log;
    Listener a{"a", &log}, b{"b", &log}, c{"c", &log}, late{"late", &log};
    // a adds `late` and removes c (which has not run yet); b removes itself.
    a.during = [&] {
        // a runs in both raises; without this check the second would add late a second time.
        if (!e.IsSubscribed(late.Delegate())) e.Subscribe(late.Delegate());
        e.Unsubscribe(c.Delegate());
    };
    b.during = [&] { e.Unsubscribe(b.Delegate()); };
    e.Subscribe(a.Delegate());
    e.Subscribe(b.Delegate());
    e.Subscribe(c.Delegate());

    e.Raise("1");
    EXPECT_EQ(log.calls, (std::vector<std::string>{"a(1)", "b(1)", "c(1)"})) << "the snapshot decides who hears this raise";
    log.calls.clear();
    e.Raise("2");
    EXPECT_EQ(log.calls, (std::vector<std::string>{"a(2)", "late(2)"})) << "the changes hold from the next raise on";
}

// An inner raise must not disturb the position or the entries of the outer one still under way,
// even when the same event is raised again from inside itself.
TEST(KestEvent, NestedRaisesKeepEachSnapshot) {
    KestEvent outer("outer"), inner("inner");
    Log log;
    Listener o1{"o1", &log}, o2{"o2", &log}, i1{"i1", &log}, i2{"i2", &log};
    int depth = 0;
    // o1 raises inner, whose first handler raises outer once more; every list is used by index.
    o1.during = [&] {
        // The counter rises before inner is raised, so i1 sees 1 and raises outer again. That
        // second pass finds 1 here, raises nothing and ends the recursion.
        if (depth++ == 0) inner.Raise("in");
    };
    i1.during = [&] {
        if (depth == 1) outer.Raise("again");
    };
    outer.Subscribe(o1.Delegate());
    outer.Subscribe(o2.Delegate());
    inner.Subscribe(i1.Delegate());
    inner.Subscribe(i2.Delegate());
    outer.Raise("out");
    // Depth first: the whole "again" raise finishes inside i1, then inner goes on with i2, and
    // only then does the first raise reach o2.
    EXPECT_EQ(log.calls, (std::vector<std::string>{"o1(out)", "i1(in)", "o1(again)", "o2(again)", "i2(in)", "o2(out)"}));
}

// Handlers that neither allocate nor log: only counters.
int sCalls = 0;
int sLastInt = 0;
size_t sLastTextSize = 0;
// Reads the sender both as a number and as text whatever its kind, so the cost of these accessors
// falls inside the measured block too.
void CountingHandler(const Sender &s, const KestEventArgs &) {
    ++sCalls;
    sLastInt = s.AsInt();
    sLastTextSize = s.Text().size();
}
// Raises a second event from inside a handler, so nested raises are part of the allocation count.
// The inner event must be set before the first call.
struct NestingHandler {
    KestEvent *inner = nullptr;
    void Hear(const Sender &, const KestEventArgs &) { inner->Raise(Sender::Int(3)); }
};

TEST(KestEvent, RaisingCostsNoHeapAllocation) {
    KestEvent e("test"), nested("nested");
    NestingHandler n{&nested};
    // Thirteen subscribers on the outer event and six on the nested one; all the subscribing
    // happens before counting starts, as it may allocate.
    for (int i = 0; i < 12; ++i) e.Subscribe(KestDelegate::Function<&CountingHandler>());
    e.Subscribe(KestDelegate::Bind<&NestingHandler::Hear>(&n));
    for (int i = 0; i < 6; ++i) nested.Subscribe(KestDelegate::Function<&CountingHandler>());
    // Its length matters: copying it into a std::string would need the heap and show up in the
    // count.
    const std::string owned = "a caller-owned name far longer than any small-string buffer";
    KestEvent empty("empty");

    sCalls = 0;
    {
        // Lives in its own block so that only the raises are measured, not the set-up above.
        eng::test::AllocationCounter counter;
        e.Raise("Click");
        e.Raise(owned);
        e.Raise(Sender::Int(42));
        e.Raise(Sender::Of(nullptr));
        e.Raise();
        empty.Raise(owned);
        EXPECT_EQ(counter.Count(), 0u);
    }
    // Each of the five raises on e reaches 12 handlers directly and 6 through the nested event, 90
    // in all. The empty event adds none.
    EXPECT_EQ(sCalls, 5 * (12 + 6));
}

// --- the hub's contract ------------------------------------------------------------------------------

TEST(KestEvents, EveryEventIsDeclaredInOrderUnderItsName) {
    // The spellings are part of the contract, odd ones included, since Recorder's listenTo finds
    // events by exact text.
    const std::vector<std::string> expected = {
        "OnGameStart", "OnGameEnd", "OnGamePause", "OnGameResume", "OnGameExit", "OnGameComplete", "KestActionCall",
        "KestTweenCall", "PlayMenuTween", "OnBackButtonPress", "OnPlayerRespawn", "OnPlayerDead", "OnPlayerHealthPickup",
        "OnPlayerCoinPickup", "OnPlayerShieldPickup", "OnPlayerMagnetPickup", "OnPlayerTimerPickup",
        "OnPlayerMultiplerPickup", "OnPlayerBoostPickup", "OnSwipeRight", "OnSwipeLeft", "OnSwipeUp", "OnSwipeDown",
        "AddScore", "AddCoins", "AddDistance", "AddMutiplier", "DecreaseHealth", "playSound", "MuteSound",
        "PlaySingleShotSound", "PlayLoopSound", "StopLoopSound", "OpenReview", "OpenMoreGames", "StartADs", "showAdd",
        "showVideo", "CheckIfVideoAvailable", "silentScoreSubmit", "displayLeaderBoard"};
    std::vector<std::string> actual;
    for (KestEvent *e : KestEvents::All()) actual.push_back(e->name());
    EXPECT_EQ(actual, expected);
    // The names alone would not show that an entry points at the right object, so the first, the
    // last and one in between are compared by address.
    EXPECT_EQ(KestEvents::All()[0], &KestEvents::OnGameStart);
    EXPECT_EQ(KestEvents::All()[40], &KestEvents::displayLeaderBoard);
    EXPECT_EQ(KestEvents::All()[30], &KestEvents::PlaySingleShotSound);
}

// --- Kest hearing buttons ------------------------------------------------------------------------------

class HubScene : public FrameworkFixture {
protected:
    void SetUp() override {
        // The Recorders that are enabled on active objects are A, B and B2, and they subscribe in
        // that order. The other two start off the list until something enables them.
        LoadUi(UiButton("Restart", 0, R"({"type": "KestButton"})") + "," + UiButton("Other", 1, R"({"type": "KestButton"})"),
               R"({"name": "HudA", "components": [{"type": "Recorder", "label": "A"}]},
                  {"name": "HudB", "components": [{"type": "Recorder", "label": "B"}, {"type": "Recorder", "label": "B2"}]},
                  {"name": "Sleeping", "components": [{"type": "Recorder", "label": "off", "enabled": false}]},
                  {"name": "Hidden", "active": false, "components": [{"type": "Recorder", "label": "hidden"}]})");
        Step(1);
    }
    // The index follows the order of the components in the scene, so 1 on HudB is B2. A wrong
    // index throws instead of returning a stray pointer.
    Recorder *Rec(const char *inObject, int inIndex = 0) {
        std::vector<Recorder *> list;
        ObjAny(inObject)->GetComponents(list);
        return list.at((size_t)inIndex);
    }
};

TEST_F(HubScene, EveryEnabledKestHearsEachReleaseWithTheButtonName) {
    Tap("Restart");
    Tap("Other");
    EXPECT_EQ(Heard(), (std::vector<std::string>{"A:button Restart", "B:button Restart", "B2:button Restart", "A:button Other",
                                                 "B:button Other", "B2:button Other"}));
}

// Only the release is logged, once for each of the three listening Recorders.
TEST_F(HubScene, APressAloneAnnouncesNothing) {
    PressButton("Restart");
    EXPECT_TRUE(Heard().empty());
    ReleaseButton("Restart");
    EXPECT_EQ(Heard().size(), 3u);
}

// The list goes from A, B, B2 to B alone, and then to B, A, off as the two are switched on. B2
// stays disabled to the end.
TEST_F(HubScene, DisabledOrInactiveKestsHearNothingAndReEnabledOnesHearAgain) {
    Rec("HudB", 1)->SetEnabled(false);
    Obj("HudA")->SetActive(false);
    Tap("Restart");
    EXPECT_EQ(Heard(), (std::vector<std::string>{"B:button Restart"}));
    // The log is shared and keeps growing, so it is emptied between taps to compare each one by
    // itself.
    Heard().clear();
    ObjAny("HudA")->SetActive(true);
    Rec("Sleeping")->SetEnabled(true);
    Tap("Restart");
    EXPECT_EQ(Heard(), (std::vector<std::string>{"B:button Restart", "A:button Restart", "off:button Restart"}))
        << "a re-enabled behaviour subscribes again, at the end of the list";
}

// Deactivating the object runs OnDisable inside the handler, which unsubscribes A while the raise
// is still walking its snapshot. The second tap shows the removal took effect.
TEST_F(HubScene, AHandlerThatDisablesItsOwnObjectMidRaiseLeavesTheRestOfTheRaiseIntact) {
    Rec("HudA")->hook = [](Recorder &r, const Sender &) { r.gameObject()->SetActive(false); };
    Tap("Restart");
    // B2 sits on another object; B and B2 are in the snapshot and still hear this release.
    EXPECT_EQ(Heard(), (std::vector<std::string>{"A:button Restart", "B:button Restart", "B2:button Restart"}));
    Heard().clear();
    Tap("Other");
    EXPECT_EQ(Heard(), (std::vector<std::string>{"B:button Other", "B2:button Other"}));
}

// Destroy only marks the object, which lives on until the end of the frame. So B and B2 both still
// hear the release, and HudB is gone once the tap is over.
TEST_F(HubScene, AHandlerThatDestroysItsOwnObjectMidRaiseIsGoneAfterTheFrame) {
    Rec("HudB")->hook = [](Recorder &r, const Sender &) { eng::Destroy(r.gameObject()); };
    Tap("Restart");
    EXPECT_EQ(Heard(), (std::vector<std::string>{"A:button Restart", "B:button Restart", "B2:button Restart"}));
    EXPECT_EQ(eng::Find("HudB"), nullptr);
    Heard().clear();
    Tap("Other");
    EXPECT_EQ(Heard(), (std::vector<std::string>{"A:button Other"}));
}

// Being in the snapshot is not enough: an entry whose target has been freed must be passed over,
// or the raise would call into dead memory. This differs from a mere unsubscribe, after which the
// entry still runs.
TEST_F(HubScene, ASubscriberFreedMidRaiseIsSkippedNotCalled) {
    // Immediate destruction frees B and B2 while the raise is out: their snapshot entries are dead.
    Rec("HudA")->hook = [](Recorder &, const Sender &) { eng::World::Get().DestroyImmediate(eng::Find("HudB")); };
    Tap("Restart");
    EXPECT_EQ(Heard(), (std::vector<std::string>{"A:button Restart"}));
    // Five before the tap: A, B, B2 and one for each button. Freeing HudB takes off two.
    EXPECT_EQ(KestButton::buttonUp.SubscriberCount(), 3u) << "A and the two buttons";
}

TEST_F(HubScene, LeavingTheSceneRemovesEverySubscription) {
    // Makes sure there is something to remove, as the zeros below would otherwise prove nothing.
    EXPECT_GT(KestButton::buttonUp.SubscriberCount(), 0u);
    LoadSceneJson(R"({"objects": []})", "Empty");
    EXPECT_EQ(KestButton::buttonUp.SubscriberCount(), 0u);
    EXPECT_EQ(KestButton::buttonDown.SubscriberCount(), 0u);
    for (KestEvent *e : KestEvents::All()) EXPECT_FALSE(e->HasSubscribers()) << e->name();
}

// --- Kest requests -------------------------------------------------------------------------------------

class KestRequests : public FrameworkFixture {
protected:
    // Speaker logs seven hub events under one label, while Menu is a plain Kest that the tests
    // call directly.
    void SetUp() override {
        LoadSceneJson(R"({"objects": [
          {"name": "Speaker", "components": [{"type": "Recorder", "label": "ear", "listenTo": ["PlaySingleShotSound", "PlayLoopSound",
             "StopLoopSound", "showAdd", "showVideo", "silentScoreSubmit", "displayLeaderBoard"]}]},
          {"name": "Menu", "components": [{"type": "Kest"}]}]})");
        menu = Obj("Menu")->GetComponent<Kest>();
    }
    // Not owned. It belongs to the scene loaded in SetUp and must not be used once another scene
    // has replaced that one.
    Kest *menu = nullptr;
};

// The log also shows the kind of sender: "Menu" without an @ is the object's name passed as text,
// "#1234" an integer, and "-" no sender at all.
TEST_F(KestRequests, SoundAdvertAndLeaderboardRequestsBecomeHubEvents) {
    menu->PlayerSingleShotSound("Click");
    menu->PlayLoopSpound("BG_Music");
    menu->StopLoopSpound("BG_Music");
    menu->showADD();
    menu->ShowVideoReWard();
    menu->SubmitScoreToLeaderBoard(1234);
    menu->ShowLeaderBoard();
    EXPECT_EQ(Heard(), (std::vector<std::string>{"ear:event Click", "ear:event BG_Music", "ear:event BG_Music", "ear:event Menu",
                                                 "ear:event Menu", "ear:event #1234", "ear:event -"}));
}

// The answer travels back through the sender: the asking Kest raises the event with itself as
// sender, the listener sets the flag on it, and the call returns that flag.
TEST_F(KestRequests, CheckAdAsksListenersOnlyWhenThereAreAny) {
    // Nobody answers: the last answer stands.
    menu->isVideoADDAvailable = true;
    EXPECT_TRUE(menu->CheckAd());
    // A listener that answers through the sender.
    struct Answer {
        bool value;
        void Hear(const Sender &s, const KestEventArgs &) {
            if (Kest *k = s.As<Kest>()) k->SetIsVideoAdAvailable(value);
        }
    } yes{true}, no{false};
    // The hub events are static and the delegate points at a local, so each subscription has to be
    // removed before the test returns.
    KestEvents::CheckIfVideoAvailable.Subscribe<&Answer::Hear>(&no);
    EXPECT_FALSE(menu->CheckAd());
    KestEvents::CheckIfVideoAvailable.Unsubscribe<&Answer::Hear>(&no);
    KestEvents::CheckIfVideoAvailable.Subscribe<&Answer::Hear>(&yes);
    // Preset to the opposite of the coming answer, so a true result can only come from the
    // listener.
    menu->isVideoADDAvailable = false;
    EXPECT_TRUE(menu->IsVideoAdAvailable());
    KestEvents::CheckIfVideoAvailable.Unsubscribe<&Answer::Hear>(&yes);
}

TEST_F(KestRequests, CachesItsTransformAndHasNoRigidBodyWithoutOne) {
    EXPECT_EQ(menu->thisTrans(), Obj("Menu")->transform());
    // Read after thisTrans() has run, so the cached handle is sure to be filled.
    EXPECT_EQ(menu->thisTrans_P.Get(), Obj("Menu")->transform());
    EXPECT_EQ(menu->rigidBody(), nullptr);
}

TEST_F(KestRequests, LoadSceneByNameAndNumberReplacesTheSceneInTheBackground) {
    engine().scenes().RegisterInline("Second", nlohmann::json::parse(R"({"objects": [{"name": "Arrived"}]})"));
    engine().scenes().RegisterInline("Third", nlohmann::json::parse(R"({"objects": [{"name": "ArrivedByNumber"}]})"));
    // Position in this list is the scene number, counted from 0, so LoadScene(2) below means
    // "Third".
    engine().scenes().SetBuildOrder({"TestScene", "Second", "Third"});
    menu->LoadScene(std::string_view("Second"));
    EXPECT_NE(eng::Find("Menu"), nullptr) << "a background load replaces the scene later, not now";
    // Gives the background load several frames to finish and swap the scenes.
    Step(5);
    EXPECT_NE(eng::Find("Arrived"), nullptr);
    EXPECT_EQ(eng::Find("Menu"), nullptr);
    // The old menu went away with its scene, so the load by number needs a new Kest in the current
    // one.
    eng::GameObject *holder = eng::GameObject::Create("Holder");
    Kest *k = holder->AddComponent<Kest>();
    k->LoadScene(2);
    Step(5);
    EXPECT_NE(eng::Find("ArrivedByNumber"), nullptr);
}

} // namespace
