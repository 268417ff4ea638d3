// The shop in the level, on the shipped scene: the chosen rider rides with the chosen weapon on his
// back; the item bar's buttons use what the store sold (a medic pack gives back a respawn, a power
// pack smashes the next obstacle instead of crashing the rider, a kick is a burst of speed), and say
// so; the item store opens from the pause card and leaves the level paused when it closes.
#include "RoundFixture.h"
#include "ShopFixture.h"

#include "game/framework/Kest.h"
#include "game/framework/SaveKeys.h"
#include "game/framework/game_data.h"
#include "game/front_end/store_item_controller.h"
#include "game/ride/bikeController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Graphic.h"

using namespace eng;

namespace {

// Combines the riding helpers of the round fixture with lookups on the item bar. Preferences are
// set before Open in these tests, so the level starts with the chosen stock.
class LevelItems : public RoundFixture {
public:
    store_item_controller *items() { return FindObjectOfType<store_item_controller>(true); }
    std::string Message() { return std::string(items()->Message()); }
    // Returns a readable placeholder if the badge or its text is missing, so a comparison fails
    // with a message and no null pointer is followed.
    std::string Count(const char *inButton) {
        GameObject *g = shoptest::FindPath(std::string("ItemBar/") + inButton + "/CountBadge/Count");
        auto *t = g ? g->GetComponent<eng::Text>() : nullptr;
        return t ? t->text : std::string("(not shown)");
    }
    /// Waits out a crash until the bike is riding again.
    bool StepUntilRiding(double inSeconds) {
        // Right after a fall canDetectFall may still be true, and the second loop would then
        // report riding at once. This one gives the crash up to 60 frames to register.
        for (int i = 0; i < 60 && bike()->canDetectFall; ++i) Step(1);
        for (int i = 0; i < int(inSeconds * 60); ++i) {
            if (bike()->playerState == PlayerStates::Alive && bike()->canDetectFall) return true;
            Step(1);
        }
        return false;
    }
};

TEST_F(LevelItems, TheChosenRiderRidesWithTheChosenWeaponOnHisBack) {
    Prefs::SetInt(Keys::character_sel_1, 2);
    Prefs::SetInt(Keys::weapon_sel_1, 3);
    Open(1);
    Step(2);
    GameObject *player = FindWithTag("Player");
    ASSERT_NE(player, nullptr);
    std::vector<MeshRenderer *> meshes;
    player->GetComponentsInChildren<MeshRenderer>(meshes, true);
    // Mesh paths start with kind and scheme, and rfind with position 0 tests just for that prefix.
    // The rider counts towards scheme 2, while the check for others looks at bikes 1 and 3.
    int scheme2 = 0, others = 0;
    for (MeshRenderer *m : meshes) {
        if (m->mesh.path.rfind("bike:2:", 0) == 0 || m->mesh.path.rfind("rider:2:", 0) == 0) ++scheme2;
        if (m->mesh.path.rfind("bike:1:", 0) == 0 || m->mesh.path.rfind("bike:3:", 0) == 0) ++others;
    }
    EXPECT_GT(scheme2, 10) << "rider 2 on his own bike";
    EXPECT_EQ(others, 0);
    // All six weapons have to exist under the torso and one be active, so the choice is made by
    // showing and hiding. The mesh list was collected with inactive objects included for this
    // reason.
    for (int n = 1; n <= 6; ++n) {
        GameObject *w = nullptr;
        for (MeshRenderer *m : meshes)
            if (m->gameObject()->name() == "Weapon_" + std::to_string(n) && m->gameObject()->transform()->parent()->gameObject()->name() == "torso")
                w = m->gameObject();
        ASSERT_NE(w, nullptr) << n;
        EXPECT_EQ(w->activeInHierarchy(), n == 3) << "only the chosen weapon shows: " << n;
    }
}

TEST_F(LevelItems, AMedicPackGivesBackARespawnAndIsKeptWhenThereIsNoneToGive) {
    Prefs::SetInt(Keys::Player_Medic, 2);
    Open(1);
    TapToPlay();
    EXPECT_EQ(Count("MedicButton"), "2");
    Tap("MedicButton");
    // The pack is refused without being spent, because there is no used respawn to give back.
    EXPECT_EQ(Prefs::GetInt(Keys::Player_Medic), 2) << "no respawn used yet: kept";
    EXPECT_EQ(Message(), "No respawn used yet: keep your medic pack");
    DropIntoThePit();
    ASSERT_TRUE(StepUntilRiding(6.0));
    Step(1);
    // Despite its name this counts respawns used: the fall takes it from 0 to 1, the label reads
    // "1 / 5", and the medic pack brings it back to 0.
    ASSERT_EQ(Kest::RetryCountLeft, 1);
    EXPECT_EQ(Label("RetryCountText"), "1 / 5");
    Tap("MedicButton");
    EXPECT_EQ(Kest::RetryCountLeft, 0);
    EXPECT_EQ(Prefs::GetInt(Keys::Player_Medic), 1);
    EXPECT_EQ(Message(), "+1 RESPAWN");
    EXPECT_EQ(Label("RetryCountText"), "0 / 5");
    EXPECT_EQ(Count("MedicButton"), "1");
    StepSeconds(2.5);
    EXPECT_EQ(Message(), "") << "the message goes after a moment";
}

TEST_F(LevelItems, APowerPackSmashesTheNextObstacleInsteadOfCrashingTheRider) {
    // The first round has no shield and must crash, which proves that the obstacle is a real one;
    // the second repeats the same layout with the shield up.
    for (int shielded = 0; shielded < 2; ++shielded) {
        Prefs::SetInt(Keys::Intant_Power_Kill, 1);
        Open(1);
        TapToPlay();
        // An obstacle across the track a few metres ahead.
        const Vec3 p = bike()->transform()->position();
        GameObject *block = GameObject::Create("TestBlock");
        block->SetTag("Obstacle");
        // Centred 6 ahead of the bike and 0.6 long, so the box spans about 5.7 to 6.3 from the
        // start; its 4.0 across the track leaves no way round.
        block->transform()->SetPosition({p.x + 6.0f, p.y + 0.8f, 0});
        auto *box = block->AddComponent<BoxCollider>();
        box->size = {0.6f, 1.6f, 4.0f};
        if (shielded) {
            Tap("PowerButton");
            // The pack is spent on the press and not on the impact, so the stock is already 0
            // while the shield still waits.
            EXPECT_EQ(bike()->obstacleShields, 1);
            EXPECT_EQ(Prefs::GetInt(Keys::Intant_Power_Kill), 0);
            EXPECT_EQ(Message(), "SHIELD UP: the next obstacle is smashed");
        }
        KeyDown("up");
        // Ends at 9 past the start, on a crash or after 180 frames, whichever comes first. The
        // shielded bike must then be beyond 7, clear of the far face at about 6.3.
        for (int i = 0; i < 180 && bike()->transform()->position().x < p.x + 9.0f && bike()->canDetectFall; ++i) Step(1);
        KeyUp("up");
        if (shielded) {
            EXPECT_TRUE(bike()->canDetectFall) << "no crash";
            EXPECT_GT(bike()->transform()->position().x, p.x + 7.0f) << "through where the obstacle stood";
            EXPECT_FALSE(block->activeSelf()) << "smashed out of the way";
            EXPECT_EQ(bike()->obstacleShields, 0);
            EXPECT_EQ(Message(), "SHIELD SMASHED AN OBSTACLE!");
        } else {
            EXPECT_FALSE(bike()->canDetectFall) << "without the shield the same obstacle crashes the rider";
        }
    }
}

TEST_F(LevelItems, AKickIsABurstOfSpeedForward) {
    Prefs::SetInt(Keys::Butt_Kicks, 1);
    Open(1);
    // Pressed before TapToPlay, so the bike is not riding yet and the kick must stay in stock.
    Tap("KickButton");
    EXPECT_EQ(Prefs::GetInt(Keys::Butt_Kicks), 1) << "before the ride starts a kick is kept";
    TapToPlay();
    Step(5);
    auto *rb = bike()->GetComponent<Rigidbody>();
    // Taken after five frames of riding, so the gain is measured against the bike's own speed at
    // that moment.
    const float before = rb->velocity().x;
    Tap("KickButton");
    EXPECT_EQ(Prefs::GetInt(Keys::Butt_Kicks), 0);
    EXPECT_EQ(Message(), "KICK!");
    EXPECT_GT(rb->velocity().x, before + 3.0f);
    // The burst may not carry the bike past its top speed; the 0.5 is a tolerance.
    EXPECT_LE(rb->velocity().x, bike()->MaxMoveVel + 0.5f);
    Tap("KickButton");
    EXPECT_EQ(Message(), "No kicks left: get some in the store");
}

TEST_F(LevelItems, TheStoreOpensFromThePauseCardAndTheLevelStaysPaused) {
    // Exactly the price of the first medic offer, so the purchase below must leave 0.
    Prefs::SetInt(Keys::total_coins, 50);
    Open(1);
    TapToPlay();
    StepSeconds(0.5);
    Tap("Pause");
    ASSERT_TRUE(Shown("PausePanel"));
    Tap("Store");
    ASSERT_TRUE(Shown("StorePanel"));
    EXPECT_EQ(Time::timeScale(), 0.0f);
    Step(60);  // the card grows into view (game time stands still)
    Tap("Buy");  // the first medic offer: one pack for 50
    EXPECT_EQ(Prefs::GetInt(Keys::total_coins), 0);
    EXPECT_EQ(Prefs::GetInt(Keys::Player_Medic), 1);
    // The level holds its own copy of the count, and it must follow a purchase made while the
    // level is paused.
    EXPECT_EQ(items()->medic_pack_count, 1) << "the level's counts follow";
    Tap("Close");
    EXPECT_FALSE(Shown("StorePanel"));
    EXPECT_TRUE(Shown("PausePanel"));
    // Time was already stopped when the store opened, so closing it gives back 0; Resume on the
    // pause card is what starts the clock again.
    EXPECT_EQ(Time::timeScale(), 0.0f) << "still paused under the card";
    Tap("Resume");
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(Count("MedicButton"), "1");
}

} // namespace
