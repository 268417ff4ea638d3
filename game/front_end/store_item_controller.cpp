/*
 * Lets the rider use up bought items during a ride and shows how many are left. The counts are
 * copies of saved keys: calculate_variable_values reads them, and each use lowers both copy and
 * key, then passes the result to ReportCounts. A use runs its refusal checks before anything is
 * spent and answers through Say. Update later hides that message and watches the bike for a shield
 * being used up. The bike is found through the object tagged "Player", on which the shield,
 * respawn and kick rules depend.
 */
#include "game/front_end/store_item_controller.h"

#include "game/framework/SaveKeys.h"
#include "game/front_end/IngameGui.h"
#include "game/ride/PlayerStates.h"
#include "game/ride/bikeController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Graphic.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

using namespace eng;

ENG_DEFINE_COMPONENT(store_item_controller)
void store_item_controller::Reflect(TypeBuilder<store_item_controller> &t) {
    t.Field("gui_script", &store_item_controller::gui_script)
        .Field("power_count_text", &store_item_controller::power_count_text)
        .Field("medic_count_text", &store_item_controller::medic_count_text)
        .Field("kick_count_text", &store_item_controller::kick_count_text)
        .Field("message_text", &store_item_controller::message_text)
        .Field("messageSeconds", &store_item_controller::messageSeconds)
        .Field("kickSpeed", &store_item_controller::kickSpeed)
        .Op("calculate_variable_values", &store_item_controller::calculate_variable_values)
        .Op("consume_power_strike", &store_item_controller::consume_power_strike)
        .Op("use_medic_kit", &store_item_controller::use_medic_kit)
        .Op("use_Butt_Kick", &store_item_controller::use_Butt_Kick);
}

namespace {
void SetCount(const Ref<Text> &inLabel, int inCount) {
    if (Text *t = inLabel.Get()) {
        char text[16];
        // The limit leaves room for the terminator. The longest 32-bit value, -2147483648, takes
        // 11 characters of the 15.
        auto r = fmt::format_to_n(text, sizeof text - 1, "{}", inCount);
        *r.out = '\0';
        t->SetText(text);
    }
}
} // namespace

void store_item_controller::Awake() {
    if (!Prefs::HasKey(Keys::Intant_Power_Kill)) Prefs::SetInt(Keys::Intant_Power_Kill, 0);
    if (!Prefs::HasKey(Keys::Player_Medic)) Prefs::SetInt(Keys::Player_Medic, 0);
    if (!Prefs::HasKey(Keys::Butt_Kicks)) Prefs::SetInt(Keys::Butt_Kicks, 0);
    if (Text *m = message_text.Get()) {
        // Reserved once up front so that the short messages of Say need not grow the string during
        // play.
        m->text.reserve(64);
        m->gameObject()->SetActive(false);
    }
}

void store_item_controller::OnEnable() {
    Kest::OnEnable();
    // Before Start the in-game display has not been looked up yet, so Start does the first read.
    // Later enables pick up items bought in the meantime.
    if (mStarted) calculate_variable_values();
}

void store_item_controller::Start() {
    mStarted = true;
    calculate_variable_values();
    if (GameObject *g = FindWithTag("ingamegui")) gui_script = g->GetComponent<IngameGui>();
    // The read above ran before the display was looked up, so the counts are sent again to the one
    // just found.
    ReportCounts();
    player = FindWithTag("Player");
}

bikeController *store_item_controller::Bike() {
    // Looked up again while the reference is empty, so a player that appears after Start is still
    // found.
    if (!player) player = FindWithTag("Player");
    GameObject *p = player.Get();
    return p ? p->GetComponent<bikeController>() : nullptr;
}

void store_item_controller::calculate_variable_values() {
    // A count the store holds below zero (a damaged save) is nothing to use.
    power_count = std::max(0, Prefs::GetInt(Keys::Intant_Power_Kill));
    medic_pack_count = std::max(0, Prefs::GetInt(Keys::Player_Medic));
    butt_Kicks = std::max(0, Prefs::GetInt(Keys::Butt_Kicks));
    // Both branches write the labels; the first also informs the in-game display.
    if (gui_script) ReportCounts();
    else {
        SetCount(power_count_text, power_count);
        SetCount(medic_count_text, medic_pack_count);
        SetCount(kick_count_text, butt_Kicks);
    }
}

void store_item_controller::ReportCounts() {
    if (IngameGui *gui = gui_script.Get()) gui->set_items_gui_values(power_count, medic_pack_count, butt_Kicks);
    SetCount(power_count_text, power_count);
    SetCount(medic_count_text, medic_pack_count);
    SetCount(kick_count_text, butt_Kicks);
}

void store_item_controller::Say(const char *inText) {
    if (Text *m = message_text.Get()) {
        m->SetText(inText);
        m->gameObject()->SetActive(true);
    }
    // Unscaled time lets the message run out even while the game clock is stopped. A newer message
    // replaces the text and starts the wait afresh.
    mMessageUntil = Time::unscaledTime() + messageSeconds;
}

// The view points into the label's own string, so it must be used before the text changes again. A
// hidden or unset label gives an empty view.
std::string_view store_item_controller::Message() const {
    const Text *m = message_text.Get();
    return m && m->gameObject()->activeSelf() ? std::string_view(m->text) : std::string_view();
}

void store_item_controller::Update() {
    if (mMessageUntil >= 0.0f && Time::unscaledTime() >= mMessageUntil) {
        // -1 marks that no message is waiting, so the label is hidden once and not on each frame.
        mMessageUntil = -1.0f;
        if (Text *m = message_text.Get()) m->gameObject()->SetActive(false);
    }
    // consume_power_strike sets the watch to 1. When the bike's count drops to 0 the watch follows
    // it, which announces the hit once and ends the watching.
    if (mShieldsWatched > 0)
        if (bikeController *bike = Bike(); bike && bike->obstacleShields < mShieldsWatched) {
            mShieldsWatched = bike->obstacleShields;
            Say("SHIELD SMASHED AN OBSTACLE!");
        }
}

void store_item_controller::consume_power_strike() {
    if (power_count < 1) {
        Say("No power packs left: get some in the store");
        return;
    }
    bikeController *bike = Bike();
    if (bike && bike->playerState != PlayerStates::Alive) {
        Say("Power packs work while you ride");
        return;
    }
    // The shield is set to 1 and not added to, so a second pack used now would be lost.
    if (bike && bike->obstacleShields > 0) {
        Say("Your shield is already up");
        return;
    }
    --power_count;
    // Stored at once; otherwise the next calculate_variable_values would bring the used pack back.
    Prefs::SetInt(Keys::Intant_Power_Kill, power_count);
    if (bike) {
        bike->obstacleShields = 1;
        mShieldsWatched = 1;
        Say("SHIELD UP: the next obstacle is smashed");
    }
    ReportCounts();
}

void store_item_controller::use_medic_kit() {
    bikeController *bike = Bike();
    if (!bike) return;
    if (medic_pack_count < 1) {
        Say("No medic packs left: get some in the store");
        return;
    }
    // Despite its name the counter is treated as respawns already used: below 1 there is nothing
    // to give back, and lowering it from 2 to 1 grants one more. The check also keeps it from
    // going below 0.
    if (Kest::RetryCountLeft < 1 || bike->playerState == PlayerStates::GameOver || bike->playerState == PlayerStates::GameComplete) {
        Say("No respawn used yet: keep your medic pack");
        return;
    }
    --medic_pack_count;
    Prefs::SetInt(Keys::Player_Medic, medic_pack_count);
    --Kest::RetryCountLeft;
    Say("+1 RESPAWN");
    ReportCounts();
}

void store_item_controller::use_Butt_Kick() {
    bikeController *bike = Bike();
    if (!bike) return;
    if (butt_Kicks < 1) {
        Say("No kicks left: get some in the store");
        return;
    }
    Rigidbody *rb = bike->bikeRigidBody.Get();
    if (bike->playerState != PlayerStates::Alive || !rb) {
        Say("Kicks work while you ride");
        return;
    }
    --butt_Kicks;
    Prefs::SetInt(Keys::Butt_Kicks, butt_Kicks);
    // Along the bike's heading in the ride plane, never past its top speed that way.
    Vec3 heading = bike->transform()->forward();
    // The ride plane is x-y, so the sideways part of the heading is dropped before its length is
    // set to 1.
    heading.z = 0.0f;
    // A bike facing almost straight along z leaves nothing usable to normalise, so the kick then
    // goes along +x.
    heading = heading.LengthSq() > 1e-6f ? heading.Normalized() : Vec3{1, 0, 0};
    const Vec3 v = rb->velocity();
    const float along = Dot(v, heading);
    // With a top speed of 15 and a kick of 8, a bike doing 10 is raised to 15 and not 18. One
    // already doing 20 stays at 20, because the larger of current and top speed is the limit.
    const float boosted = std::min(along + kickSpeed, std::max(along, bike->MaxMoveVel));
    // Adding just the difference along the heading keeps the rest of the velocity, such as a fall
    // or a jump, unchanged.
    rb->SetVelocity(v + heading * (boosted - along));
    Say("KICK!");
    ReportCounts();
}
