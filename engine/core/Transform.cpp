/*
 * Keeps each transform's local pose as the stored truth and derives the world pose from it on
 * demand. The setters write local values, converting world input through the parent, and end in
 * MarkDirty, which flags the whole subtree; the world getters go through UpdateWorld, which
 * rebuilds the cache from the parent's. A clean transform therefore implies clean ancestors.
 * Reparenting edits both child lists, restores the pose if asked and then tells the World, which
 * may run activation callbacks.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"

#include <algorithm>

namespace eng {

// Declares no fields, just that an object holds one Transform: World::AttachComponent hands back
// the existing one on a second request.
ENG_DEFINE_COMPONENT(Transform)
void Transform::Reflect(TypeBuilder<Transform> &ioType) { ioType.Unique(); }

// Must follow each write to a local value or to mParent. The version moves even when the cache is
// already stale, so two writes without a read between them still count as two changes.
void Transform::MarkDirty() {
    ++mVersion;
    if (mWorldDirty) {
        // Descendants are already dirty, but their versions must still move.
        for (Transform *c : mChildren) c->MarkDirty();
        return;
    }
    mWorldDirty = true;
    for (Transform *c : mChildren) c->MarkDirty();
}

// Asking the parent for its matrix recurses up the chain until a clean ancestor or the root, so a
// read after a deep change costs one rebuild per stale level.
void Transform::UpdateWorld() const {
    if (!mWorldDirty) return;
    if (mParent) {
        const Mat4 &pm = mParent->localToWorldMatrix();
        // Rotation is cached apart from the matrix, which also carries scale; normalising stops
        // rounding errors from piling up down a long chain.
        mWorldRotation = (mParent->rotation() * mLocalRotation).Normalized();
        mWorldPosition = pm.TransformPoint(mLocalPosition);
        mLocalToWorld = pm * Mat4::TRS(mLocalPosition, mLocalRotation, mLocalScale);
    } else {
        mWorldRotation = mLocalRotation;
        mWorldPosition = mLocalPosition;
        mLocalToWorld = Mat4::TRS(mLocalPosition, mLocalRotation, mLocalScale);
    }
    mWorldDirty = false;
}

void Transform::SetLocalPosition(const Vec3 &inPos) {
    mLocalPosition = inPos;
    MarkDirty();
}
void Transform::SetLocalRotation(const Quat &inRot) {
    mLocalRotation = inRot.Normalized();
    MarkDirty();
}
void Transform::SetLocalScale(const Vec3 &inScale) {
    mLocalScale = inScale;
    MarkDirty();
}
void Transform::SetLocalPositionAndRotation(const Vec3 &inPos, const Quat &inRot) {
    mLocalPosition = inPos;
    mLocalRotation = inRot.Normalized();
    MarkDirty();
}

Vec3 Transform::position() const {
    UpdateWorld();
    return mWorldPosition;
}
Quat Transform::rotation() const {
    UpdateWorld();
    return mWorldRotation;
}
const Mat4 &Transform::localToWorldMatrix() const {
    UpdateWorld();
    return mLocalToWorld;
}
// Multiplies local scales axis by axis up to the root: 2 under a parent of 3 gives 6.
Vec3 Transform::lossyScale() const {
    Vec3 s = mLocalScale;
    for (Transform *p = mParent; p; p = p->mParent) s = Scale(s, p->mLocalScale);
    return s;
}

void Transform::SetPosition(const Vec3 &inPos) {
    mLocalPosition = mParent ? mParent->InverseTransformPoint(inPos) : inPos;
    MarkDirty();
}
// World rotation is parent times local, so local is the parent's inverse times world; for a unit
// quaternion the conjugate is that inverse.
void Transform::SetRotation(const Quat &inRot) {
    mLocalRotation = mParent ? (mParent->rotation().Conjugate() * inRot).Normalized() : inRot.Normalized();
    MarkDirty();
}
void Transform::SetPositionAndRotation(const Vec3 &inPos, const Quat &inRot) {
    if (mParent) {
        mLocalPosition = mParent->InverseTransformPoint(inPos);
        mLocalRotation = (mParent->rotation().Conjugate() * inRot).Normalized();
    } else {
        mLocalPosition = inPos;
        mLocalRotation = inRot.Normalized();
    }
    MarkDirty();
}

// The shortcut holds just for an unscaled root, whose local pose is its world pose; other
// transforms need the full matrix.
Vec3 Transform::InverseTransformPoint(const Vec3 &inWorld) const {
    // Inverse of T * R * S applied per step keeps precision better than a general inverse.
    if (!mParent && mLocalScale == Vec3::One()) return mLocalRotation.Conjugate() * (inWorld - mLocalPosition);
    return localToWorldMatrix().Inverse().TransformPoint(inWorld);
}

void Transform::Translate(const Vec3 &inDelta, bool inWorldSpace) {
    SetPosition(position() + (inWorldSpace ? inDelta : rotation() * inDelta));
}

void Transform::Rotate(const Vec3 &inEulerDeg, bool inWorldSpace) {
    Quat q = Quat::Euler(inEulerDeg);
    // The side of the multiplication picks the axes: q on the left turns about world axes, on the
    // right about the object's own.
    if (inWorldSpace)
        SetRotation(q * rotation());
    else
        SetLocalRotation(mLocalRotation * q);
}

void Transform::LookAt(const Vec3 &inWorldPoint, const Vec3 &inUp) {
    Vec3 d = inWorldPoint - position();
    // A target within about 1e-6 units gives no usable direction, so the rotation is left alone.
    if (d.LengthSq() < 1e-12f) return;
    SetRotation(Quat::LookRotation(d, inUp));
}

void Transform::SetParent(Transform *inParent, bool inWorldPositionStays) {
    if (inParent == mParent || inParent == this) return;
    if (inParent && inParent->IsChildOf(this)) return;  // would make a cycle
    Vec3 wp;
    Quat wr;
    Vec3 ws;
    // The world pose has to be read before the links change, since afterwards the getters would
    // compute it through the new parent.
    if (inWorldPositionStays) {
        wp = position();
        wr = rotation();
        ws = lossyScale();
    }
    if (mParent) {
        auto &sib = mParent->mChildren;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    mParent = inParent;
    if (mParent) mParent->mChildren.push_back(this);
    if (inWorldPositionStays) {
        Vec3 ps = mParent ? mParent->lossyScale() : Vec3::One();
        // Divides out the new parent's scale: world scale 2 under a parent of 4 becomes local 0.5.
        // On an axis where the parent's scale is 0 the world value is stored as it is, avoiding a
        // division by zero.
        mLocalScale = {ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z};
        mWorldDirty = true;
        SetPositionAndRotation(wp, wr);
    } else {
        MarkDirty();
    }
    // Comes last because the World may activate or deactivate the object here, and those callbacks
    // should see the final links and pose.
    if (GameObject *go = gameObject()) World::Get().OnParentChanged(go);
}

Transform *Transform::GetChild(int inIndex) const {
    return inIndex >= 0 && inIndex < (int)mChildren.size() ? mChildren[inIndex] : nullptr;
}

int Transform::GetSiblingIndex() const {
    if (!mParent) return World::Get().RootIndexOf(gameObject());
    auto &sib = mParent->mChildren;
    return (int)(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(int inIndex) {
    if (!mParent) return;
    auto &sib = mParent->mChildren;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    // The size is taken after this transform was removed, so it counts the other siblings: among
    // three children, index 5 clamps to 2, the last place.
    inIndex = std::clamp(inIndex, 0, (int)sib.size());
    sib.insert(sib.begin() + inIndex, this);
}

Transform *Transform::root() const {
    const Transform *t = this;
    while (t->mParent) t = t->mParent;
    return const_cast<Transform *>(t);
}

// A transform counts as a child of itself.
bool Transform::IsChildOf(const Transform *inAncestor) const {
    for (const Transform *t = this; t; t = t->mParent)
        if (t == inAncestor) return true;
    return false;
}

// Each path part is matched against direct children, and the first match is taken without
// backtracking. "Arm/Hand" finds Arm, then looks for Hand beneath it. An empty path or a missing
// part gives null.
Transform *Transform::Find(std::string_view inPath) const {
    const Transform *cur = this;
    while (!inPath.empty()) {
        size_t slash = inPath.find('/');
        std::string_view part = inPath.substr(0, slash);
        Transform *next = nullptr;
        for (Transform *c : cur->mChildren)
            if (c->gameObject()->name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
        inPath = slash == std::string_view::npos ? std::string_view{} : inPath.substr(slash + 1);
    }
    return cur == this ? nullptr : const_cast<Transform *>(cur);
}

} // namespace eng
