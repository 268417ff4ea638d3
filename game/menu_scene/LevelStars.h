// LevelStars: at the finish of a ride, the level's stars, saved where the menu scene's level
// selection reads them ("Level_" + the level number, LevelUnLocker).
//
// The stars come from the race time (the HUD's INGameUI::currentRaceTime, read the frame after the
// finish, once the HUD has recorded it): at most `threeStarTimes[n]` seconds gives three, at most
// `twoStarTimes[n]` two, any finish one (both lists indexed by level number, entry 0 empty). The
// saved count only rises: a slower ride never takes a star away. A level without thresholds, or a
// race time that is not a positive number, still gets its one star, so finishing always opens the
// next level. A saved count outside 0..3 is logged and replaced.
//
// The won card shows the result: the first `starsEarned` of `Stars` light, and `starsText` says what
// the next star takes (optional, both).
//
// The thresholds are generated content (tools/contentgen) from the autopilot's verified time on each
// level: three stars a little slower than the autopilot, so a good rider can earn them, and the level
// checker proves the autopilot beats each three-star time.
#pragma once

#include "game/framework/KestEvent.h"

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <vector>

namespace eng {
class GameObject;
class Text;
} // namespace eng

class LevelStars : public eng::Behaviour {
    ENG_COMPONENT(LevelStars, eng::Behaviour)
public:
    static void Reflect(eng::TypeBuilder<LevelStars> &t);

    std::vector<float> threeStarTimes;
    std::vector<float> twoStarTimes;
    std::vector<eng::Ref<eng::GameObject>> Stars;
    eng::Ref<eng::Text> starsText;
    /// The stars of the last finish (0 before one).
    int starsEarned = 0;

    void OnEnable() override;
    void OnDisable() override;
    void OnGameComplete(const Sender &sender, const KestEventArgs &args);
    /// Scores a finish of level `inLevel` in `inRaceTime` seconds and saves it (what the finish does).
    void Record(int inLevel, float inRaceTime);
    /// Stars for a race time against two thresholds (0 or less: none set).
    static int StarsFor(float inRaceTime, float inThreeStars, float inTwoStars);

private:
    eng::Routine AfterTheFinish();
};
