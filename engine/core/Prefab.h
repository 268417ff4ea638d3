// Prefab: a saved object tree (JSON, same format as a scene with exactly one root object) that can be
// instantiated any number of times. PrefabRef is how component fields point at one ("blueprint":
// "prefabs/Crate.json"). Prefab files are read once and cached for the run.
#pragma once

#include "engine/core/Math.h"

#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace eng {

using Json = nlohmann::json;

class Prefab {
public:
    /// The cached prefab at a content path; null (and `outError` set) when missing or not valid JSON.
    static std::shared_ptr<const Prefab> Load(std::string_view inContentPath, std::string *outError = nullptr);
    /// A prefab made in memory (tests, tools).
    static std::shared_ptr<const Prefab> FromJson(std::string inName, const Json &inDocument);
    static void ClearCache();

    Prefab(std::string inPath, std::shared_ptr<const Json> inDoc) : mPath(std::move(inPath)), mDoc(std::move(inDoc)) {}
    const std::string &path() const { return mPath; }
    const Json &document() const { return *mDoc; }
    /// The rotation the file gives its root object (identity when it gives none or not a valid one).
    Quat RootRotation() const;
    const std::shared_ptr<const Json> &documentPtr() const { return mDoc; }

private:
    std::string mPath;
    std::shared_ptr<const Json> mDoc;
};

/// An asset reference field: a content path, resolved when the data is loaded.
struct PrefabRef {
    static constexpr const char *kAssetKind = "prefab";
    std::string path;
    std::shared_ptr<const Prefab> prefab;

    bool Resolve(std::string *outError) {
        prefab = Prefab::Load(path, outError);
        return prefab != nullptr;
    }
    const Prefab *get() const { return prefab.get(); }
    explicit operator bool() const { return prefab != nullptr; }
};

} // namespace eng
