// LevelUnLocker: one level button of a world panel. 0.2 s after the button is enabled (ShowStars):
//
//   1. n = the number in the button's name ("Level_5" gives 5); `levelCount` shows n and takes no
//      touches. The pressable image `buttonImage` takes the button's name after `levelScenePrefix`
//      (the world's, "Airport"): it is named like the level's scene, so its release announces
//      "AirportLevel_5" to the level selection (LevelSelectScript).
//   2. The level is open when the level before it has stars ("Level_" + (n − 1) non-zero; absent
//      counts as 0), and the first level of every world is open from the start: the button that is
//      its panel's template (LevelButtonCreator::FirstButton), and level 1. Open: the lock hides and
//      the image takes touches; otherwise the lock shows and the image ignores them.
//   3. `awardedStars` = the key named like the button ("Level_5", 0 to 3): the first that many
//      `Stars` show (the rest hide). A level with stars is open too (a rewarded unlock gives stars
//      to a level whose predecessor has none).
//
// A stored star count outside 0..3 is logged and read as what it can mean (clamped). A button name
// without a number is a content error: logged, the button stays locked.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <string>
#include <vector>

namespace eng {
class GameObject;
class Image;
class Text;
} // namespace eng

class LevelUnLocker : public eng::Behaviour {
    ENG_COMPONENT(LevelUnLocker, eng::Behaviour)
public:
    static void Reflect(eng::TypeBuilder<LevelUnLocker> &t);

    eng::Ref<eng::GameObject> lockButton;
    eng::Ref<eng::Text> levelCount;
    eng::Ref<eng::Image> buttonImage;
    std::vector<eng::Ref<eng::GameObject>> Stars;
    int awardedStars = 0;
    /// What the level scenes of this button's world start with ("Airport", "Forest", "Water").
    std::string levelScenePrefix;

    static constexpr float kShowDelay = 0.2f;

    void OnEnable() override;
    void ShowStars();
    /// Whether the level is open (after ShowStars has run).
    bool IsOpen() const { return mOpen; }
    /// The first level of its world: its panel's template, or level 1.
    bool IsFirstOfWorld(int inLevel) const;

private:
    bool mOpen = false;
};
