// header_panel: the player's rank and the bar toward the next rank, from "current_rank" and
// "percentage". When it starts and finds no rank yet it creates the rank keys (rank 1, bar a quarter
// full, and no points unless a level end has already counted some). Only the level overlay's rank routine changes them, after a level ends; it
// then asks every header to show the new values (ShowRank), and the bar slides to its new fill.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Image;
class Text;
} // namespace eng

class header_panel : public eng::Behaviour {
    ENG_COMPONENT(header_panel, eng::Behaviour)
public:
    static void Reflect(eng::TypeBuilder<header_panel> &t);

    eng::Ref<eng::Text> player_rank;
    eng::Ref<eng::Image> rank_bar;
    /// Seconds the bar takes to slide to a new fill (unscaled time: it moves on a paused screen too).
    float barSeconds = 0.6f;

    void Start() override;
    void Update() override;
    /// Shows the stored rank and sends the bar toward the stored fill.
    void ShowRank();
    float targetFill() const { return mTarget; }

private:
    float mTarget = 0.0f;
    float mFrom = 0.0f;
    float mSince = 0.0f;
};
