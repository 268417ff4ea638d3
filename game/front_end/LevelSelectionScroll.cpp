/*
 * Works out in OnEnable where the button strip has to go, then moves it there a fraction per
 * Update. OnEnable records the strip's resting place, picks the target button, measures its
 * distance from Com1 and limits the destination to the scroll range. Update interpolates between
 * the two positions while start is true; finishing, a drag or hiding the panel clears that flag.
 * OnDisable restores the recorded place, so each showing measures from the same layout.
 */
#include "game/front_end/LevelSelectionScroll.h"

#include "game/framework/SaveKeys.h"
#include "game/framework/game_data.h"
#include "game/front_end/level_selection_locking.h"
#include "game/front_end/mission_sel_locking.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

using namespace eng;

namespace eng {
template <> struct EnumNames<selectType> {
    static std::span<const std::pair<const char *, selectType>> Get() {
        static const std::pair<const char *, selectType> k[] = {{"HORIZONTAL", selectType::HORIZONTAL}, {"VERTICAL", selectType::VERTICAL}};
        return k;
    }
};
} // namespace eng

ENG_DEFINE_COMPONENT(LevelSelectionScroll)
void LevelSelectionScroll::Reflect(TypeBuilder<LevelSelectionScroll> &t) {
    t.Field("Scroll_Type", &LevelSelectionScroll::Scroll_Type)
        .Field("frames", &LevelSelectionScroll::frames)
        .Field("Com1", &LevelSelectionScroll::Com1)
        .Field("panel", &LevelSelectionScroll::panel)
        .Op("StartDrag", &LevelSelectionScroll::StartDrag);
}

Vec3 LevelSelectionScroll::PositionOf(GameObject *inObject) const {
    if (!inObject) return {};
    if (auto *rt = inObject->GetComponent<RectTransform>()) {
        // Without this the pivot could be read from a stale rectangle and the distance would be
        // wrong.
        rt->ForceLayout();  // a panel shown this frame has not been laid out yet
        const Vec2 p = rt->PivotPosition();
        return {p.x, p.y, 0.0f};
    }
    return inObject->transform()->position();
}

// Measures along the scroll axis, which is y for a vertical strip despite the name. The result
// carries no sign; OnEnable chooses the direction.
float LevelSelectionScroll::DistanceX(GameObject *A, GameObject *B) const {
    const Vec3 a = PositionOf(A), b = PositionOf(B);
    return Scroll_Type == selectType::HORIZONTAL ? std::fabs(a.x - b.x) : std::fabs(a.y - b.y);
}

void LevelSelectionScroll::PlaceStrip(const Vec3 &inPosition) {
    GameObject *strip = panel.Get();
    if (!strip) return;
    if (auto *rt = strip->GetComponent<RectTransform>())
        rt->anchoredPosition = {inPosition.x, inPosition.y};
    else
        strip->transform()->SetPosition(inPosition);
}

// Climbs the parents to the ScrollRect whose content is this strip, passing over views that scroll
// something else. Without one, the destination comes back unchanged.
Vec3 LevelSelectionScroll::WithinScrollView(const Vec3 &inDestination) const {
    GameObject *strip = panel.Get();
    auto *content = strip ? strip->GetComponent<RectTransform>() : nullptr;
    if (!content) return inDestination;
    for (Transform *t = strip->transform()->parent(); t; t = t->parent()) {
        auto *view = t->gameObject()->GetComponent<ScrollRect>();
        if (!view || view->content.Get() != content) continue;
        RectTransform *viewport = view->viewport.Get() ? view->viewport.Get() : view->GetComponent<RectTransform>();
        if (!viewport) break;
        content->ForceLayout();
        viewport->ForceLayout();
        const CanvasRect cr = content->rect(), vr = viewport->rect();
        Vec3 d = inDestination;
        // The strip's corner moves with its anchored position: keep the corner where a drag may put it.
        const Vec2 at{content->anchoredPosition.x, content->anchoredPosition.y};
        // The bounds are the present position plus the shifts that would align the far and near
        // edges. With strip and view both starting at 0, widths 1000 and 400 and the strip at 0, x
        // is held to -600..0, so -750 becomes -600. The width test also keeps the lower bound
        // below the upper, as std::clamp requires.
        if (cr.width > vr.width) d.x = std::clamp(d.x, at.x + (vr.x + vr.width - (cr.x + cr.width)), at.x + (vr.x - cr.x));
        if (cr.height > vr.height) d.y = std::clamp(d.y, at.y + (vr.y + vr.height - (cr.y + cr.height)), at.y + (vr.y - cr.y));
        return d;
    }
    return inDestination;
}

void LevelSelectionScroll::OnEnable() {
    // Starts one step in rather than at 0, so the first Update already moves the strip. With
    // frames at 0 or less it starts at 1, a single jump to the end.
    time_Fac = frames > 0.0f ? 1.0f / frames : 1.0f;
    GameObject *strip = panel.Get();
    // Recorded before any early return, because OnDisable puts the strip back even when no slide
    // took place.
    if (strip) {
        if (auto *rt = strip->GetComponent<RectTransform>())
            OriginalPos_PanelObj = {rt->anchoredPosition.x, rt->anchoredPosition.y, 0.0f};
        else
            OriginalPos_PanelObj = strip->transform()->position();
    }
    if (auto *locking = gameObject()->GetComponent<level_selection_locking>()) Levels_Unlocked = locking->unlocked_levels;
    UnLocked_Level = Prefs::GetInt(Keys::ModeLevelsUnlocked(game_data::Instance()->ModeNo), 0);
    if (UnLocked_Level > mission_sel_locking::levels_in_mission) UnLocked_Level = 1;
    // The list is indexed by level number itself, so slot 0 is never a target. A level outside the
    // list gives null and no slide.
    GameObject *target = UnLocked_Level >= 1 && UnLocked_Level < (int)Levels_Unlocked.size() ? Levels_Unlocked[UnLocked_Level].Get() : nullptr;
    start = strip && target && Com1.Get();
    if (!start) return;
    distance = DistanceX(Com1.Get(), target);
    InitalPos = OriginalPos_PanelObj;
    // The strip moves against the button's offset: left for a horizontal strip, up for a vertical
    // one. A button 300 units to the right of Com1 needs the strip 300 further left.
    DestPos = Scroll_Type == selectType::HORIZONTAL ? InitalPos - Vec3{distance, 0, 0} : InitalPos + Vec3{0, distance, 0};
    DestPos = WithinScrollView(DestPos);
}

void LevelSelectionScroll::Update() {
    if (!start) return;
    // Half a step of slack: twenty additions of 0.05 make 1.0000001, which must still be the last
    // step (the strip would otherwise stop one step short of its destination).
    if (time_Fac > 1.0f + (frames > 0.0f ? 0.5f / frames : 0.0f)) {
        start = false;
        return;
    }
    // The clamp lands the last step exactly on DestPos when rounding has pushed the factor
    // slightly above 1.
    PlaceStrip(Lerp(InitalPos, DestPos, std::clamp(time_Fac, 0.0f, 1.0f)));
    time_Fac += frames > 0.0f ? 1.0f / frames : 1.0f;
}

void LevelSelectionScroll::StartDrag() { start = false; }

void LevelSelectionScroll::OnDisable() {
    start = false;
    PlaceStrip(OriginalPos_PanelObj);
}
