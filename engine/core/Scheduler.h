// Scheduler: delayed calls of by-name operations and the routines of behaviours.
//
// Delayed calls run in scaled game time in the "routines and delayed calls" phase after the frame
// update, earliest first; a call scheduled while that phase runs waits for the next frame. They run
// while their behaviour exists, whatever its enabled state, and die with it. Routines are described
// in Routine.h. Steady state costs no allocation: lists are reused.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Behaviour;
class GameObject;
struct OpInfo;

class Scheduler {
public:
    ~Scheduler();

    void Invoke(Behaviour *inTarget, const OpInfo *inOp, double inDue, float inRepeat);
    void CancelInvoke(const Behaviour *inTarget, std::string_view inOp);  // empty name: all of them
    bool IsInvoking(const Behaviour *inTarget, std::string_view inOp) const;
    void RunDueInvokes(double inGameTime);

    void StartRoutine(Behaviour *inOwner, Routine &&inRoutine, std::string_view inName);
    void StopRoutine(const Behaviour *inOwner, std::string_view inName);  // empty name: all of them
    void StopRoutinesOf(const GameObject *inObject);
    /// After the frame update: frame, time, condition and async waits.
    void ResumeFrameRoutines();
    /// After each physics step: physics-step waits.
    void ResumeFixedRoutines();
    size_t RoutineCount() const;
    size_t InvokeCount() const { return mInvokes.size(); }
    /// Drops everything that belongs to a dead behaviour (called when objects are destroyed).
    void DropDead();

private:
    struct PendingInvoke {
        Ref<Behaviour> target;
        const OpInfo *op;
        double due;
        float repeat;
        uint64_t seq;
    };
    struct Entry {
        Ref<Behaviour> owner;
        const GameObject *object;
        std::string name;
        Routine::Handle handle;
        bool stopped = false;
    };
    void Resume(bool inFixedPass);
    void Kill(Entry &ioEntry);
    void Sweep();

    std::vector<PendingInvoke> mInvokes;
    uint64_t mInvokeSeq = 0;
    std::vector<Entry> mRoutines;
    int mResumeDepth = 0;
    bool mNeedsSweep = false;
};

} // namespace eng
