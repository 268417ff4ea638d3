// GameStatics: the one list of every static of the game that lives across scenes (the hub's subscriber
// lists, the ride counters of Kest, the resolution manager's flags, the published engine source, the
// singletons' held instances, and whatever later owners add), and the one call that puts them all back
// at their start-of-run values.
//
// Each owner registers its statics once at start-up, from its library's registration function
// (RegisterFramework, ...): Add(name, &static) for a plain value, whose start value is the one it holds
// when first added, and Add(name, &event) for a hub event, whose start is "no subscribers". Adding the
// same address again changes nothing, so registration may run any number of times. ResetAll() is what
// tests call to start like a fresh run; nothing in the game calls it.
//
// Main thread only.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

class KestEvent;

class GameStatics {
public:
    /// A value static (int, bool, float, std::string, eng::Ref<T>, ...): reset copies its start back.
    template <class T> static void Add(std::string inName, T *inStatic) {
        Track(std::move(inName), inStatic, std::make_shared<T>(*inStatic),
              [](void *ioStatic, const void *inStart) { *static_cast<T *>(ioStatic) = *static_cast<const T *>(inStart); });
    }
    /// A hub event: reset drops every subscription.
    static void Add(std::string inName, KestEvent *inEvent);

    /// Every registered static back at its start value.
    static void ResetAll();
    /// The registered names, in registration order ("Kest::RetryCountLeft", "KestEvents::OnGameStart").
    static std::vector<std::string> Names();

private:
    using ResetFn = void (*)(void *ioStatic, const void *inStart);
    static void Track(std::string inName, void *inStatic, std::shared_ptr<const void> inStart, ResetFn inReset);
};
