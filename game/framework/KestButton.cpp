/*
 * Turns pointer and submit input on a scene object into a configured menu action. A release raises
 * the static buttonUp event with the object's name, and enabled buttons hear it through
 * onButtonDown, which compares names and schedules ButtonAction after DelayInAction. ButtonAction
 * then carries out the one selected type: switching objects, storing preferences, opening pages,
 * loading scenes, pausing or raising hub events. Because the event is shared, Kest behaviours hear
 * the same releases, and a button's name is part of how it works.
 */
#include "game/framework/KestButton.h"

#include "game/framework/Extensions.h"
#include "game/framework/GameStatics.h"
#include "game/framework/KestEvents.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/services/DeviceServices.h"
#include "engine/services/Settings.h"
#include "engine/storage/PlayerPrefs.h"


ENG_DEFINE_COMPONENT(KestButton)

KestEvent KestButton::buttonDown("buttonDown");
// Shared by all buttons: OnPointerUp raises it, and both onButtonDown here and Kest::OnButtonClick
// listen to it.
KestEvent KestButton::buttonUp("buttonUp");

void KestButton::RegisterStatics() {
    GameStatics::Add("KestButton::buttonDown", &buttonDown);
    GameStatics::Add("KestButton::buttonUp", &buttonUp);
}

std::span<const std::pair<const char *, ButtonType>> eng::EnumNames<ButtonType>::Get() {
    static const std::pair<const char *, ButtonType> k[] = {
        {"EventGenerator", ButtonType::EventGenerator},
        {"TargetActiveDeactiveParent", ButtonType::TargetActiveDeactiveParent},
        {"TargetActiveOnly", ButtonType::TargetActiveOnly},
        {"ScriptActive", ButtonType::ScriptActive},
        {"ScriptDisable", ButtonType::ScriptDisable},
        {"SetPlayerPrefence", ButtonType::SetPlayerPrefence},
        {"SetPlayerPrefenceInt", ButtonType::SetPlayerPrefenceInt},
        {"OpenUrl", ButtonType::OpenUrl},
        {"ApplicationQuit", ButtonType::ApplicationQuit},
        {"LoadNextLevel", ButtonType::LoadNextLevel},
        {"LoadLevel", ButtonType::LoadLevel},
        {"LoadedLevel", ButtonType::LoadedLevel},
        {"GamePaused", ButtonType::GamePaused},
        {"Gameresumed", ButtonType::Gameresumed},
        {"FbLike", ButtonType::FbLike},
        {"StopMusic", ButtonType::StopMusic},
        {"StartMusic", ButtonType::StartMusic},
        {"PramoteGame", ButtonType::PramoteGame},
        {"OpenReview", ButtonType::OpenReview},
        {"KestActionScriptCall", ButtonType::KestActionScriptCall},
        {"KestTweenScriptCall", ButtonType::KestTweenScriptCall},
    };
    return k;
}

void KestButton::Reflect(eng::TypeBuilder<KestButton> &t) {
    t.Field("SelectedButtonType", &KestButton::SelectedButtonType)
        .Field("ObjectToActivate", &KestButton::ObjectToActivate)
        .Field("ObjectToDeActivate", &KestButton::ObjectToDeActivate)
        .Field("behaviour", &KestButton::behaviour)
        .Field("stringValue", &KestButton::stringValue)
        .Field("DelayInAction", &KestButton::DelayInAction)
        .Field("levelToLoad", &KestButton::levelToLoad)
        .Field("kestActionScriptIDName", &KestButton::kestActionScriptIDName)
        .Field("canVibrate", &KestButton::canVibrate)
        .Op("ButtonAction", &KestButton::ButtonAction);
}

void KestButton::OnPointerDown(const eng::PointerEventData &) {
    // An object that is inactive in the hierarchy announces nothing, and the name is copied only
    // when somebody listens.
    if (gameObject()->activeInHierarchy() && buttonDown.HasSubscribers()) {
        // A copy: a handler may rename or free the object while the event is out.
        const std::string name = gameObject()->name();
        buttonDown.Raise(name);
    }
}

void KestButton::OnPointerUp(const eng::PointerEventData &) {
    if (buttonUp.HasSubscribers() && gameObject()->activeInHierarchy()) {
        const std::string name = gameObject()->name();
        buttonUp.Raise(name);
    }
}

void KestButton::OnSubmit() {
    eng::GameObject *selected = eng::EventSystem::currentSelected();
    if (!selected) return;
    const std::string name = selected->name();
    // Calls the handler directly instead of raising buttonUp, so other listeners such as
    // Kest::OnButtonClick do not hear a submit. The selected object's name goes through the same
    // comparison as a pointer release.
    onButtonDown(Sender(name), {});
}

// The action is tied to the release, not the press: onButtonDown is attached to buttonUp.
void KestButton::OnEnable() { buttonUp.Subscribe<&KestButton::onButtonDown>(this); }
void KestButton::OnDisable() { buttonUp.Unsubscribe<&KestButton::onButtonDown>(this); }

void KestButton::OnValidate() {
    switch (SelectedButtonType) {
    case ButtonType::TargetActiveDeactiveParent:
    case ButtonType::TargetActiveOnly:
        // Only a warning, and only for the object to activate; at run time ButtonAction skips an
        // empty reference.
        if (!ObjectToActivate) eng::Log::Warning("{} plz give reference to ObjectToActivate variable", name());
        break;
    case ButtonType::ScriptActive:
    case ButtonType::ScriptDisable:
        if (!behaviour) eng::Log::Warning("{} plz give reference to behaviour variable", name());
        break;
    default: break;
    }
}

void KestButton::onButtonDown(const Sender &sender, const KestEventArgs &) {
    if (!gameObject()->activeInHierarchy()) return;
    // The released name has to contain this object's name: a button named "Play" also reacts to
    // the release of "PlayAgain", but not the other way round. Names that must stay apart should
    // not contain one another.
    if (sender.Text().find(gameObject()->name()) == std::string_view::npos) return;
    // The text must stay the same as the operation name registered in Reflect, since the method is
    // started by name.
    Invoke("ButtonAction", DelayInAction);
}

void KestButton::onButtonUp(const Sender &, const KestEventArgs &) {}

void KestButton::ButtonAction() {
    // canVibrate governs the click sound as well as the vibration at the end. The sound is
    // requested before the action, so it goes out ahead of a scene load, a mute or a quit.
    if (canVibrate && KestEvents::PlaySingleShotSound.HasSubscribers()) KestEvents::PlaySingleShotSound.Raise("Click");

    eng::DeviceServices &device = eng::DeviceServices::Get();
    const eng::PublisherSettings &publisher = eng::Settings::Publisher();
    switch (SelectedButtonType) {
    case ButtonType::EventGenerator: break;
    // The two references are independent, so one may be left empty. Activation comes first.
    case ButtonType::TargetActiveDeactiveParent:
        if (eng::GameObject *on = ObjectToActivate.Get()) on->SetActive(true);
        if (eng::GameObject *off = ObjectToDeActivate.Get()) off->SetActive(false);
        break;
    case ButtonType::TargetActiveOnly:
        if (eng::GameObject *on = ObjectToActivate.Get()) on->SetActive(true);
        break;
    case ButtonType::ScriptActive:
        if (eng::Behaviour *b = behaviour.Get()) b->SetEnabled(true);
        break;
    case ButtonType::ScriptDisable:
        if (eng::Behaviour *b = behaviour.Get()) b->SetEnabled(false);
        break;
    case ButtonType::SetPlayerPrefence:
        eng::Log::Info("pasing value {}", levelToLoad);
        // stringValue is the key, and levelToLoad serves as the stored text for this type.
        eng::PlayerPrefs::SetString(stringValue, levelToLoad);
        eng::Log::Info("{}", eng::PlayerPrefs::GetString(stringValue));
        break;
    case ButtonType::SetPlayerPrefenceInt: {
        int value = 0;
        // A text such as "1.5" is refused and the stored number stays as it was; "12" stores 12.
        if (Extensions::TryParseInt(levelToLoad, value))
            eng::PlayerPrefs::SetInt(stringValue, value);
        else
            eng::Log::Error("{}: '{}' is not a whole number; '{}' left unchanged", name(), levelToLoad, stringValue);
        break;
    }
    case ButtonType::OpenUrl:
        device.OpenURL(publisher.developerPage);
        KestEvents::OpenMoreGames.Raise();
        break;
    case ButtonType::ApplicationQuit: device.Quit(); break;
    case ButtonType::LoadNextLevel: {
        eng::SceneManager &scenes = eng::Engine::Get().scenes();
        // Follows the build order: from the scene with build index 3 this requests index 4.
        scenes.LoadSceneAsync(scenes.GetActiveScene().buildIndex + 1);
        break;
    }
    case ButtonType::LoadLevel: eng::Engine::Get().scenes().LoadSceneAsync(levelToLoad); break;
    case ButtonType::LoadedLevel: {
        eng::SceneManager &scenes = eng::Engine::Get().scenes();
        // Loads the active scene again by its own name, through LoadScene rather than the
        // background load used by the other two level types.
        scenes.LoadScene(std::string_view(scenes.GetActiveScene().name));
        break;
    }
    case ButtonType::GamePaused:
        KestEvents::MuteSound.Raise();
        // At time scale 0 scaled game time stands still, so delayed KestAction routines wait until
        // the scale is raised again.
        eng::Time::SetTimeScale(0.0f);
        break;
    case ButtonType::Gameresumed:
        KestEvents::playSound.Raise();
        // Sets normal speed outright; a different scale in use before the pause is not restored.
        eng::Time::SetTimeScale(1.0f);
        break;
    case ButtonType::FbLike: device.OpenURL(publisher.socialPage); break;
    // Raises the same event as GamePaused but leaves the time scale alone, so the game runs on in
    // silence.
    case ButtonType::StopMusic: KestEvents::MuteSound.Raise(); break;
    case ButtonType::StartMusic: KestEvents::playSound.Raise(); break;
    case ButtonType::PramoteGame: device.OpenURL(publisher.promotedGamePage); break;
    case ButtonType::OpenReview: device.OpenURL(std::string(kReviewLinkPrefix) + device.PackageId()); break;
    // Reaches enabled KestAction objects in the ScriptCall state whose ScriptName equals this text
    // exactly. The tween type below sends the same field through another event.
    case ButtonType::KestActionScriptCall: KestEvents::KestActionCall.Raise(kestActionScriptIDName); break;
    case ButtonType::KestTweenScriptCall: KestEvents::KestTweenCall.Raise(kestActionScriptIDName); break;
    }

    // The cases above end in break rather than return so that control gets here for every button
    // type.
    if (canVibrate) device.Vibrate(kVibrationMilliseconds);
}
