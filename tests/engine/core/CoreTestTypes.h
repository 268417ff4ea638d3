// Component types used only by the core tests: a probe that logs its lifecycle calls, and a
// component with one field of every supported kind.
#pragma once

#include "engine/core/AnimationCurve.h"
#include "engine/core/BoundAction.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Prefab.h"
#include "engine/core/Routine.h"

#include <functional>
#include <string>
#include <vector>

namespace coretest {

using namespace eng;

/// Registers the core types and the test types below; every core test fixture calls it first.
void RegisterCoreTestTypes();

/// Every probe appends "label.Call" to this log.
std::vector<std::string> &CallLog();

class Probe : public Behaviour {
    ENG_COMPONENT(Probe, Behaviour)
public:
    static void Reflect(TypeBuilder<Probe> &t);

    std::string label = "p";
    int counter = 0;
    std::function<void(Probe &, const char *)> hook;  // runs after logging each call

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

    void Bump() { ++counter; }
    void Add(int inAmount) { counter += inAmount; }
    void Say(std::string inText) { CallLog().push_back(label + ".Say(" + inText + ")"); }

private:
    void Note(const char *inCall) {
        CallLog().push_back(label + "." + inCall);
        if (hook) hook(*this, inCall);
    }
};

enum class Mood { Calm = 0, Angry = 3 };

struct Pair {
    static void Reflect(RecordBuilder<Pair> &r);
    Ref<GameObject> Target;
    Ref<Transform> ReTarget;
};

class Everything : public Behaviour {
    ENG_COMPONENT(Everything, Behaviour)
public:
    static void Reflect(TypeBuilder<Everything> &t);

    bool flag = false;
    int number = 1;
    float amount = 0.5f;
    std::string text = "x";
    Vec3 where;
    Color tint = Color::White();
    Mood mood = Mood::Calm;
    Ref<GameObject> other;
    Ref<Probe> probe;
    Ref<Transform> spot;
    std::vector<int> list;
    std::vector<Pair> pairs;
    AnimationCurve curve;
    BoundAction onDone;
    PrefabRef blueprint;
};

/// Alternatives of which one is used (read when used), next to one prefab used at once.
class Chooser : public Behaviour {
    ENG_COMPONENT(Chooser, Behaviour)
public:
    static void Reflect(TypeBuilder<Chooser> &t);
    std::vector<LazyPrefabRef> choices;
    PrefabRef now;
};

/// A routine owner for scheduler tests.
class Waiter : public Behaviour {
    ENG_COMPONENT(Waiter, Behaviour)
public:
    static void Reflect(TypeBuilder<Waiter> &t);
    std::vector<std::string> events;
    void Ping() { events.push_back("Ping@" + std::to_string(Engine::Get().time().frameCount)); }
};

} // namespace coretest
