// Scene inheritance: a scene document that is another scene with a few additions and overrides, the
// way one scene inherits another, so the many scenes that differ in a field or two are written once.
//
//   {"inherits": "scenes/Ride.json",
//    "objects": [ ...root objects added to the base scene's... ],
//    "before": "Starter",
//    "set": {"Overlay/Panel/Next/Button": {"onClick": [...]}, "Camera/Camera": {"fieldOfView": 50}}}
//
// The result is an ordinary document ({"objects": [...]}) that the scene loader builds as usual: the
// base's roots in their order with the additions in front of the root named by "before" (in front of
// them all without it). Roots wake in order, so "before" says which of the base's objects the
// additions wake before, and which already exist when they wake. A key of "set" is a path of object names
// from a root object (the first object of that name at each step), ending with a component type; its
// fields replace the base's. Where the path reaches a prefab instance, the rest of it becomes a key of
// that instance's own "set" (a prefab's child or root component), so overriding a button inside a
// prefab instance works like in the instance itself. The base may inherit in turn (up to 8 levels).
//
// One id space: the merged document is one file for references, so an id of the additions must not
// be one the base uses; objects of the additions may refer to the base's ids and the overrides may
// name the additions' ids. Failures throw SceneLoadError naming the file and the key: a missing or
// unreadable base, a cycle, a path step or component that is not there, a clashing id.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace eng {

using Json = nlohmann::json;

namespace SceneInheritance {

/// Reads a document at a content path (throws SceneLoadError when it cannot).
using ReadFunction = std::function<Json(const std::string &inContentPath)>;

/// True when the document inherits another (has an "inherits" key).
bool Inherits(const Json &inDocument);
/// The document with its inheritance resolved (a document without "inherits" comes back as it is).
Json Expand(const Json &inDocument, const std::string &inFile, const ReadFunction &inRead);

} // namespace SceneInheritance

} // namespace eng
