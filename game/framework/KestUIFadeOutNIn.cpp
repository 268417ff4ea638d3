/*
 * Collects the images and texts under the object and asks each to cross-fade to one alpha.
 * OnEnable may hide them first, then schedules BeginAlpha, which picks the target by fadeType;
 * every fade goes through changeImageNText. No progress is kept here: the graphics are gathered
 * afresh on each call and carry out the fade themselves.
 */
#include "game/framework/KestUIFadeOutNIn.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"

#include <vector>

ENG_DEFINE_COMPONENT(KestUIFadeOutNIn)

std::span<const std::pair<const char *, FadeType>> eng::EnumNames<FadeType>::Get() {
    static const std::pair<const char *, FadeType> k[] = {
        {"FadeIn", FadeType::FadeIn}, {"FadeOut", FadeType::FadeOut}, {"Fade0To1to0", FadeType::Fade0To1to0}};
    return k;
}

void KestUIFadeOutNIn::Reflect(eng::TypeBuilder<KestUIFadeOutNIn> &t) {
    // Invoke is given BeginAlpha and SetAlphaToZero as strings, so these names and those calls
    // have to be kept alike.
    t.Field("fadeType", &KestUIFadeOutNIn::fadeType)
        .Field("TimeDuration", &KestUIFadeOutNIn::TimeDuration)
        .Field("TimeStayAt1", &KestUIFadeOutNIn::TimeStayAt1)
        .Field("Delay", &KestUIFadeOutNIn::Delay)
        .Field("SetAlphaToZeroOnEnable", &KestUIFadeOutNIn::SetAlphaToZeroOnEnable)
        .Op("BeginAlpha", &KestUIFadeOutNIn::BeginAlpha)
        .Op("SetAlphaToZero", &KestUIFadeOutNIn::SetAlphaToZero);
}

void KestUIFadeOutNIn::OnEnable() {
    if (SetAlphaToZeroOnEnable) SetAlphaToZero();
    Invoke("BeginAlpha", Delay);
}

namespace {
/// Whether a graphic's object is (or, while this object is being activated, is about to be) active
/// along the way up to `inRoot`. While a parent's OnEnable runs its children still read as inactive
/// in the hierarchy, so their own active flags are what counts.
bool ActiveUpTo(const eng::GameObject *inObject, const eng::GameObject *inRoot) {
    // The root's own flag is not tested, and a graphic on the root itself passes at once. An
    // active icon under an inactive panel fails when the walk reaches the panel.
    for (const eng::Transform *t = inObject->transform(); t && t->gameObject() != inRoot; t = t->parent())
        if (!t->gameObject()->activeSelf()) return false;
    return true;
}
} // namespace

void KestUIFadeOutNIn::changeImageNText(float alpha, float inDuration) {
    std::vector<eng::Graphic *> graphics;
    gameObject()->GetComponentsInChildren(graphics, true);
    for (eng::Graphic *g : graphics) {
        const bool isImageOrText = g->GetType().IsA(eng::Image::StaticType()) || g->GetType().IsA(eng::Text::StaticType());
        if (isImageOrText && ActiveUpTo(g->gameObject(), gameObject())) g->CrossFadeAlpha(alpha, inDuration, true);
    }
}

void KestUIFadeOutNIn::SetAlphaToZero() { changeImageNText(kNearlyInvisible, kNearlyInvisible); }

void KestUIFadeOutNIn::BeginAlpha() {
    switch (fadeType) {
    case FadeType::FadeIn: changeImageNText(1.0f, TimeDuration); break;
    case FadeType::FadeOut: changeImageNText(0.0f, TimeDuration); break;
    case FadeType::Fade0To1to0:
        SetAlphaToZero();
        changeImageNText(1.0f, TimeDuration);
        // Counted from the start of the fade-in: at normal time scale, TimeDuration 1 and
        // TimeStayAt1 4 leave about 3 seconds at full alpha, and the defaults of 4 and 4 leave
        // none.
        Invoke("SetAlphaToZero", TimeStayAt1);
        break;
    }
}
