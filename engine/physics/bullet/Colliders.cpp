// PhysicsWorld: colliders.
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/physics/bullet/Convert.h"
#include "engine/physics/bullet/WorldImpl.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace eng {

using namespace physics_detail;

namespace {

bool Finite(const Vec3 &inV) { return std::isfinite(inV.x) && std::isfinite(inV.y) && std::isfinite(inV.z); }

// Clamps instead of refusing, so the stored layer can serve as a bit position in a 32-bit layer
// mask: -3 becomes 0 and 40 becomes 31, with an error logged in both cases.
int CheckedLayer(int inLayer) {
    if (inLayer >= 0 && inLayer < PhysicsWorld::kLayerCount) return inLayer;
    Log::Error("physics: collider layer {} is outside 0..31, using {}", inLayer, std::clamp(inLayer, 0, 31));
    return std::clamp(inLayer, 0, 31);
}

// Validates the input, then builds the flat arrays that Bullet reads in place. Returns null on bad
// input, which CreateCollider turns into an empty id.
std::unique_ptr<MeshStorage> BuildMesh(const ColliderDesc &inDesc) {
    if (inDesc.indices.empty() || inDesc.indices.size() % 3 != 0) {
        Log::Error("physics: triangle mesh needs a non-zero multiple of 3 indices, got {}", inDesc.indices.size());
        return nullptr;
    }
    // Bullet takes the counts as int and the indices are stored as int. The loop below then holds
    // each index under the vertex count, so it fits in int as well.
    if (inDesc.vertices.size() > static_cast<size_t>(std::numeric_limits<int>::max()) ||
        inDesc.indices.size() > static_cast<size_t>(std::numeric_limits<int>::max())) {
        Log::Error("physics: triangle mesh too large");
        return nullptr;
    }
    for (uint32_t i : inDesc.indices) {
        if (i >= inDesc.vertices.size()) {
            Log::Error("physics: triangle mesh index {} out of range ({} vertices)", i, inDesc.vertices.size());
            return nullptr;
        }
    }
    auto mesh = std::make_unique<MeshStorage>();
    mesh->vertices.reserve(inDesc.vertices.size() * 3);
    for (const Vec3 &v : inDesc.vertices) {
        if (!Finite(v)) {
            Log::Error("physics: triangle mesh has a non-finite vertex");
            return nullptr;
        }
        mesh->vertices.insert(mesh->vertices.end(), {v.x, v.y, v.z});
    }
    mesh->indices.assign(inDesc.indices.begin(), inDesc.indices.end());
    mesh->planes.reserve(mesh->indices.size() / 3);
    for (size_t t = 0; t + 2 < mesh->indices.size(); t += 3) {
        btVector3 a = ToBt(inDesc.vertices[mesh->indices[t]]), b = ToBt(inDesc.vertices[mesh->indices[t + 1]]),
                  c = ToBt(inDesc.vertices[mesh->indices[t + 2]]);
        // The winding decides the front: a=(0,0,0), b=(1,0,0), c=(0,1,0) gives n=(0,0,1), so
        // counter-clockwise faces the viewer. The squared length is tested before normalizing to
        // avoid dividing by a length near zero.
        btVector3 n = (b - a).cross(c - a);
        // Degenerate triangles get no front: they are left two-sided.
        n = n.length2() > 1e-20f ? n.normalized() : btVector3(0, 0, 0);
        // One plane per triangle in index order, so a triangle's number also finds its plane. The
        // fourth value is the offset along n: dot(n, p) minus it is positive in front of the
        // triangle. Degenerate triangles store four zeros.
        mesh->planes.emplace_back(n.x(), n.y(), n.z(), n.dot(a));
    }
    // Bullet keeps pointers into the two vectors rather than copies. Neither may be resized after
    // this, and the MeshStorage must outlive any shape built on it.
    mesh->array = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(mesh->indices.size() / 3), mesh->indices.data(), static_cast<int>(3 * sizeof(int)),
        static_cast<int>(inDesc.vertices.size()), mesh->vertices.data(), static_cast<int>(3 * sizeof(float)));
    return mesh;
}

// inMesh is read for TriangleMesh alone and must not be null there; the other shapes ignore it.
std::unique_ptr<btCollisionShape> BuildShape(const ShapeGeometry &inGeometry, MeshStorage *inMesh) {
    switch (inGeometry.shape) {
    case ColliderShape::Box: {
        auto box = std::make_unique<btBoxShape>(ToBt(inGeometry.halfExtents));
        const Vec3 &h = inGeometry.halfExtents;
        // Bullet keeps the margin inside the box; thin boxes need a thinner one.
        box->setMargin(std::min(0.04f, 0.2f * std::min(h.x, std::min(h.y, h.z))));
        return box;
    }
    case ColliderShape::Sphere: return std::make_unique<btSphereShape>(inGeometry.radius);
    case ColliderShape::Capsule: {
        // Bullet's capsule height is the distance between the cap centres, without the caps.
        // Radius 0.5 and halfCylinder 1 give h = 2 and a total length of 3.
        float r = inGeometry.radius, h = 2.0f * inGeometry.halfCylinder;
        // With no cylinder left the two caps coincide, so a sphere is the same solid and cheaper
        // to collide.
        if (h <= 0.0f) return std::make_unique<btSphereShape>(r);
        if (inGeometry.axis == 0) return std::make_unique<btCapsuleShapeX>(r, h);
        if (inGeometry.axis == 2) return std::make_unique<btCapsuleShapeZ>(r, h);
        return std::make_unique<btCapsuleShape>(r, h);
    }
    // The flags ask for quantized bounds and for the BVH to be built right here, so the vertex and
    // index data must already be complete.
    case ColliderShape::TriangleMesh: return std::make_unique<btBvhTriangleMeshShape>(inMesh->array.get(), true, true);
    }
    return nullptr;
}

} // namespace

// The record is completed before it enters mColliders, so input refused along the way leaves no
// half-made collider behind. Callers see a refusal as an empty id.
ColliderId PhysicsWorld::CreateCollider(const ColliderDesc &inDesc) {
    ENG_ASSERT(Finite(inDesc.position) && Finite(inDesc.center) && Finite(inDesc.size), "physics input must be finite");
    ENG_ASSERT(std::isfinite(inDesc.radius) && std::isfinite(inDesc.height) && std::isfinite(inDesc.friction) &&
                   std::isfinite(inDesc.bounciness),
               "physics input must be finite");
    Impl &im = *mImpl;
    uint32_t bodySlot = kNoSlot;
    // A null body id asks for a static collider. An id that is set but no longer resolves is an
    // error and does not fall back to static.
    if (!inDesc.body.IsNull()) {
        if (!im.Body(inDesc.body)) {
            Log::Error("physics: collider for a destroyed body not created");
            return {};
        }
        bodySlot = inDesc.body.Slot();
    }
    ColliderRec rec;
    rec.geometry = MakeGeometry(inDesc);
    if (inDesc.shape == ColliderShape::TriangleMesh) {
        if (bodySlot != kNoSlot) {
            Log::Error("physics: triangle mesh colliders must be static (no body)");
            return {};
        }
        rec.mesh = BuildMesh(inDesc);
        if (!rec.mesh) return {};
    }
    // The shape points into rec.mesh. Moving rec later is fine because the MeshStorage sits on the
    // heap and keeps its address.
    rec.shape = BuildShape(rec.geometry, rec.mesh.get());
    // The pose is relative to the body's origin when there is a body, and in world space
    // otherwise; GetColliderWorldPose depends on this.
    rec.position = inDesc.position;
    rec.rotation = inDesc.rotation.Normalized();
    rec.center = inDesc.center;
    rec.body = bodySlot;
    rec.isTrigger = inDesc.isTrigger;
    rec.enabled = inDesc.enabled;
    rec.friction = std::max(inDesc.friction, 0.0f);
    rec.bounciness = Clamp01(inDesc.bounciness);
    rec.layer = CheckedLayer(inDesc.layer);
    rec.userData = inDesc.userData;
    rec.serial = ++im.mSerial;

    ColliderId id = im.mColliders.Add(std::move(rec));
    // The body lists the slot before AttachCollider runs, so attaching works with a list that
    // already includes the new collider.
    if (bodySlot != kNoSlot) im.mBodies.At(bodySlot).colliders.push_back(id.Slot());
    im.AttachCollider(id.Slot());
    return id;
}

// A stale id is ignored, so destroying twice has no effect. Pairs the collider was touching still
// get their Exit in the next Step, because the pair records hold copies of ids and user data.
void PhysicsWorld::DestroyCollider(ColliderId inCollider) {
    Impl &im = *mImpl;
    ColliderRec *c = im.Collider(inCollider);
    if (!c) return;
    im.DetachCollider(inCollider.Slot());
    if (c->body != kNoSlot) {
        BodyRec &b = im.mBodies.At(c->body);
        bool wasChild = c->childIndex >= 0;
        // The slot leaves the body's list before the rebuild and before RemoveAt frees it, so the
        // body cannot refer to a slot that a later collider may reuse.
        b.colliders.erase(std::remove(b.colliders.begin(), b.colliders.end(), inCollider.Slot()), b.colliders.end());
        if (wasChild) im.RebuildBody(c->body);
    }
    im.mColliders.RemoveAt(inCollider.Slot());
}

bool PhysicsWorld::IsValid(ColliderId inCollider) const { return mImpl->Collider(inCollider) != nullptr; }

BodyId PhysicsWorld::GetColliderBody(ColliderId inCollider) const {
    const ColliderRec *c = mImpl->Collider(inCollider);
    return c ? mImpl->BodyHandle(c->body) : BodyId{};
}

// A dead id yields Box, which looks the same as a real box; use IsValid to tell them apart.
ColliderShape PhysicsWorld::GetColliderShape(ColliderId inCollider) const {
    const ColliderRec *c = mImpl->Collider(inCollider);
    return c ? c->geometry.shape : ColliderShape::Box;
}

bool PhysicsWorld::IsColliderEnabled(ColliderId inCollider) const {
    const ColliderRec *c = mImpl->Collider(inCollider);
    return c && c->enabled;
}

void PhysicsWorld::SetColliderEnabled(ColliderId inCollider, bool inEnabled) {
    ColliderRec *c = mImpl->Collider(inCollider);
    if (!c || c->enabled == inEnabled) return;
    // The flag is stored first because reattaching works from the record.
    c->enabled = inEnabled;
    mImpl->ReattachCollider(inCollider.Slot());
}

bool PhysicsWorld::IsColliderTrigger(ColliderId inCollider) const {
    const ColliderRec *c = mImpl->Collider(inCollider);
    return c && c->isTrigger;
}

void PhysicsWorld::SetColliderTrigger(ColliderId inCollider, bool inTrigger) {
    ColliderRec *c = mImpl->Collider(inCollider);
    if (!c || c->isTrigger == inTrigger) return;
    c->isTrigger = inTrigger;
    mImpl->ReattachCollider(inCollider.Slot());
}

float PhysicsWorld::GetColliderFriction(ColliderId inCollider) const {
    const ColliderRec *c = mImpl->Collider(inCollider);
    return c ? c->friction : 0.0f;
}

void PhysicsWorld::SetColliderFriction(ColliderId inCollider, float inFriction) {
    ENG_ASSERT(std::isfinite(inFriction), "physics input must be finite");
    // Friction and bounciness change the record alone, without the reattach that layer, trigger
    // and enabled changes need.
    if (ColliderRec *c = mImpl->Collider(inCollider)) c->friction = std::max(inFriction, 0.0f);
}

float PhysicsWorld::GetColliderBounciness(ColliderId inCollider) const {
    const ColliderRec *c = mImpl->Collider(inCollider);
    return c ? c->bounciness : 0.0f;
}

void PhysicsWorld::SetColliderBounciness(ColliderId inCollider, float inBounciness) {
    ENG_ASSERT(std::isfinite(inBounciness), "physics input must be finite");
    if (ColliderRec *c = mImpl->Collider(inCollider)) c->bounciness = Clamp01(inBounciness);
}

int PhysicsWorld::GetColliderLayer(ColliderId inCollider) const {
    const ColliderRec *c = mImpl->Collider(inCollider);
    return c ? c->layer : 0;
}

void PhysicsWorld::SetColliderLayer(ColliderId inCollider, int inLayer) {
    ColliderRec *c = mImpl->Collider(inCollider);
    if (!c) return;
    // The clamped value is compared, so asking for layer 40 on a collider in layer 31 logs an
    // error but does not reattach.
    int layer = CheckedLayer(inLayer);
    if (layer == c->layer) return;
    c->layer = layer;
    mImpl->ReattachCollider(inCollider.Slot());
}

uint64_t PhysicsWorld::GetColliderUserData(ColliderId inCollider) const {
    const ColliderRec *c = mImpl->Collider(inCollider);
    return c ? c->userData : 0u;
}

void PhysicsWorld::SetColliderUserData(ColliderId inCollider, uint64_t inUserData) {
    if (ColliderRec *c = mImpl->Collider(inCollider)) c->userData = inUserData;
}

void PhysicsWorld::SetColliderPose(ColliderId inCollider, const Vec3 &inPosition, const Quat &inRotation) {
    ENG_ASSERT(Finite(inPosition) && std::isfinite(inRotation.x) && std::isfinite(inRotation.y) &&
                   std::isfinite(inRotation.z) && std::isfinite(inRotation.w),
               "physics input must be finite");
    Impl &im = *mImpl;
    ColliderRec *c = im.Collider(inCollider);
    if (!c) return;
    // Normalized before comparing, since the stored rotation is normalized too and an unnormalized
    // copy would look like a change.
    Quat q = inRotation.Normalized();
    if (c->position == inPosition && c->rotation == q) return;
    c->position = inPosition;
    c->rotation = q;
    // A child is baked into its body's compound, so the body is rebuilt. A collider with its own
    // object is moved instead, through its body or directly. One that is not in the world just
    // keeps the new pose in its record.
    if (c->childIndex >= 0) {
        im.RebuildBody(c->body);
    } else if (c->objectInWorld) {
        if (c->body != kNoSlot) {
            im.SyncFollowers(im.mBodies.At(c->body));
        } else {
            c->object->setWorldTransform(c->LocalShapeTransform());
            // Moving the object does not move its broadphase box. Without this, ray casts before
            // the next Step would still use the old box.
            im.mWorld->updateSingleAabb(c->object.get());
        }
    }
}

void PhysicsWorld::GetColliderWorldPose(ColliderId inCollider, Vec3 &outPosition, Quat &outRotation) const {
    const ColliderRec *c = mImpl->Collider(inCollider);
    if (!c) {
        outPosition = {};
        outRotation = {};
        return;
    }
    btTransform t = c->LocalShapeTransform();
    // The body's origin is used here, not Bullet's body transform, which sits at the centre of
    // mass.
    if (c->body != kNoSlot) t = mImpl->OriginTransform(mImpl->mBodies.At(c->body)) * t;
    outPosition = FromBt(t.getOrigin());
    outRotation = FromBt(t.getRotation());
}

} // namespace eng
