// PhysicsWorld: the wheel registry (the wheel model itself is WheelSim.cpp).
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Log.h"
#include "engine/physics/bullet/WorldImpl.h"

#include <algorithm>

namespace eng {

using namespace physics_detail;

// Keeps the registry that owns the WheelSim objects and hands out WheelId handles to them. A
// wheel's slot is known to the mWheels store, its body's wheels list and mWheelOrder, and creation
// and destruction update all three together. Lookups through a handle that names no wheel give
// null or false, and GetWheel lends a pointer that the registry still owns.
WheelId PhysicsWorld::CreateWheel(BodyId inBody, const WheelDesc &inDesc) {
    Impl &im = *mImpl;
    BodyRec *b = im.Body(inBody);
    if (!b) {
        Log::Error("physics: wheel needs a live body");
        return {};
    }
    WheelId id = im.mWheels.Add(std::unique_ptr<WheelSim>(new WheelSim(*this, inBody, inDesc)));
    b->wheels.push_back(id.Slot());
    im.mWheelOrder.push_back(id.Slot());
    return id;
}

void PhysicsWorld::DestroyWheel(WheelId inWheel) {
    Impl &im = *mImpl;
    std::unique_ptr<WheelSim> *w = im.mWheels.Get(inWheel);
    if (!w) return;
    if (BodyRec *b = im.Body((*w)->GetBody())) b->wheels.erase(std::remove(b->wheels.begin(), b->wheels.end(), inWheel.Slot()), b->wheels.end());
    im.mWheelOrder.erase(std::remove(im.mWheelOrder.begin(), im.mWheelOrder.end(), inWheel.Slot()), im.mWheelOrder.end());
    // Comes last: w points into this store, and the body lookup above still reads the wheel
    // through it.
    im.mWheels.RemoveAt(inWheel.Slot());
}

bool PhysicsWorld::IsValid(WheelId inWheel) const { return mImpl->mWheels.Get(inWheel) != nullptr; }

WheelSim *PhysicsWorld::GetWheel(WheelId inWheel) {
    std::unique_ptr<WheelSim> *w = mImpl->mWheels.Get(inWheel);
    return w ? w->get() : nullptr;
}

const WheelSim *PhysicsWorld::GetWheel(WheelId inWheel) const {
    const std::unique_ptr<WheelSim> *w = mImpl->mWheels.Get(inWheel);
    return w ? w->get() : nullptr;
}

} // namespace eng
