/*
 * Keeps one list of notices, at most one per key. Post and Show both go through Put, and expired
 * entries leave only when Visible runs, directly or through Find.
 */
#include "engine/core/Notices.h"

#include "engine/core/Time.h"

#include <algorithm>

namespace eng {

namespace {
std::vector<Notice> &List() {
    static std::vector<Notice> sList;
    return sList;
}

void Put(std::string_view inKey, std::string inText, double inUntil) {
    auto &list = List();
    auto it = std::find_if(list.begin(), list.end(), [&](const Notice &n) { return n.key == inKey; });
    if (it != list.end()) {
        // Same key again (a condition seen every frame): one notice, its words and time renewed.
        it->text = std::move(inText);
        // The entry keeps its place in the list, and a timed notice can become a lasting one or
        // the reverse.
        it->until = inUntil;
        return;
    }
    list.push_back({std::string(inKey), std::move(inText), inUntil});
}
} // namespace

namespace Notices {

void Post(std::string_view inKey, std::string inText, double inSeconds) {
    // Negative seconds count as zero, so the notice has expired by the next Visible.
    Put(inKey, std::move(inText), Time::State().realtime + std::max(0.0, inSeconds));
}

void Show(std::string_view inKey, std::string inText) { Put(inKey, std::move(inText), -1.0); }

void Clear(std::string_view inKey) {
    auto &list = List();
    std::erase_if(list, [&](const Notice &n) { return n.key == inKey; });
}

const std::vector<Notice> &Visible() {
    const double now = Time::State().realtime;
    auto &list = List();
    std::erase_if(list, [&](const Notice &n) { return n.until >= 0.0 && n.until <= now; });
    return list;
}

const Notice *Find(std::string_view inKey) {
    // The returned pointer points into the list, so use it before the next call that changes the
    // list.
    for (const Notice &n : Visible())
        if (n.key == inKey) return &n;
    return nullptr;
}

void Reset() { List().clear(); }

} // namespace Notices

} // namespace eng
