/*
 * Decides at level start between showing the tutorial panel and starting the ride at once, and
 * keeps the saved count behind that choice. Start() reads the count and then raises it through
 * Check(). OnGameStart is raised from Start() or Update(), and comes back to this object's own
 * handler, which deactivates it.
 */
#include "game/ride/Tutorial.h"

#include "game/framework/Extensions.h"
#include "game/framework/KestEvents.h"
#include "game/framework/SaveKeys.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Graphic.h"

using namespace eng;

ENG_DEFINE_COMPONENT(Tutorial)
void Tutorial::Reflect(TypeBuilder<Tutorial> &t) {
    t.Field("TutorialContainer", &Tutorial::TutorialContainer)
        .Field("progressFill", &Tutorial::progressFill)
        .Field("tapCount", &Tutorial::tapCount)
        .Field("HudMenu", &Tutorial::HudMenu)
        .Field("rotateSpeed", &Tutorial::rotateSpeed)
        .Field("rotationBounds", &Tutorial::rotationBounds)
        .Field("fillSpeed", &Tutorial::fillSpeed)
        .Op("StartGame", &Tutorial::StartGame)
        .Op("Check", &Tutorial::Check);
}

void Tutorial::Awake() { Kest::GameRestart = false; }

void Tutorial::OnEnable() {
    Kest::OnEnable();
    KestEvents::OnGameStart.Subscribe<&Tutorial::OnGameStart>(this);
}

void Tutorial::OnDisable() {
    Kest::OnDisable();
    KestEvents::OnGameStart.Unsubscribe<&Tutorial::OnGameStart>(this);
}

void Tutorial::Check() { Prefs::SetInt(Keys::AlreadyShownCount, Prefs::GetInt(Keys::AlreadyShownCount) + 1); }

void Tutorial::Start() {
    if (!Kest::GameRestart) {
        // Read before Check() adds this start: saved counts 0 to 4 show the panel, and from 5 on
        // the ride starts directly.
        if (Prefs::GetInt(Keys::AlreadyShownCount) < kStartsShown) {
            if (GameObject *panel = TutorialContainer.Get()) panel->SetActive(true);
        } else if (KestEvents::OnGameStart.HasSubscribers()) {
            KestEvents::OnGameStart.Raise();
        }
    }
    // Outside the branches, so a start counts whether or not the panel was shown.
    Check();
}

void Tutorial::Update() {
    if (Input::GetMouseButtonDown(0)) tapCount += 1.0f;
    // tapCount starts at 0 by default, so this passes on the first update without any tap.
    if (tapCount >= 0.0f && KestEvents::OnGameStart.HasSubscribers()) KestEvents::OnGameStart.Raise();
    // The handler above has deactivated this object; the fill still shows how far the taps got.
    if (Image *fill = progressFill.Get()) fill->SetFillAmount(Extensions::Remap(tapCount, 0.0f, 6.0f, 0.0f, 1.0f, false));
}

void Tutorial::OnGameStart(const Sender &, const KestEventArgs &) {
    Kest::GameRestart = false;
    gameObject()->SetActive(false);
}
