// videoUnlockLevel: the offer to open the next locked level by watching a rewarded video. When
// enabled, `buttonText` says whether a video can be shown ("Watch Video " or "Not Available NOW"),
// and the key the next video fills ("nextLevel", "Level_2" at first) takes the place of "#####" in
// `infoText` (put back when the panel is disabled).
//
// Buttons: a name containing "watchVideo" asks for a rewarded video (Kest::ShowVideoReWard); one
// containing "backToLevelSelection" goes back to the level panel `LevelSelMenu`. OnVideoWatched is
// the reward, for the rewarded-video service to call when a video was watched to the end: the level
// named by `nextLevel` gets three stars (which opens the one after it) and "nextLevel" moves on one.
// A saved "nextLevel" that is not "Level_" + a positive number is logged and started again at
// "Level_2".
#pragma once

#include "game/framework/Kest.h"

#include "engine/core/Ref.h"

#include <string>

namespace eng {
class GameObject;
class Text;
} // namespace eng

class videoUnlockLevel : public Kest {
    ENG_COMPONENT(videoUnlockLevel, Kest)
public:
    static void Reflect(eng::TypeBuilder<videoUnlockLevel> &t);

    std::string nextLevel;
    eng::Ref<eng::Text> infoText;
    eng::Ref<eng::Text> buttonText;
    eng::Ref<eng::GameObject> LevelSelMenu;

    void OnEnable() override;
    void OnDisable() override;
    void OnButtonClick(const Sender &sender, const KestEventArgs &args) override;
    void OnVideoWatched();

private:
    void BackToLevels();
};
