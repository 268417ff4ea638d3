// Singleton<T>: a behaviour type with one process-wide instance that creates itself on first use.
//
// Reading mInstance(): the held instance if it still exists. Otherwise the live (active) objects of
// type T are looked up: exactly one is adopted (its object is renamed after T, and stays in its
// scene); several are all destroyed (at the end of the frame) and, like none, lead to a new object
// named after T carrying a fresh T, kept across scene loads. Writing stores the value when it is a
// T, otherwise clears the held instance.
//
//     class game_data : public eng::Behaviour, public Singleton<game_data> { ... };
//     game_data::Instance()->level_no = 3;
//
// Needs a running Engine (World) for look-ups and creation. Main thread only.
#pragma once

#include "game/framework/GameStatics.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"

#include <vector>

template <class T> class Singleton {
public:
    static T *mInstance() {
        if (T *held = _mInstance.Get()) return held;
        eng::World &world = eng::World::Get();
        std::vector<T *> found = world.FindObjectsOfType<T>();
        if (found.size() == 1) {
            found[0]->gameObject()->SetName(T::StaticType().name);
            _mInstance = found[0];
            return found[0];
        }
        for (T *duplicate : found) world.Destroy(duplicate->gameObject());
        eng::GameObject *go = world.CreateObject(T::StaticType().name);
        T *created = go->AddComponent<T>();
        world.DontDestroyOnLoad(go);
        _mInstance = created;
        return created;
    }
    static void mInstance(eng::Component *inValue) { _mInstance = dynamic_cast<T *>(inValue); }

    static T *Instance() { return mInstance(); }
    /// The held instance without finding or creating one (may be null).
    static T *Peek() { return _mInstance.Get(); }
    /// Lists the held instance with GameStatics (the next access after a reset finds or creates one).
    static void RegisterStatics() { GameStatics::Add(std::string("Singleton<") + T::StaticType().name + ">::_mInstance", &_mInstance); }

protected:
    Singleton() = default;

private:
    static inline eng::Ref<T> _mInstance;
};
