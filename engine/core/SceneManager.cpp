/*
 * Moves the game from one scene to another, either in one go or over several frames. A plain
 * request only leaves a name in mPendingSync, which EndOfFrame hands to LoadNow. A background
 * request fills mAsync, which Update takes through reading and building, and which EndOfFrame
 * finishes once it is built and allowed to activate. Both ways end in Activate, which drops the
 * old scene and wakes the new roots, so a load that fails before that point leaves the running
 * scene alone.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Content.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/Notices.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

#include <nlohmann/json.hpp>

#include <future>

namespace eng {

namespace {
// Units of SceneBuilder work per Update: a document of 1000 units needs at least five calls.
constexpr int kBuildBudgetPerFrame = 200;
std::string ScenePath(const std::string &inName) { return "scenes/" + inName + ".json"; }
} // namespace

// The one background load in progress. `doc` is filled at once for an inline scene, otherwise from
// `reading`, whose pair holds either a document or a null and the error text.
struct SceneManager::Pending {
    std::shared_ptr<SceneLoadOperation> op;
    std::string name;
    int handle = 0;
    std::future<std::pair<std::shared_ptr<const Json>, std::string>> reading;
    std::shared_ptr<const Json> doc;
    std::unique_ptr<SceneBuilder> builder;
    bool built = false;
};

SceneManager::SceneManager() = default;
// Defined here because mAsync can only be deleted where Pending is a complete type. If a file read
// is still running, destroying its std::async future waits for it.
SceneManager::~SceneManager() = default;

bool SceneManager::LoadBuildOrder(const std::string &inContentPath) {
    auto text = Content::ReadText(inContentPath);
    if (!text) {
        Log::Error("{}: build order not found", inContentPath);
        return false;
    }
    Json j;
    std::string why;
    if (!ParseJson(*text, j, why)) {
        Log::Error("{}: not valid JSON: {}", inContentPath, why);
        return false;
    }
    if (!j.is_array()) {
        Log::Error("{}: the build order must be a list of scene names", inContentPath);
        return false;
    }
    // Names gather in a local list, so a bad entry halfway through leaves the current build order
    // untouched.
    std::vector<std::string> names;
    for (const Json &e : j) {
        if (!e.is_string()) {
            Log::Error("{}: the build order must be a list of scene names", inContentPath);
            return false;
        }
        names.push_back(e.get<std::string>());
    }
    mBuildOrder = std::move(names);
    return true;
}

// With duplicate names the first index wins; an unlisted scene gets -1 and can still be loaded by
// name.
int SceneManager::BuildIndexOf(std::string_view inName) const {
    for (size_t i = 0; i < mBuildOrder.size(); ++i)
        if (mBuildOrder[i] == inName) return (int)i;
    return -1;
}

// The pointer goes into mBuildOrder, so it is good only until the build order is replaced.
const std::string *SceneManager::NameAtBuildIndex(int inIndex) const {
    return inIndex >= 0 && inIndex < (int)mBuildOrder.size() ? &mBuildOrder[inIndex] : nullptr;
}

// Registering a name again swaps in a new shared document; a load already holding the old one
// keeps it alive and unchanged.
void SceneManager::RegisterInline(std::string inName, const Json &inDocument) {
    for (auto &[n, d] : mInline)
        if (n == inName) {
            d = std::make_shared<const Json>(inDocument);
            return;
        }
    mInline.emplace_back(std::move(inName), std::make_shared<const Json>(inDocument));
}

// Inline documents take precedence over a file of the same name. A null result comes with the
// reason in outError.
std::shared_ptr<const Json> SceneManager::ReadScene(const std::string &inName, std::string &outError) {
    for (auto &[n, d] : mInline)
        if (n == inName) return d;
    try {
        return SceneLoader::ReadDocument(ScenePath(inName));
    } catch (SceneLoadError &e) {
        outError = e.what();
        return nullptr;
    }
}

// Only the name is kept, so of several requests in one frame the last one wins.
void SceneManager::LoadScene(std::string_view inName) { mPendingSync = std::string(inName); }

void SceneManager::LoadScene(int inBuildIndex) {
    if (const std::string *n = NameAtBuildIndex(inBuildIndex))
        LoadScene(*n);
    else
        Log::Error("Scene with build index {} couldn't be loaded: it is not in the build order", inBuildIndex);
}

void SceneManager::ReportLoadFailure(const std::string &inName, const std::string &inError) {
    // The scene that was running goes on; the player is told why the one he asked for did not open.
    Log::Error("{}", inError);
    Notices::Post(kLoadNoticeKey, "Could not open " + inName + ": " + inError, 12.0);
}

// Gives the caller an operation that is already done, so code waiting on it goes on at once and
// can check failed().
std::shared_ptr<SceneLoadOperation> SceneManager::FailedOperation(std::string inName, const std::string &inError) {
    auto op = std::make_shared<SceneLoadOperation>();
    op->mName = std::move(inName);
    op->mDone = true;
    op->mFailed = true;
    ReportLoadFailure(op->mName, inError);
    return op;
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(std::string_view inName) {
    std::string name(inName);
    if (mAsync) return FailedOperation(name, "cannot load '" + name + "' in the background: another background load is running");
    auto p = std::make_unique<Pending>();
    p->op = std::make_shared<SceneLoadOperation>();
    p->op->mName = name;
    p->name = name;
    // The handle is used up even if the load fails later, so handles can have gaps but do not
    // repeat.
    p->handle = mNextHandle++;
    bool isInline = false;
    for (auto &[n, d] : mInline)
        if (n == name) {
            p->doc = d;
            isInline = true;
        }
    if (!isInline) {
        // Reading and parsing touch no engine state, so they run off the main thread.
        std::string path = ScenePath(name);
        // The path is captured by value because the task outlives this call. A load error travels
        // back as text for Update to report on the main thread.
        p->reading = std::async(std::launch::async, [path]() -> std::pair<std::shared_ptr<const Json>, std::string> {
            try {
                return {SceneLoader::ReadDocument(path), {}};
            } catch (SceneLoadError &e) {
                return {nullptr, e.what()};
            }
        });
    }
    auto op = p->op;
    mAsync = std::move(p);
    return op;
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(int inBuildIndex) {
    if (const std::string *n = NameAtBuildIndex(inBuildIndex)) return LoadSceneAsync(*n);
    return FailedOperation("#" + std::to_string(inBuildIndex),
                           "Scene with build index " + std::to_string(inBuildIndex) + " couldn't be loaded: it is not in the build order");
}

// Reads and builds fully before Activate is reached, so both failure returns come before the
// active scene changes.
bool SceneManager::LoadNow(std::string_view inName, std::string *outError) {
    std::string name(inName), err;
    auto doc = ReadScene(name, err);
    if (!doc) {
        // A caller that takes the error reports it itself; otherwise it is logged once here.
        if (outError)
            *outError = err;
        else
            ReportLoadFailure(name, err);
        return false;
    }
    int handle = mNextHandle++;
    std::vector<GameObject *> roots;
    try {
        roots = SceneLoader::Build(*doc, ScenePath(name), handle);
    } catch (SceneLoadError &e) {
        if (outError)
            *outError = e.what();
        else
            ReportLoadFailure(name, e.what());
        return false;
    }
    return Activate(name, std::move(roots), handle);
}

bool SceneManager::Activate(std::string_view inName, std::vector<GameObject *> inRoots, int inHandle) {
    World &w = World::Get();
    // Handle 0 means no scene has been active yet, so the first load has nothing to destroy.
    int old = mActive.handle;
    // Set before the old scene goes, so code that runs from here on already sees the new scene as
    // active.
    mActive = {std::string(inName), BuildIndexOf(inName), inHandle};
    if (old != 0) w.DestroyScene(old);
    w.SetActiveScene(inHandle);
    Time::State().levelLoadTime = Time::timeAsDouble();
    for (GameObject *r : inRoots)
        if (ObjectTable::Resolve(r->GetId()) == r) w.ActivateStaged(r);
    // The scene is built and awake: the documents it was built from are done with.
    if (!mKeepDocuments) Prefab::ReleaseUnused();
    if (onSceneLoaded) onSceneLoaded(mActive);
    return true;
}

void SceneManager::Update() {
    if (!mAsync) return;
    Pending &p = *mAsync;
    if (!p.doc && p.reading.valid()) {
        if (mWaitForReads)
            p.reading.wait();
        else if (p.reading.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            return;
        // get() leaves the future invalid, so this block runs once per load; later calls go
        // straight to building.
        auto [doc, err] = p.reading.get();
        if (!doc) {
            // Called for its report only; the operation the caller holds is the one in p.op,
            // marked on the next line.
            FailedOperation(p.name, err);
            p.op->mDone = p.op->mFailed = true;
            mAsync.reset();
            return;
        }
        p.doc = std::move(doc);
    }
    if (!p.builder) p.builder = std::make_unique<SceneBuilder>(p.doc, ScenePath(p.name), p.handle);
    if (!p.built) {
        try {
            p.built = p.builder->Step(kBuildBudgetPerFrame);
        } catch (SceneLoadError &e) {
            ReportLoadFailure(p.name, e.what());
            p.op->mDone = p.op->mFailed = true;
            // Frees the Pending that `p` refers to, so `p` must not be used afterwards. The
            // operation survives through the caller's shared pointer.
            mAsync.reset();
            return;
        }
        // Maps the builder's progress onto 0.1 to 0.9: half built gives 0.1 + 0.8 * 0.5 = 0.5. The
        // last tenth is left for activation.
        p.op->mProgress = 0.1f + 0.8f * p.builder->Progress();
        if (p.built) p.op->mProgress = 0.9f;
    }
}

void SceneManager::EndOfFrame() {
    if (mAsync && mAsync->built && mAsync->op->allowSceneActivation) {
        // Taken out of mAsync before activating, so an object that wakes, or onSceneLoaded, can
        // start another background load without being refused.
        std::unique_ptr<Pending> p = std::move(mAsync);
        mPendingSync.reset();  // the background load wins over a later synchronous request
        Activate(p->name, p->builder->TakeRoots(), p->handle);
        p->op->mProgress = 1.0f;
        p->op->mDone = true;
        return;
    }
    if (mPendingSync) {
        std::string name = *mPendingSync;
        // Cleared before loading, so a LoadScene call made while the new scene wakes is kept for
        // the next EndOfFrame.
        mPendingSync.reset();
        LoadNow(name);
    }
}

} // namespace eng
