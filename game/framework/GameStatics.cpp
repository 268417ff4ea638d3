/*
 * Keeps a list of registered variables by address, each with a typed reset function behind void
 * pointers and, for plain values, a copy of the start value. Track fills the list and ResetAll
 * runs the functions in registration order.
 */
#include "game/framework/GameStatics.h"

#include "game/framework/KestEvent.h"

namespace {

struct Entry {
    std::string name;
    void *address;
    std::shared_ptr<const void> start;
    void (*reset)(void *, const void *);
};

std::vector<Entry> &Entries() {
    // Built on first use, so registering does not depend on the order in which file-scope statics
    // are constructed.
    static std::vector<Entry> sEntries;
    return sEntries;
}

} // namespace

void GameStatics::Track(std::string inName, void *inStatic, std::shared_ptr<const void> inStart, ResetFn inReset) {
    for (const Entry &e : Entries())
        if (e.address == inStatic) return;  // the first registration's start value stands
    Entries().push_back({std::move(inName), inStatic, std::move(inStart), inReset});
}

void GameStatics::Add(std::string inName, KestEvent *inEvent) {
    // The start is null because clearing needs no stored value.
    Track(std::move(inName), inEvent, nullptr, [](void *ioEvent, const void *) { static_cast<KestEvent *>(ioEvent)->Clear(); });
}

void GameStatics::ResetAll() {
    for (const Entry &e : Entries()) e.reset(e.address, e.start.get());
}

std::vector<std::string> GameStatics::Names() {
    std::vector<std::string> out;
    for (const Entry &e : Entries()) out.push_back(e.name);
    return out;
}
