// KestTimer: a countdown (or count-up) display: a label with the whole seconds and an image whose
// fill shows the progress, inside a container that shows while the timer runs.
//
// StartTimer(lifeTime) shows the container and schedules its hiding lifeTime seconds of game time
// later; each frame before the end the label and fill follow the clock (1 falling to 0 and seconds
// left, or with isInverse 0 rising to 1 and seconds elapsed; seconds round halves to even). After
// the end they stay as last drawn. Enabling the timer hides the container. A missing label, image
// or container is simply not drawn.
#pragma once

#include "game/framework/Kest.h"

#include "engine/core/Ref.h"

#include <string>

namespace eng {
class GameObject;
class Image;
class Text;
} // namespace eng

class KestTimer : public Kest {
    ENG_COMPONENT(KestTimer, Kest)
public:
    static void Reflect(eng::TypeBuilder<KestTimer> &t);

    eng::Ref<eng::GameObject> Container;
    eng::Ref<eng::Text> Count;
    eng::Ref<eng::Image> fillImage;
    /// Editor value; the timer itself never reads it.
    float LifeTime = 0.0f;
    float startTime = 0.0f;
    float EndTime = 0.0f;
    float totalSeconds = 0.0f;
    bool isInverse = false;
    std::string Notes;

    void OnEnable() override;
    void Update() override;

    void StartTimer(float lifeTime);
    /// The delayed call StartTimer schedules.
    void HideContainer();
};
