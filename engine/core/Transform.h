// Transform: position, rotation and scale of a GameObject, and its place in the hierarchy.
//
// Local values are stored; world values are cached and recomputed lazily after any change to this
// transform or an ancestor. `Version()` grows on every change that can move the world pose, which lets
// physics tell a teleport by game code from its own writes. Children are kept in order.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <string_view>
#include <vector>

namespace eng {

class Transform final : public Component {
    ENG_COMPONENT(Transform, Component)
public:
    static void Reflect(TypeBuilder<Transform> &ioType);

    // Local (relative to the parent).
    const Vec3 &localPosition() const { return mLocalPosition; }
    const Quat &localRotation() const { return mLocalRotation; }
    const Vec3 &localScale() const { return mLocalScale; }
    Vec3 localEulerAngles() const { return mLocalRotation.EulerAngles(); }
    void SetLocalPosition(const Vec3 &inPos);
    void SetLocalRotation(const Quat &inRot);
    void SetLocalScale(const Vec3 &inScale);
    void SetLocalEulerAngles(const Vec3 &inDeg) { SetLocalRotation(Quat::Euler(inDeg)); }
    void SetLocalPositionAndRotation(const Vec3 &inPos, const Quat &inRot);

    // World.
    Vec3 position() const;
    Quat rotation() const;
    Vec3 eulerAngles() const { return rotation().EulerAngles(); }
    /// World scale, ignoring rotation and skew.
    Vec3 lossyScale() const;
    void SetPosition(const Vec3 &inPos);
    void SetRotation(const Quat &inRot);
    void SetEulerAngles(const Vec3 &inDeg) { SetRotation(Quat::Euler(inDeg)); }
    void SetPositionAndRotation(const Vec3 &inPos, const Quat &inRot);
    const Mat4 &localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const { return localToWorldMatrix().Inverse(); }

    Vec3 forward() const { return rotation() * Vec3::Forward(); }
    Vec3 right() const { return rotation() * Vec3::Right(); }
    Vec3 up() const { return rotation() * Vec3::Up(); }
    Vec3 TransformPoint(const Vec3 &inLocal) const { return localToWorldMatrix().TransformPoint(inLocal); }
    Vec3 InverseTransformPoint(const Vec3 &inWorld) const;
    Vec3 TransformDirection(const Vec3 &inLocal) const { return rotation() * inLocal; }
    Vec3 InverseTransformDirection(const Vec3 &inWorld) const { return rotation().Conjugate() * inWorld; }

    /// Moves along the object's own axes, or world axes when `inWorldSpace`.
    void Translate(const Vec3 &inDelta, bool inWorldSpace = false);
    /// Turns by Euler degrees about the object's own axes, or world axes when `inWorldSpace`.
    void Rotate(const Vec3 &inEulerDeg, bool inWorldSpace = false);
    void LookAt(const Vec3 &inWorldPoint, const Vec3 &inUp = Vec3::Up());

    // Hierarchy.
    Transform *parent() const { return mParent; }
    /// Reparents; keeps the world pose when `inWorldPositionStays`, else keeps the local values.
    void SetParent(Transform *inParent, bool inWorldPositionStays = true);
    int childCount() const { return (int)mChildren.size(); }
    Transform *GetChild(int inIndex) const;
    const std::vector<Transform *> &children() const { return mChildren; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int inIndex);
    Transform *root() const;
    bool IsChildOf(const Transform *inAncestor) const;
    /// A descendant by name or by slash-separated path ("Arm/Hand"), direct children first.
    Transform *Find(std::string_view inPath) const;

    uint64_t Version() const { return mVersion; }

private:
    friend class GameObject;
    friend class World;
    void MarkDirty();
    void UpdateWorld() const;

    Vec3 mLocalPosition;
    Quat mLocalRotation;
    Vec3 mLocalScale = Vec3::One();
    Transform *mParent = nullptr;
    std::vector<Transform *> mChildren;
    uint64_t mVersion = 0;

    mutable bool mWorldDirty = true;
    mutable Vec3 mWorldPosition;
    mutable Quat mWorldRotation;
    mutable Mat4 mLocalToWorld;
};

} // namespace eng
