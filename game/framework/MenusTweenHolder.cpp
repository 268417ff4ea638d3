/*
 * Turns a raised menu name into reversed tweens: PlayMenuTween finds the matching entries, and
 * MenuTween::PlayTween calls RevereTween on their tweeners. MenuTween's methods are defined here,
 * where KestTweener is a complete type; its own header only forward-declares it.
 */
#include "game/framework/MenusTweenHolder.h"

#include "game/framework/KestEvents.h"
#include "game/framework/KestTweener.h"

#include "engine/core/Reflection.h"
#include "engine/core/Time.h"

ENG_DEFINE_COMPONENT(MenusTweenHolder)

void MenuTween::Reflect(eng::RecordBuilder<MenuTween> &r) {
    r.Field("MenuName", &MenuTween::MenuName).Field("tweens", &MenuTween::tweens);
}

void MenuTween::PlayTween() {
    for (const eng::Ref<KestTweener> &ref : tweens)
        if (KestTweener *t = ref.Get()) t->RevereTween();
}

void MenusTweenHolder::Reflect(eng::TypeBuilder<MenusTweenHolder> &t) { t.Field("MenuTweens", &MenusTweenHolder::MenuTweens); }

void MenusTweenHolder::OnEnable() {
    KestEvents::PlayMenuTween.Subscribe<&MenusTweenHolder::PlayMenuTween>(this);
    // Disabling does not put an earlier time scale back.
    eng::Time::SetTimeScale(1.0f);
}

void MenusTweenHolder::OnDisable() { KestEvents::PlayMenuTween.Unsubscribe<&MenusTweenHolder::PlayMenuTween>(this); }

void MenusTweenHolder::PlayMenuTween(const Sender &sender, const KestEventArgs &) {
    if (sender.kind() != Sender::Kind::Text) return;
    // This is a view, so the sender's text has to stay alive until the loop ends.
    const std::string_view menu = sender.Text();
    // Index loop: a tween's completion callback could change this list through scene data.
    for (size_t i = 0; i < MenuTweens.size(); ++i)
        if (MenuTweens[i].MenuName.find(menu) != std::string::npos) MenuTweens[i].PlayTween();
}
