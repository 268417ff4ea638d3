// LevelButtonCreator: makes a world panel's level buttons from one template, once, when it starts.
// The template `FirstButton` is named prefix + "_" + its number a ("Level_9"); with N =
// `ObjToCreateCount` (the template counted), N − 1 copies numbered a + 1 to a + N − 1 are made under
// this object, each named prefix + "_" + its number, so the panel ends with buttons a to a + N − 1.
// Afterwards `startingNumber` is a + 1 and `ObjToCreateCount` N + a + 1 (as the scene data expects);
// `DoOnce` stops a second run. A template name of another form is a content error: logged, nothing
// made.
//
// LevelObject: an empty marker behaviour.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class GameObject;
}

class LevelButtonCreator : public eng::Behaviour {
    ENG_COMPONENT(LevelButtonCreator, eng::Behaviour)
public:
    static void Reflect(eng::TypeBuilder<LevelButtonCreator> &t);

    eng::Ref<eng::GameObject> FirstButton;
    int ObjToCreateCount = 20;
    int startingNumber = 0;
    bool DoOnce = false;

    void Start() override;
    /// Makes the buttons now (what Start does).
    void CreateButtons();
};

class LevelObject : public eng::Behaviour {
    ENG_COMPONENT(LevelObject, eng::Behaviour)
public:
    static void Reflect(eng::TypeBuilder<LevelObject> &) {}
};
