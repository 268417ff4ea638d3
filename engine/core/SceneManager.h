// SceneManager: the build order, the active scene, and synchronous and background loads.
//
// Scenes are documents at "scenes/<name>.json" (or registered in memory by tests). The build order
// ("build_order.json": a list of scene names) gives each scene its build index. A synchronous load
// happens at the end of the frame that asked for it. A background load reads and builds the new scene
// over several frames (progress 0 to 0.9) and then waits for `allowSceneActivation`; activation, at the
// end of a frame, replaces every object that is not kept across loads, resets the time since level
// load and wakes the new objects. A scene that fails to load leaves the current one running, with one
// error logged and the reason shown to the player as a notice (key kLoadNoticeKey), unless the caller
// of LoadNow takes the error itself.
#pragma once

#include "engine/core/Routine.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace eng {

using Json = nlohmann::json;
class SceneBuilder;

struct Scene {
    std::string name;
    int buildIndex = -1;
    int handle = 0;
    bool IsValid() const { return handle != 0; }
};

class SceneLoadOperation : public AsyncOperation {
public:
    bool isDone() const override { return mDone; }
    float progress() const override { return mProgress; }
    bool failed() const { return mFailed; }
    const std::string &sceneName() const { return mName; }
    /// While false, a finished background build waits at progress 0.9.
    bool allowSceneActivation = true;

private:
    friend class SceneManager;
    std::string mName;
    float mProgress = 0.0f;
    bool mDone = false;
    bool mFailed = false;
};

class SceneManager {
public:
    static constexpr std::string_view kLoadNoticeKey = "scene-load";

    SceneManager();
    ~SceneManager();

    void SetBuildOrder(std::vector<std::string> inNames) { mBuildOrder = std::move(inNames); }
    /// Reads the build order from a content file; false (and an error logged) when it is unusable.
    bool LoadBuildOrder(const std::string &inContentPath = "build_order.json");
    int sceneCountInBuildSettings() const { return (int)mBuildOrder.size(); }
    int BuildIndexOf(std::string_view inName) const;
    const std::string *NameAtBuildIndex(int inIndex) const;
    /// A scene document kept in memory under a name (tests, tools).
    void RegisterInline(std::string inName, const Json &inDocument);

    void LoadScene(std::string_view inName);
    void LoadScene(int inBuildIndex);
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(std::string_view inName);
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(int inBuildIndex);
    /// Loads now (boot, tools). False when the scene cannot be built: the reason goes to `outError`
    /// when given, else to the log.
    bool LoadNow(std::string_view inName, std::string *outError = nullptr);

    const Scene &GetActiveScene() const { return mActive; }
    /// Called after a new scene's objects have woken.
    std::function<void(const Scene &)> onSceneLoaded;

    /// When set, a background load's file read is waited for at the next Update instead of polled,
    /// so loads complete on the same frame whatever the thread timing (see EngineConfig).
    void SetWaitForReads(bool inWait) { mWaitForReads = inWait; }
    /// Keep the documents a scene was built from cached (EngineConfig::keepSceneDocuments).
    void SetKeepDocuments(bool inKeep) { mKeepDocuments = inKeep; }

    /// Engine hooks: background work once per frame, then activation at the end of the frame.
    void Update();
    void EndOfFrame();

private:
    struct Pending;
    std::shared_ptr<const Json> ReadScene(const std::string &inName, std::string &outError);
    bool Activate(std::string_view inName, std::vector<class GameObject *> inRoots, int inHandle);
    std::shared_ptr<SceneLoadOperation> FailedOperation(std::string inName, const std::string &inError);
    void ReportLoadFailure(const std::string &inName, const std::string &inError);

    std::vector<std::string> mBuildOrder;
    std::vector<std::pair<std::string, std::shared_ptr<const Json>>> mInline;
    Scene mActive;
    int mNextHandle = 1;
    std::optional<std::string> mPendingSync;
    std::unique_ptr<Pending> mAsync;
    bool mWaitForReads = true;
    bool mKeepDocuments = false;
};

} // namespace eng
