// Building object trees from scene and prefab documents, saving them back, and cloning live objects.
//
// Document format (scenes and prefabs alike):
//
//   {"objects": [
//     {"id": 1, "name": "Cart", "tag": "Vehicle", "active": true, "layer": 0,
//      "transform": {"position": [0, 1, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1]},
//      "components": [{"type": "Rigidbody", "id": 2, "enabled": true, "mass": 180}],
//      "children": [ ... ]},
//     {"prefab": "prefabs/Tree.json", "name": "Tree 3", "transform": {...},
//      "set": {"SomeComponent": {"field": 1}, "Trunk/Bark/MeshRenderer": {"color": "#806040"}},
//      "children": [...]}
//   ]}
//
// A prefab instance overrides fields of the prefab's components: a key of "set" names a component type
// of the prefab's root, or a path of child names under the root followed by a type ("enabled" among
// the fields switches that component on or off). The prefab's own values stay wherever the instance
// says nothing, so a button's look lives in its prefab alone.
//
// A component field named like a key of the component entry ("type", "id", "enabled") is written with
// a leading '$': {"type": "Counter", "$type": "coins"}.
//
// Ids are unique within one file and name objects or components for reference fields. A prefab
// instance has its own id space; the scene can refer to its root by the instance's "id".
//
// Building is all-or-nothing: an unknown key or field, a value of the wrong type, a dangling id, a
// missing asset, objects nested deeper than kMaxObjectDepth, prefabs deeper than kMaxPrefabDepth or a
// component whose OnValidate refuses its data (throws LoadError) throws SceneLoadError with one message
// naming the file, the object path and the field, and every object built so far is freed without
// callbacks. Documents read from files are refused first when they are not JSON (with the line and
// column) or nest deeper than kMaxJsonDepth; building is linear in the size of the document. A successful build leaves the objects
// staged (no Awake yet): the caller activates them (World::ActivateStaged).
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Prefab.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace eng {

class GameObject;
class Transform;

class SceneLoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A build that can be spread over several frames (background scene loads).
class SceneBuilder {
public:
    SceneBuilder(std::shared_ptr<const Json> inDocument, std::string inFile, int inSceneHandle, bool inAllowHandles = false);
    ~SceneBuilder();
    SceneBuilder(const SceneBuilder &) = delete;
    SceneBuilder &operator=(const SceneBuilder &) = delete;

    /// Does up to `inBudget` units of work (an object created or a component's fields read). Returns
    /// true when the build is complete. Throws SceneLoadError (everything built is freed first).
    bool Step(int inBudget);
    float Progress() const;
    /// The staged roots; ownership passes to the World once the caller activates or discards them.
    std::vector<GameObject *> TakeRoots();

private:
    struct Impl;
    std::unique_ptr<Impl> mImpl;
};

namespace SceneLoader {
/// Generations of objects a document may nest ("children" in "children"...): real scenes use six.
inline constexpr int kMaxObjectDepth = 32;
/// Prefab instances inside prefab instances (a prefab that contains itself stops here).
inline constexpr int kMaxPrefabDepth = 8;

/// Builds a whole document now; roots are staged, parented under `inParent` when given.
std::vector<GameObject *> Build(const Json &inDocument, const std::string &inFile, int inSceneHandle,
                                bool inAllowHandles = false);
/// Reads a document from a content path, its inheritance resolved (SceneInheritance.h). Throws
/// SceneLoadError when missing, not JSON or not inheritable.
std::shared_ptr<const Json> ReadDocument(const std::string &inContentPath);
/// Checks a document by building it aside; the first error, or nothing when it is valid.
std::optional<std::string> Validate(const Json &inDocument, const std::string &inFile);
/// Saves a live tree in document form (references outside the tree as live handles).
Json Save(const GameObject *inRoot);
} // namespace SceneLoader

/// Instantiates a prefab active, at its own pose or the one given; null (and an error logged) on bad data.
GameObject *Instantiate(const Prefab &inPrefab, Transform *inParent = nullptr);
GameObject *Instantiate(const Prefab &inPrefab, const Vec3 &inPosition, const Quat &inRotation, Transform *inParent = nullptr);
GameObject *Instantiate(const PrefabRef &inPrefab, const Vec3 &inPosition, const Quat &inRotation);
/// Clones a live object and its children, fields and internal references included.
GameObject *Instantiate(const GameObject *inOriginal, Transform *inParent = nullptr);

} // namespace eng
