// Share: sends the game's recommendation to other apps. On a phone the text goes to the platform's
// share sheet (the Android share class, behind DeviceServices::Share); a desktop has no share sheet,
// so there it goes to the clipboard and a short notice tells the player so. An iPhone build shares
// nothing (there is no share class for it).
//
// The recommendation: the game's display title (the publisher's product name) as the headline,
// "Real awesome game" as the subject and "Try this game as a challenge " followed by the rate-us
// address (empty until a `links` component has run in this launch) as the text.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

#include <string>
#include <string_view>

class Share : public eng::Behaviour {
    ENG_COMPONENT(Share, eng::Behaviour)
public:
    static void Reflect(eng::TypeBuilder<Share> &t);

    /// The key of the notice a desktop share posts (eng::Notices).
    static constexpr std::string_view kNoticeKey = "share";

    void Start() override;
    void OnDestroy() override;
    void share_game();
    void CallShare();
    void CallShare(std::string_view handline, std::string_view subject, std::string_view text);
    /// Waits a frame, turns the screen to portrait, shares, waits three frames.
    void go_to_portrait();

    /// The standard recommendation's text.
    static std::string RecommendationText();

private:
    eng::Routine GoToPortrait();
};
