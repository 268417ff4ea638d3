/*
 * Stateless helpers that the menu behaviours share: panels are moved by raising PlayMenuTween with
 * a menu name, and the player's place is written to Menus. Park is the exception, as it reaches
 * into the tweeners themselves and sets them to a finished state without raising the event.
 */
#include "game/menu_scene/MenuPanels.h"

#include "game/framework/KestEvents.h"
#include "game/framework/KestTweener.h"
#include "game/framework/MenusTweenHolder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"

#include <utility>

namespace MenuPanels {

void Tween(std::string_view inMenuName) {
    if (KestEvents::PlayMenuTween.HasSubscribers()) KestEvents::PlayMenuTween.Raise(inMenuName);
}

void Show(eng::GameObject *inPanel, std::string_view inMenuName) {
    if (!inPanel) return;
    if (inPanel->activeSelf())
        Tween(inMenuName);
    else
        inPanel->SetActive(true);
}

void Show(const eng::Ref<eng::GameObject> &inPanel, std::string_view inMenuName) { Show(inPanel.Get(), inMenuName); }

void SetActive(const eng::Ref<eng::GameObject> &inObject, bool inActive) {
    if (eng::GameObject *g = inObject.Get()) g->SetActive(inActive);
}

void Set(MenuStates inCurrent, MenuStates inPrevious) {
    Menus::currentMenu = inCurrent;
    Menus::previousMenu = inPrevious;
}

void Park(eng::GameObject *inPanel, std::string_view inMenuName) {
    // An active panel makes a later Show take the tween branch. Without a panel the tweeners below
    // are still parked.
    if (inPanel) inPanel->SetActive(true);
    auto *holder = eng::FindObjectOfType<MenusTweenHolder>();
    if (!holder) return;
    for (MenuTween &menu : holder->MenuTweens) {
        // A substring match, so one call can park several menus: "PlayerSelection" would also take
        // in a longer name that contains it.
        if (menu.MenuName.find(inMenuName) == std::string::npos) continue;
        for (const eng::Ref<KestTweener> &ref : menu.tweens) {
            KestTweener *t = ref.Get();
            if (!t) continue;
            // Turned round and already finished: it rests where it started from, and the next call
            // of its menu plays it in from there.
            std::swap(t->tweenBegin, t->tweenFinish);
            t->PlayTweenOnStart = true;
            t->delayTime = 0.0f;
            // Puts the start far enough back that the tween is over: at time 10 with a duration of
            // 0.5 it becomes 8.5, so 1.5 seconds have already passed.
            t->startTime = eng::Time::time() - t->timetoFinishTween - 1.0f;
            t->canSendMessageOnComplete = false;
            // Places the object at its end point now instead of waiting for the tweener. A rect
            // takes priority over selectedType; without one, only Scale and Position are applied.
            if (eng::RectTransform *r = t->rect.Get())
                r->anchoredPosition = {t->tweenFinish.x, t->tweenFinish.y};
            else if (t->selectedType == TweenerType::Scale)
                t->transform()->SetLocalScale(t->tweenFinish);
            else if (t->selectedType == TweenerType::Position)
                t->transform()->SetPosition(t->tweenFinish);
        }
    }
}

} // namespace MenuPanels
