#include "game/front_end/PurchaseBanner.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"

using namespace eng;

ENG_DEFINE_COMPONENT(PurchaseBanner)
void PurchaseBanner::Reflect(TypeBuilder<PurchaseBanner> &t) {
    t.Field("label", &PurchaseBanner::label).Field("seconds", &PurchaseBanner::seconds);
}

void PurchaseBanner::Say(std::string_view inLine) {
    if (Text *text = label.Get()) text->SetText(inLine);
    // A duration from scene data that is not a positive number still shows the line a moment.
    mLeft = seconds > 0.0f && seconds < 60.0f ? seconds : 3.0f;
    gameObject()->SetActive(true);
}

void PurchaseBanner::Update() {
    mLeft -= Time::unscaledDeltaTime();
    if (mLeft <= 0.0f) gameObject()->SetActive(false);
}
