/*
 * Runs a round without a player: it opens a level in the Airport_1 scene, steps frames until a
 * result panel or a condition comes up, and offers short cuts to winning and to falling. Open must
 * come first, since the finders look in the loaded scene. They search afresh on each call, so
 * their results should not be kept across a scene change.
 */
#include "RoundFixture.h"

#include "game/dev/Autopilot.h"
#include "game/framework/GameStatics.h"
#include "game/framework/game_data.h"
#include "game/front_end/IngameGui.h"
#include "game/front_end/game_starter.h"
#include "game/hud/INGameUI.h"
#include "game/ride/bikeController.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"

#include <chrono>
#include <thread>

using namespace eng;

void RoundFixture::SetUp() {
    GameStatics::ResetAll();
    ASSERT_TRUE(engine().scenes().LoadBuildOrder());
}

void RoundFixture::Open(int inLevel) {
    // The level number goes in before the load because the scene builds its level from it; the
    // single step then lets the new scene run a frame.
    game_data::Instance()->level_no = inLevel;
    LoadScene("Airport_1");
    Step(1);
}

bool RoundFixture::StepUntilAPanel(double inSeconds) {
    // At 60 frames a second, 2.0 gives 120 steps; a fraction is cut off. The look after the loop
    // catches a panel raised by the final step.
    const int frames = int(inSeconds * 60.0);
    for (int i = 0; i < frames; ++i) {
        if (Shown("LevelWonPanel") || Shown("LevelFailedPanel")) return true;
        Step(1);
    }
    return Shown("LevelWonPanel") || Shown("LevelFailedPanel");
}

bool RoundFixture::AutopilotToTheEnd(double inSeconds) {
    GameObject::Create("Pilot")->AddComponent<Autopilot>();
    return StepUntilAPanel(inSeconds);
}

// Searches the level tree for a name containing LevelComplete, puts the bike there and rolls it
// along x for up to 30 frames. False also means no level, gate or bike.
bool RoundFixture::FinishNow() {
    game_starter *s = starter();
    Transform *gate = nullptr;
    std::vector<Transform *> todo;
    if (s && s->levelRoot) todo.push_back(s->levelRoot->transform());
    while (!todo.empty() && !gate) {
        Transform *t = todo.back();
        todo.pop_back();
        if (t->gameObject()->name().find("LevelComplete") != std::string::npos) gate = t;
        for (Transform *c : t->children()) todo.push_back(c);
    }
    bikeController *b = bike();
    if (!gate || !b) return false;
    auto *rb = b->GetComponent<Rigidbody>();
    rb->SetPosition(gate->position());
    rb->SetVelocity({2, 0, 0});
    for (int i = 0; i < 30 && !Shown("LevelWonPanel"); ++i) Step(1);
    return Shown("LevelWonPanel");
}

void RoundFixture::DropIntoThePit() {
    GameObject *zone = nullptr;
    // Keeps the lowest zone; the bike then goes to that height at its own x, already falling.
    for (GameObject *g : FindGameObjectsWithTag("FallDownCollider"))
        if (!zone || g->transform()->position().y < zone->transform()->position().y) zone = g;
    if (!zone || !bike()) return;
    auto *rb = bike()->GetComponent<Rigidbody>();
    rb->SetPosition({bike()->transform()->position().x, zone->transform()->position().y, 0});
    rb->SetVelocity({0, -5, 0});
}

// The limit is ten seconds of real time, not frames. The condition is asked once more on return,
// so one that counts sees an extra call.
bool RoundFixture::StepUntil(const std::function<bool()> &inCondition) {
    // Background loads read their file on another thread, far slower than headless frames go by.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!inCondition() && std::chrono::steady_clock::now() < until) {
        Step(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return inCondition();
}

bool RoundFixture::StepUntilScene(std::string_view inScene) {
    return StepUntil([&] { return engine().scenes().GetActiveScene().name == inScene; });
}

bool RoundFixture::Shown(std::string_view inName) {
    GameObject *g = Find(inName);
    return g && g->activeInHierarchy();
}

game_starter *RoundFixture::starter() { return FindObjectOfType<game_starter>(); }
IngameGui *RoundFixture::gui() { return FindObjectOfType<IngameGui>(); }
INGameUI *RoundFixture::hud() { return FindObjectOfType<INGameUI>(); }
bikeController *RoundFixture::bike() {
    GameObject *p = FindWithTag("Player");
    return p ? p->GetComponent<bikeController>() : nullptr;
}
// Needs a running audio system whose device is the null one, as the cast does not check.
NullAudioDevice &RoundFixture::sound() { return static_cast<NullAudioDevice &>(AudioSystem::Current()->device()); }
int RoundFixture::OneShots(std::string_view inClip) { return sound().CountEvents(AudioEventKind::OneShot, inClip); }
