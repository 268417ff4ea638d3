// Loading: the menu scene's loading panel, which loads the level chosen last ("LevelName").
//
// When enabled: the label reads "1%", the bar is empty, the heading texts are (re)filled ("Loading"
// and then one to five dots), and the waiting routine loadLevel starts: one second of game time, then
// the background load of the scene named by "LevelName", waited for until it completes; the new scene
// replaces the menu then. While the load runs, every frame shows its progress p (0 to 0.9):
//   bar      Remap(p, 0, 0.9, 0, 1), kept within 0..1
//   label    the bar × 100, rounded (halves to even), followed by "%"
//   heading  loadingStrings[round(Remap(p, 0, 0.9, 0, count − 1))], at most the last entry
//
// A "LevelName" that is absent or names no scene starts no load: the panel stays at "1%", the name is
// logged, and `failedNotice` (when set) tells the player the level could not be found and offers the
// way back to the level selection (BackToLevelSelection).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <memory>
#include <string>
#include <vector>

namespace eng {
class GameObject;
class Image;
class SceneLoadOperation;
class Text;
} // namespace eng

class Loading : public eng::Behaviour {
    ENG_COMPONENT(Loading, eng::Behaviour)
public:
    static void Reflect(eng::TypeBuilder<Loading> &t);

    eng::Ref<eng::Image> progressBallImage;
    eng::Ref<eng::Text> loadinTextCount;
    eng::Ref<eng::Text> loadingHeader;
    std::vector<std::string> loadingStrings;
    std::shared_ptr<eng::SceneLoadOperation> async;
    /// Not used (kept for the scene data's shape).
    float startingVolume = 0.0f;
    /// Shown when the level cannot be found (optional).
    eng::Ref<eng::GameObject> failedNotice;
    eng::Ref<eng::Text> failedText;

    static constexpr float kStartDelay = 1.0f;

    void OnEnable() override;
    void Update() override;
    eng::Routine loadLevel();
    /// The bar, label and heading for a load progress (what each frame of a load shows).
    void ShowProgress(float inProgress);
    /// Leaves a panel whose level could not be found: back to the level selection.
    void BackToLevelSelection();
};
