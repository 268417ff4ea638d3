// KestEvent: one static multicast event of the hub, and KestDelegate, one subscription to it.
//
// A delegate is a function pointer plus an instance: no std::function, nothing allocated per call.
// Bind a member with `KestDelegate::Bind<&MyBehaviour::OnThing>(this)` or a free function with
// `KestDelegate::Function<&OnThing>()`; handlers take (const Sender&, const KestEventArgs&).
//
// Rules (the whole game relies on them):
// - Subscribe in OnEnable, Unsubscribe in OnDisable. Adding the same delegate twice adds it twice;
//   removing takes off the most recent matching one, like the multicast delegates this imitates.
// - Raise with no subscribers does nothing. Subscribers run in subscription order, on a snapshot of
//   the list taken when the raise begins: a delegate added by a handler waits for the next raise,
//   one removed by a handler still hears this raise if it had not yet. A handler may unsubscribe,
//   disable or destroy anything, itself included, and may raise events (nested raises).
// - A subscriber whose instance is an engine object that no longer exists is skipped, never called.
// - Raising costs no heap allocation: snapshots share one reserved scratch buffer, nested raises
//   stack up in it; it only grows if a raise ever has more subscribers than it has seen before.
// Main thread only.
#pragma once

#include "game/framework/Sender.h"

#include "engine/core/Object.h"

#include <cstddef>
#include <type_traits>
#include <vector>

namespace kest_detail {
/// The class that declares a handler member function.
template <class M> struct HandlerClass;
template <class C> struct HandlerClass<void (C::*)(const Sender &, const KestEventArgs &)> {
    using type = C;
};
template <auto Method> using HandlerClassOf = typename HandlerClass<decltype(Method)>::type;
} // namespace kest_detail

class KestDelegate {
public:
    using Thunk = void (*)(void *inInstance, const Sender &inSender, const KestEventArgs &inArgs);

    constexpr KestDelegate() = default;
    /// A raw subscription: `inThunk(inInstance, sender, args)`. `inOwner` (optional) is checked for
    /// liveness before every call.
    constexpr KestDelegate(Thunk inThunk, void *inInstance, eng::ObjectId inOwner = {})
        : mThunk(inThunk), mInstance(inInstance), mOwner(inOwner) {}

    /// The instance is taken as the class that declares the handler, so subscribing from a base
    /// class and unsubscribing from a subclass (or the other way round) names the same delegate.
    template <auto Method> static KestDelegate Bind(kest_detail::HandlerClassOf<Method> *inInstance) {
        using C = kest_detail::HandlerClassOf<Method>;
        KestDelegate d([](void *p, const Sender &s, const KestEventArgs &a) { (static_cast<C *>(p)->*Method)(s, a); },
                       inInstance);
        if constexpr (std::is_base_of_v<eng::Object, C>) d.mOwner = inInstance ? static_cast<eng::Object *>(inInstance)->GetId() : eng::ObjectId{};
        return d;
    }
    template <auto Fn> static KestDelegate Function() {
        return KestDelegate([](void *, const Sender &s, const KestEventArgs &a) { Fn(s, a); }, nullptr);
    }

    bool IsSet() const { return mThunk != nullptr; }
    /// False when its instance is an engine object that has been freed.
    bool IsAlive() const { return mOwner.IsNull() || eng::ObjectTable::Resolve(mOwner) != nullptr; }
    void Call(const Sender &inSender, const KestEventArgs &inArgs) const { mThunk(mInstance, inSender, inArgs); }
    bool operator==(const KestDelegate &o) const { return mThunk == o.mThunk && mInstance == o.mInstance; }

private:
    Thunk mThunk = nullptr;
    void *mInstance = nullptr;
    eng::ObjectId mOwner;
};

class KestEvent {
public:
    explicit KestEvent(const char *inName);
    KestEvent(const KestEvent &) = delete;
    KestEvent &operator=(const KestEvent &) = delete;

    const char *name() const { return mName; }

    void Subscribe(const KestDelegate &inDelegate);
    /// Removes the most recent matching subscription; false when there was none.
    bool Unsubscribe(const KestDelegate &inDelegate);
    template <auto Method> void Subscribe(kest_detail::HandlerClassOf<Method> *inInstance) { Subscribe(KestDelegate::Bind<Method>(inInstance)); }
    template <auto Method> bool Unsubscribe(kest_detail::HandlerClassOf<Method> *inInstance) {
        return Unsubscribe(KestDelegate::Bind<Method>(inInstance));
    }

    bool HasSubscribers() const { return !mSubscribers.empty(); }
    size_t SubscriberCount() const { return mSubscribers.size(); }
    bool IsSubscribed(const KestDelegate &inDelegate) const;

    /// Calls every subscriber of the snapshot; nothing when there is none (see the header notes).
    void Raise(const Sender &inSender = {}, const KestEventArgs &inArgs = {}) const;

    /// Drops every subscription (tests that must start from an empty hub).
    void Clear() { mSubscribers.clear(); }

private:
    const char *mName;
    std::vector<KestDelegate> mSubscribers;
};
