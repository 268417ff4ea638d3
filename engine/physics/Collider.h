// Colliders: the shapes physics touches. Box, sphere and capsule colliders sit on a Rigidbody (on the
// same object or a parent) or stand alone as static geometry; a MeshCollider is static triangle
// geometry (tracks) given by code. A trigger reports overlaps (OnTriggerEnter/Stay/Exit on both sides)
// and never pushes. Disabling a collider takes it out of the world until it is enabled again; the
// objects it touched get their Exit at the next step. Sizes follow the object's scale.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/ContactEvents.h"
#include "engine/physics/PhysicsHandles.h"

#include <span>
#include <vector>

namespace eng {

class Rigidbody;
struct ColliderDesc;

class Collider : public Component {
    ENG_COMPONENT(Collider, Component)
public:
    static void Reflect(TypeBuilder<Collider> &t);

    bool isTrigger = false;
    float friction = 0.6f;
    float bounciness = 0.0f;

    void SetTrigger(bool inTrigger);
    /// The Rigidbody this collider is part of, or null for static geometry.
    Rigidbody *attachedRigidbody() const;
    ColliderId colliderId() const { return mId; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    /// Recreates the physics shape (after the body or the shape changed).
    void Rebuild();

protected:
    /// Shape parameters in the collider's own frame, scale applied.
    virtual void Describe(ColliderDesc &ioDesc, const Vec3 &inScale) const = 0;
    /// False while there is nothing to make (a mesh collider before its mesh is given).
    virtual bool HasShape() const { return true; }

private:
    friend class PhysicsSystem;
    void DestroyShape();
    ColliderId mId;
    Ref<Rigidbody> mBody;
    uint64_t mSyncedVersion = ~0ull;
};

class BoxCollider : public Collider {
    ENG_COMPONENT(BoxCollider, Collider)
public:
    static void Reflect(TypeBuilder<BoxCollider> &t);
    Vec3 center;
    Vec3 size{1, 1, 1};

protected:
    void Describe(ColliderDesc &ioDesc, const Vec3 &inScale) const override;
};

class SphereCollider : public Collider {
    ENG_COMPONENT(SphereCollider, Collider)
public:
    static void Reflect(TypeBuilder<SphereCollider> &t);
    Vec3 center;
    float radius = 0.5f;

protected:
    void Describe(ColliderDesc &ioDesc, const Vec3 &inScale) const override;
};

class CapsuleCollider : public Collider {
    ENG_COMPONENT(CapsuleCollider, Collider)
public:
    static void Reflect(TypeBuilder<CapsuleCollider> &t);
    Vec3 center;
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;  ///< 0 x, 1 y, 2 z

protected:
    void Describe(ColliderDesc &ioDesc, const Vec3 &inScale) const override;
};

/// Static triangle geometry given by code (the level builder hands it the track).
class MeshCollider : public Collider {
    ENG_COMPONENT(MeshCollider, Collider)
public:
    static void Reflect(TypeBuilder<MeshCollider> &t);
    /// Vertices in the object's local frame; three indices per triangle.
    void SetMesh(std::vector<Vec3> inVertices, std::vector<uint32_t> inIndices);
    size_t triangleCount() const { return mIndices.size() / 3; }

protected:
    void Describe(ColliderDesc &ioDesc, const Vec3 &inScale) const override;
    bool HasShape() const override { return !mIndices.empty(); }

private:
    std::vector<Vec3> mVertices;
    mutable std::vector<Vec3> mScaled;
    std::vector<uint32_t> mIndices;
};

class GameObject;

/// What a behaviour's OnCollisionEnter/Stay/Exit receives: the other side of the contact.
struct Collision {
    Collider *collider = nullptr;    ///< the other collider
    Rigidbody *rigidbody = nullptr;  ///< the other body, null for static geometry
    GameObject *gameObject = nullptr;  ///< the other body's object, or the other collider's
    Vec3 relativeVelocity;
    Vec3 impulse;
    std::span<const ContactPoint> contacts;
};

} // namespace eng
