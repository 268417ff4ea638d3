/*
 * Compares the bike's state and the respawn count with the values kept from the previous update,
 * and turns the changes that matter into a flash and a sound. Update compares first and animates
 * last, so a flash raised in a frame is also drawn in it. Flash sets the texts, colour and start
 * time, while the alpha and scale follow from the flash's age. One card serves all kinds, so a
 * later flash replaces the one showing.
 */
#include "game/hud/RideFeedback.h"

#include "game/ride/bikeController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Graphic.h"

#include <fmt/format.h>

#include <algorithm>

using namespace eng;

ENG_DEFINE_COMPONENT(RideFeedback)
void RideFeedback::Reflect(TypeBuilder<RideFeedback> &t) {
    t.Field("Container", &RideFeedback::Container)
        .Field("Background", &RideFeedback::Background)
        .Field("Title", &RideFeedback::Title)
        .Field("Detail", &RideFeedback::Detail)
        .Field("showSeconds", &RideFeedback::showSeconds)
        .Field("checkpointColor", &RideFeedback::checkpointColor)
        .Field("crashColor", &RideFeedback::crashColor)
        .Field("respawnColor", &RideFeedback::respawnColor);
}

bikeController *RideFeedback::Bike() {
    // The tag search runs only while the kept reference is empty; until it finds a bike, Update
    // returns before comparing anything.
    if (!mBike)
        if (GameObject *p = FindWithTag("Player")) mBike = p->GetComponent<bikeController>();
    return mBike.Get();
}

void RideFeedback::Start() {
    // The card stays active and is faded out instead: showing and hiding it then costs no activation
    // (and no allocation) in the middle of a ride.
    if (GameObject *c = Container.Get()) c->SetActive(true);
    SetAlpha(0.0f);
}

void RideFeedback::SetAlpha(float inAlpha) {
    // The fade multiplies the kind's own alpha, so a background of 0.94 stands at 0.47 when half
    // faded.
    if (Image *bg = Background.Get()) bg->color.a = (lastKind == Kind::Checkpoint ? checkpointColor : lastKind == Kind::Crash ? crashColor : respawnColor).a * inAlpha;
    if (Text *t = Title.Get()) t->color.a = inAlpha;
    if (Text *d = Detail.Get()) d->color.a = inAlpha;
}

void RideFeedback::OnEnable() {
    Kest::OnEnable();
    // Whatever happened while the HUD was hidden (before the tap, while paused) is not news.
    mWatching = false;
}

bool RideFeedback::IsShowing() const { return mShowing; }

void RideFeedback::Flash(Kind inKind, const char *inTitle, const char *inDetail) {
    lastKind = inKind;
    mShownAt = Time::time();
    if (Image *bg = Background.Get()) bg->color = inKind == Kind::Checkpoint ? checkpointColor : inKind == Kind::Crash ? crashColor : respawnColor;
    if (Text *t = Title.Get()) t->SetText(inTitle);
    if (Text *d = Detail.Get()) d->SetText(inDetail);
    mShowing = true;
}

void RideFeedback::Update() {
    bikeController *bike = Bike();
    if (!bike) return;
    // The first update after enabling takes the present state as its baseline, so the comparisons
    // below find no difference in that frame.
    if (!mWatching) {
        mCheckpoint = bike->CurrentCheckPoint;
        mCanCrash = bike->canDetectFall;
        mRespawns = Kest::RetryCountLeft;
        mWatching = true;
    }

    if (bike->CurrentCheckPoint.Get() != mCheckpoint.Get()) {
        mCheckpoint = bike->CurrentCheckPoint;
        if (mCheckpoint) {
            Flash(Kind::Checkpoint, "CHECKPOINT", "you respawn here");
            PlayerSingleShotSound("CheckPoint");
        }
    }
    if (mCanCrash && !bike->canDetectFall) {
        // RetryCountLeft counts respawns used, and this crash is about to use one more: with 5
        // allowed and 1 used, 5 - 1 - 1 leaves 3.
        const int left = std::max(0, Kest::TotalRetryCount - Kest::RetryCountLeft - 1);
        char detail[48];
        // format_to_n adds no terminator, so the limit of 47 characters keeps one place free for
        // it.
        auto r = left == 0   ? fmt::format_to_n(detail, sizeof detail - 1, "no respawns left")
                 : left == 1 ? fmt::format_to_n(detail, sizeof detail - 1, "1 respawn left")
                             : fmt::format_to_n(detail, sizeof detail - 1, "{} respawns left", left);
        *r.out = '\0';
        Flash(Kind::Crash, "CRASHED!", detail);
        // A fall zone is silent in the bike; an obstacle hit has played its own sounds.
        if (bike->playerState == PlayerStates::none) PlayerSingleShotSound("PlayerDeath");
    }
    mCanCrash = bike->canDetectFall;
    if (Kest::RetryCountLeft != mRespawns) {
        mRespawns = Kest::RetryCountLeft;
        // A count set back to 0 is a reset and not a respawn. With 5 allowed, counts 1 to 4 flash.
        if (mRespawns > 0 && mRespawns < Kest::TotalRetryCount) {
            char detail[48];
            auto r = fmt::format_to_n(detail, sizeof detail - 1, "respawn {} of {}", mRespawns, Kest::TotalRetryCount);
            *r.out = '\0';
            Flash(Kind::Respawn, "BACK ON THE BIKE", detail);
            PlayerSingleShotSound("Respawn");
        }
    }

    // Pop in, hold, fade out over the last 0.3 s.
    if (!mShowing) return;
    const float age = Time::time() - mShownAt;
    if (age >= showSeconds) {
        mShowing = false;
        SetAlpha(0.0f);
        return;
    }
    // The scale starts at 1.12 and falls evenly to 1 at 0.15 s; at 0.075 s it is 1.06.
    const float pop = age < 0.15f ? 1.0f + 0.12f * (1.0f - age / 0.15f) : 1.0f;
    if (GameObject *c = Container.Get()) c->transform()->SetLocalScale({pop, pop, 1.0f});
    // With 1.6 s to show, the ratio stays above 1 and is clamped until 1.3 s; at 1.45 s it gives
    // 0.5.
    SetAlpha(std::clamp((showSeconds - age) / 0.3f, 0.0f, 1.0f));
}
