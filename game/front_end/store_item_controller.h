// store_item_controller: the item counts in a level and the buttons that use them. The counts live in
// the store ("Intant_Power_Kill", "Player_Medic", "Butt_Kicks", created with 0); using an item takes
// one and does what the item is for, during a ride only:
//
//   medic pack   gives back one respawn (the respawns used go down by one); with none used yet it is
//                kept, and the rider is told so
//   power pack   a shield: the next obstacle the bike hits is smashed out of the way instead of
//                crashing the rider (one at a time; a second one waits until the first is spent)
//   kick         a forward kick: the bike gets a burst of speed along its heading, up to its top speed
//
// Without a player object medic and kick items cannot be used; power packs still count down (the
// shield then waits for a bike). Every use and every refusal shows on `message_text` for a moment. The
// counts are reported to the level overlay (set_items_gui_values) and written on the item buttons'
// count labels.
#pragma once

#include "game/framework/Kest.h"

#include "engine/core/Ref.h"

namespace eng {
class Text;
}
class IngameGui;

class store_item_controller : public Kest {
    ENG_COMPONENT(store_item_controller, Kest)
public:
    static void Reflect(eng::TypeBuilder<store_item_controller> &t);

    int power_count = 0;
    int medic_pack_count = 0;
    int butt_Kicks = 0;
    eng::Ref<IngameGui> gui_script;
    eng::Ref<eng::GameObject> player;
    // The item bar's labels (the overlay's report does nothing with the counts).
    eng::Ref<eng::Text> power_count_text;
    eng::Ref<eng::Text> medic_count_text;
    eng::Ref<eng::Text> kick_count_text;
    eng::Ref<eng::Text> message_text;
    float messageSeconds = 1.8f;
    /// Speed a kick adds, metres per second (held at the bike's top speed).
    float kickSpeed = 7.0f;

    void Awake() override;
    void Start() override;
    /// Shown again (the HUD after the pause card), the counts reload: the store may have sold more.
    void OnEnable() override;
    void Update() override;

    void calculate_variable_values();
    void consume_power_strike();
    void use_medic_kit();
    void use_Butt_Kick();

    /// The message on show, or "" (tests).
    std::string_view Message() const;

private:
    void ReportCounts();
    void Say(const char *inText);
    class bikeController *Bike();
    float mMessageUntil = -1.0f;
    int mShieldsWatched = 0;
    bool mStarted = false;
};
