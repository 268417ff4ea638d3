// KestButton: the framework's UI button. A finger lift on it announces the button's object name to
// the whole scene (buttonUp: every enabled Kest hears it through OnButtonClick), and it can perform
// one configured action itself (ButtonType): show or hide objects, enable a behaviour, store a
// value, load a scene, pause, open a link, call a named action or tween.
//
// Actions run on release, through the name: while enabled, each KestButton listens to buttonUp and,
// when the released name CONTAINS its own object name, schedules ButtonAction after DelayInAction
// seconds of scaled game time (so at time scale 0 a delayed action waits). A release on "Restart"
// therefore also triggers an enabled button named "start". Submit (keyboard or controller confirm)
// on the selected button does the same with the selected object's name.
//
// Missing references (ObjectToActivate, behaviour) are configuration errors: editor validation logs
// them when the scene loads, and at run time the step that needs the reference is skipped.
#pragma once

#include "game/framework/KestEvent.h"

#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/ui/EventSystem.h"

#include <span>
#include <string>
#include <utility>

enum class ButtonType : int {
    EventGenerator = 0,
    TargetActiveDeactiveParent = 1,
    TargetActiveOnly = 2,
    ScriptActive = 3,
    ScriptDisable = 4,
    SetPlayerPrefence = 5,
    SetPlayerPrefenceInt = 6,
    OpenUrl = 7,
    ApplicationQuit = 8,
    LoadNextLevel = 9,
    LoadLevel = 10,
    LoadedLevel = 11,
    GamePaused = 12,
    Gameresumed = 13,
    FbLike = 14,
    StopMusic = 15,
    StartMusic = 16,
    PramoteGame = 17,
    OpenReview = 18,
    KestActionScriptCall = 19,
    KestTweenScriptCall = 20,
};

template <> struct eng::EnumNames<ButtonType> {
    static std::span<const std::pair<const char *, ButtonType>> Get();
};

class KestButton : public eng::Behaviour,
                   public eng::IPointerDownHandler,
                   public eng::IPointerUpHandler,
                   public eng::ISubmitHandler {
    ENG_COMPONENT(KestButton, eng::Behaviour)
public:
    static void Reflect(eng::TypeBuilder<KestButton> &t);

    ButtonType SelectedButtonType = ButtonType::EventGenerator;
    eng::Ref<eng::GameObject> ObjectToActivate;
    eng::Ref<eng::GameObject> ObjectToDeActivate;
    eng::Ref<eng::Behaviour> behaviour;
    /// The key of the two store actions.
    std::string stringValue = "PlayerIndex";
    float DelayInAction = 0.0f;
    /// A scene name, or the value the store actions write.
    std::string levelToLoad;
    /// The name the two script-call actions send.
    std::string kestActionScriptIDName;
    bool canVibrate = true;

    /// Raised with the object name on press and on release (the hub contract; see Kest).
    static KestEvent buttonDown;
    static KestEvent buttonUp;
    /// Lists the two events with GameStatics.
    static void RegisterStatics();

    /// The review link's fixed form; the application id follows it.
    static constexpr std::string_view kReviewLinkPrefix = "market://details?id=";
    static constexpr int kVibrationMilliseconds = 5;

    void OnPointerDown(const eng::PointerEventData &inEvent) override;
    void OnPointerUp(const eng::PointerEventData &inEvent) override;
    void OnSubmit() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnValidate() override;

    /// The buttonUp handler: schedules ButtonAction when the released name contains this one's.
    void onButtonDown(const Sender &sender, const KestEventArgs &args);
    /// Declared for the contract; does nothing.
    void onButtonUp(const Sender &sender, const KestEventArgs &args);
    /// Click cue, the configured action, then the vibration.
    void ButtonAction();
};
