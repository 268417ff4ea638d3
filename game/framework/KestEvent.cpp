#include "game/framework/KestEvent.h"

#include <algorithm>

namespace {

constexpr size_t kInitialSubscribers = 16;
constexpr size_t kInitialScratch = 512;

/// Snapshots of the raises in progress, innermost last. Reserved once, before the game starts.
/// Never destroyed, so a raise from a late static destructor still finds it.
struct Scratch {
    std::vector<KestDelegate> buffer;
    Scratch() { buffer.reserve(kInitialScratch); }
};
Scratch &sScratch = *new Scratch;

/// Gives the scratch space of one raise back when it ends, whatever the handlers did.
class ScratchFrame {
public:
    ScratchFrame() : mStart(sScratch.buffer.size()) {}
    ~ScratchFrame() { sScratch.buffer.resize(mStart); }
    size_t start() const { return mStart; }

private:
    size_t mStart;
};

} // namespace

KestEvent::KestEvent(const char *inName) : mName(inName) { mSubscribers.reserve(kInitialSubscribers); }

void KestEvent::Subscribe(const KestDelegate &inDelegate) {
    if (inDelegate.IsSet()) mSubscribers.push_back(inDelegate);
}

bool KestEvent::Unsubscribe(const KestDelegate &inDelegate) {
    auto it = std::find(mSubscribers.rbegin(), mSubscribers.rend(), inDelegate);
    if (it == mSubscribers.rend()) return false;
    mSubscribers.erase(std::next(it).base());
    return true;
}

bool KestEvent::IsSubscribed(const KestDelegate &inDelegate) const {
    return std::find(mSubscribers.begin(), mSubscribers.end(), inDelegate) != mSubscribers.end();
}

void KestEvent::Raise(const Sender &inSender, const KestEventArgs &inArgs) const {
    if (mSubscribers.empty()) return;
    ScratchFrame frame;
    std::vector<KestDelegate> &buf = sScratch.buffer;
    buf.insert(buf.end(), mSubscribers.begin(), mSubscribers.end());
    const size_t end = buf.size();
    // Indices, not iterators: a nested raise appends to the same buffer and may move it.
    for (size_t i = frame.start(); i < end; ++i) {
        KestDelegate d = buf[i];
        if (d.IsAlive()) d.Call(inSender, inArgs);
    }
}
