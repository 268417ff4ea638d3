/*
 * Runs delayed calls when their time comes and resumes coroutines when their waits are over. Both
 * lists may change while their own entries run, since a called operation or routine can start,
 * stop or cancel others. Delayed calls cope by searching the list afresh after each call. Routines
 * cope through mResumeDepth: while it is above zero, stopped entries are only marked, and Sweep
 * frees and erases them once the outermost resume has returned.
 */
#include "engine/core/Scheduler.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeInfo.h"

#include <algorithm>

namespace eng {

// Entries own their coroutine frames through plain handles, which free nothing by themselves.
Scheduler::~Scheduler() {
    for (Entry &e : mRoutines)
        if (e.handle) e.handle.destroy();
}

// --- delayed calls ---------------------------------------------------------------------------------

void Scheduler::Invoke(Behaviour *inTarget, const OpInfo *inOp, double inDue, float inRepeat) {
    mInvokes.push_back({Ref<Behaviour>(inTarget), inOp, inDue, inRepeat, mInvokeSeq++});
}

void Scheduler::CancelInvoke(const Behaviour *inTarget, std::string_view inOp) {
    std::erase_if(mInvokes, [&](const PendingInvoke &p) {
        return p.target.GetId() == inTarget->GetId() && (inOp.empty() || p.op->name == inOp);
    });
}

bool Scheduler::IsInvoking(const Behaviour *inTarget, std::string_view inOp) const {
    return std::any_of(mInvokes.begin(), mInvokes.end(), [&](const PendingInvoke &p) {
        return p.target.GetId() == inTarget->GetId() && (inOp.empty() || p.op->name == inOp);
    });
}

// Each round picks the earliest due call, ties going to the lower sequence number, until none is
// left. Starting over each time keeps the search valid when a call adds or removes entries.
void Scheduler::RunDueInvokes(double inGameTime) {
    // Calls scheduled while this pass runs (sequence numbers from here on) wait for the next frame.
    uint64_t passLimit = mInvokeSeq;
    for (;;) {
        int best = -1;
        for (int i = 0; i < (int)mInvokes.size(); ++i) {
            const PendingInvoke &p = mInvokes[i];
            if (p.seq >= passLimit || p.due > inGameTime) continue;
            if (best < 0 || p.due < mInvokes[best].due || (p.due == mInvokes[best].due && p.seq < mInvokes[best].seq))
                best = i;
        }
        if (best < 0) break;
        // Works on a copy, and updates or erases the entry before the call, because the operation
        // may reshape mInvokes or cancel its own repeat.
        PendingInvoke call = mInvokes[best];
        if (call.repeat > 0.0f) {
            mInvokes[best].due += call.repeat;
            // Missed repeats are skipped, not caught up: with repeat 0.5, due 1.0 and game time
            // 1.7, the next due would be 1.5, already past, so it becomes 2.2.
            if (mInvokes[best].due <= inGameTime) mInvokes[best].due = inGameTime + call.repeat;
        } else {
            mInvokes.erase(mInvokes.begin() + best);
        }
        if (Behaviour *b = call.target.Get())
            if (!b->IsBeingDestroyed()) call.op->invoke(b, Value{});
    }
    std::erase_if(mInvokes, [](const PendingInvoke &p) { return !p.target.IsValid(); });
}

// --- routines --------------------------------------------------------------------------------------

void Scheduler::StartRoutine(Behaviour *inOwner, Routine &&inRoutine, std::string_view inName) {
    // Ownership of the frame passes to this method, which must either destroy it or store it in
    // mRoutines.
    Routine::Handle h = inRoutine.Release();
    if (!h) return;
    if (!inOwner || !inOwner->gameObject() || !inOwner->gameObject()->activeInHierarchy()) {
        // Starting a routine on an inactive object does nothing, as in the engine this imitates.
        h.destroy();
        return;
    }
    mRoutines.push_back({Ref<Behaviour>(inOwner), inOwner->gameObject(), std::string(inName), h, false});
    // Kept as an index because the routine may start others while it runs, and a growing vector
    // would invalidate a reference.
    size_t index = mRoutines.size() - 1;
    ++mResumeDepth;
    h.resume();  // runs to the first wait
    --mResumeDepth;
    Entry &e = mRoutines[index];
    if (e.handle.done()) Kill(e);
    if (mResumeDepth == 0 && mNeedsSweep) Sweep();
}

// Marks the entry and, when no routine is being resumed, frees its frame at once. Clearing the
// handle keeps Sweep and the destructor from destroying it twice.
void Scheduler::Kill(Entry &ioEntry) {
    ioEntry.stopped = true;
    mNeedsSweep = true;
    // A routine that is running right now (it stopped itself) is freed by the sweep after it yields.
    if (mResumeDepth == 0 && ioEntry.handle) {
        ioEntry.handle.destroy();
        ioEntry.handle = {};
    }
}

void Scheduler::StopRoutine(const Behaviour *inOwner, std::string_view inName) {
    for (Entry &e : mRoutines)
        if (!e.stopped && e.owner.GetId() == inOwner->GetId() && (inName.empty() || e.name == inName)) Kill(e);
    if (mResumeDepth == 0) Sweep();
}

// Matches the object and not the owner, so it stops the routines of all behaviours on it.
void Scheduler::StopRoutinesOf(const GameObject *inObject) {
    bool any = false;
    for (Entry &e : mRoutines)
        if (!e.stopped && e.object == inObject) {
            Kill(e);
            any = true;
        }
    if (any && mResumeDepth == 0) Sweep();
}

size_t Scheduler::RoutineCount() const {
    return (size_t)std::count_if(mRoutines.begin(), mRoutines.end(), [](const Entry &e) { return !e.stopped; });
}

void Scheduler::DropDead() {
    for (Entry &e : mRoutines)
        if (!e.stopped && !e.owner.IsValid()) Kill(e);
    std::erase_if(mInvokes, [](const PendingInvoke &p) { return !p.target.IsValid(); });
    if (mResumeDepth == 0) Sweep();
}

// Must run only at resume depth 0: erasing shifts the indices that Resume and StartRoutine hold,
// and a frame may not be destroyed while it is running.
void Scheduler::Sweep() {
    for (Entry &e : mRoutines)
        if (e.stopped && e.handle) {
            e.handle.destroy();
            e.handle = {};
        }
    std::erase_if(mRoutines, [](const Entry &e) { return e.stopped; });
    mNeedsSweep = false;
}

// The fixed pass answers only physics-step waits and the frame pass all the others, so no wait is
// served by both. Counters compare strictly: a wait holding frame 10 is ready from frame 11. A
// missing condition or operation counts as met.
static bool Ready(const RoutineWait &w, bool inFixedPass) {
    const TimeState &t = Time::State();
    if (inFixedPass) return w.kind == RoutineWait::Kind::FixedStep && t.fixedStepCount > w.fixedStep;
    switch (w.kind) {
    case RoutineWait::Kind::NextFrame: return t.frameCount > w.frame;
    case RoutineWait::Kind::GameTime: return t.time >= w.until;
    case RoutineWait::Kind::RealTime: return t.realtime >= w.until;
    case RoutineWait::Kind::FixedStep: return false;
    case RoutineWait::Kind::Condition: return !w.condition || w.condition();
    case RoutineWait::Kind::Async: return !w.operation || w.operation->isDone();
    }
    return false;
}

void Scheduler::Resume(bool inFixedPass) {
    // Only routines that existed when the pass began; new ones already ran to their first wait.
    size_t n = mRoutines.size();
    ++mResumeDepth;
    for (size_t i = 0; i < n; ++i) {
        if (mRoutines[i].stopped) continue;
        // The handle is copied because resuming can reallocate mRoutines; the index stays right
        // since nothing is erased during the pass.
        Routine::Handle h = mRoutines[i].handle;
        // Checked before resuming, so a routine does not run on after its behaviour is gone.
        if (!mRoutines[i].owner.IsValid()) {
            Kill(mRoutines[i]);
            continue;
        }
        if (!Ready(h.promise().wait, inFixedPass)) continue;
        h.resume();
        if (h.done()) Kill(mRoutines[i]);
    }
    --mResumeDepth;
    if (mNeedsSweep && mResumeDepth == 0) Sweep();
}

void Scheduler::ResumeFrameRoutines() { Resume(false); }
void Scheduler::ResumeFixedRoutines() { Resume(true); }

} // namespace eng
