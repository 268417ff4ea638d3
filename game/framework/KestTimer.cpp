/*
 * Runs a timer display from stored start and end times rather than a running sum, so skipped
 * frames add no drift. StartTimer sets the times, shows the container and schedules the hide;
 * Update redraws the label and fill until the end time.
 */
#include "game/framework/KestTimer.h"

#include "game/framework/Extensions.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"

#include <fmt/format.h>

ENG_DEFINE_COMPONENT(KestTimer)

void KestTimer::Reflect(eng::TypeBuilder<KestTimer> &t) {
    t.Field("Container", &KestTimer::Container)
        .Field("Count", &KestTimer::Count)
        .Field("fillImage", &KestTimer::fillImage)
        .Field("LifeTime", &KestTimer::LifeTime)
        .Field("startTime", &KestTimer::startTime)
        .Field("EndTime", &KestTimer::EndTime)
        .Field("totalSeconds", &KestTimer::totalSeconds)
        .Field("isInverse", &KestTimer::isInverse)
        .Field("Notes", &KestTimer::Notes)
        .Op("StartTimer", &KestTimer::StartTimer)
        .Op("HideContainer", &KestTimer::HideContainer);
}

// Leaves the times untouched, so after a re-enable in mid-run the container stays hidden until the
// next StartTimer.
void KestTimer::OnEnable() {
    Kest::OnEnable();
    if (eng::GameObject *c = Container.Get()) c->SetActive(false);
}

void KestTimer::StartTimer(float lifeTime) {
    startTime = eng::Time::time();
    EndTime = startTime + lifeTime;
    totalSeconds = lifeTime;
    if (eng::GameObject *c = Container.Get()) c->SetActive(true);
    // A restart replaces the pending hide of the previous run, which would cut this one short.
    CancelInvoke("HideContainer");
    Invoke("HideContainer", lifeTime);
}

void KestTimer::HideContainer() {
    if (eng::GameObject *c = Container.Get()) c->SetActive(false);
}

void KestTimer::Update() {
    const float now = eng::Time::time();
    // Also covers a timer never started, whose end is 0, and a zero lifeTime, where end equals
    // start, so the divisions below never see a zero total from StartTimer.
    if (!(now < EndTime)) return;
    // Started at 5 for 10 seconds, at time 8 this gives 3: the countdown shows 7 with fill 0.7,
    // the inverse form 3 with 0.3.
    const float elapsed = Extensions::Remap(now, startTime, EndTime, 0.0f, totalSeconds, false);
    float shown, fill;
    if (isInverse) {
        shown = elapsed;
        fill = elapsed / totalSeconds;
    } else {
        shown = totalSeconds - elapsed;
        fill = shown / totalSeconds;
    }
    // Rounding means the label can read 0 before the end, for example with 0.4 seconds left.
    if (eng::Text *label = Count.Get()) label->SetText(fmt::format("{}", Extensions::RoundToInt(shown)));
    if (eng::Image *image = fillImage.Get()) image->SetFillAmount(fill);
}
