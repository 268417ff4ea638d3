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
    /// Forgets the cached prefabs read from content files that nothing else holds (a scene's placed
    /// instances, a level template once built): their parsed documents are the largest thing a loaded
    /// scene no longer needs. Prefabs a component keeps a reference to stay cached, and so do those
    /// made in memory (nothing could read them again). A later Load reads the file again.
    static void ReleaseUnused();

    Prefab(std::string inPath, std::shared_ptr<const Json> inDoc, bool inFromContent = false)
        : mPath(std::move(inPath)), mDoc(std::move(inDoc)), mFromContent(inFromContent) {}
    const std::string &path() const { return mPath; }
    const Json &document() const { return *mDoc; }
    /// The rotation the file gives its root object (identity when it gives none or not a valid one).
    Quat RootRotation() const;
    const std::shared_ptr<const Json> &documentPtr() const { return mDoc; }
    /// Read from a content file by Load (rather than made in memory): it can be read again.
    bool fromContent() const { return mFromContent; }

private:
    std::string mPath;
    std::shared_ptr<const Json> mDoc;
    bool mFromContent = false;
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

/// A prefab reference read when it is first used rather than when the data is loaded: for lists of
/// alternatives of which a run uses one (the level templates: the ride scene names every level and
/// builds one, and reading them all cost more than the rest of the load). Loading the data checks only
/// the path (a content path that stays inside the content folder); Load() reads and parses the file
/// the first time it is asked for (cached for the run like every prefab) and says why it cannot.
/// Data whose prefab is used at once keeps PrefabRef, so a missing file still fails the load early.
struct LazyPrefabRef {
    static constexpr const char *kAssetKind = "prefab";
    std::string path;

    /// At load: the path alone (the file is not opened).
    bool Resolve(std::string *outError);
    /// The prefab, or null with `outError` set to one line naming the file and what is wrong with it
    /// ("cannot load prefab \"levels/Level_06.json\": file not found"). Null without an error when
    /// the path is empty.
    std::shared_ptr<const Prefab> Load(std::string *outError = nullptr) const;
};

} // namespace eng
