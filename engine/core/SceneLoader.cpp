/*
 * Builds staged GameObject trees from scene and prefab JSON, and writes a tree back out as the
 * same kind of JSON. A builder works in budgeted steps: it first creates the objects depth first,
 * filling one table of ids and queueing a field job for each component, then runs the jobs once
 * all ids are known, and last calls OnValidate. A prefab instance is a complete nested build of a
 * document from the mutex-guarded cache. The roots belong to the builder until TakeRoots, and a
 * failure or an early destruction discards them. The Instantiate functions build, name and place
 * an object while it is staged and activate it last; cloning a live object goes through Save and a
 * new build.
 */
#include "engine/core/SceneLoader.h"

#include "engine/core/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/SceneInheritance.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

#include <nlohmann/json.hpp>

#include <map>
#include <mutex>

namespace eng {

// --- prefab cache ----------------------------------------------------------------------------------

namespace {
// Must be held for every use of the map behind PrefabCache(). It is not recursive, so nothing that
// runs under it may call Prefab::Load.
std::mutex sPrefabMutex;
// The transparent comparator std::less<> lets Load look up a string_view without building a
// std::string first.
std::map<std::string, std::shared_ptr<const Prefab>, std::less<>> &PrefabCache() {
    // Never destroyed: taking the parsed documents apart node by node as the process exits was a tenth
    // of a short headless run, for memory the system takes back anyway. (Still reachable to the
    // leak checker, through this pointer.)
    static auto *sCache = new std::map<std::string, std::shared_ptr<const Prefab>, std::less<>>;
    return *sCache;
}
} // namespace

// The lock is held over reading and parsing too, so two threads that ask for the same path parse
// it once and share the result. A failure is not cached: the next call tries the file again.
// outError may be null and is written only on failure.
std::shared_ptr<const Prefab> Prefab::Load(std::string_view inContentPath, std::string *outError) {
    std::lock_guard lock(sPrefabMutex);
    auto &cache = PrefabCache();
    if (auto it = cache.find(inContentPath); it != cache.end()) return it->second;
    auto text = Content::ReadText(inContentPath);
    if (!text) {
        if (outError) *outError = "file not found";
        return nullptr;
    }
    Json doc;
    std::string why;
    if (!ParseJson(*text, doc, why)) {
        if (outError) *outError = "not valid JSON (" + why + ")";
        return nullptr;
    }
    auto p = std::make_shared<const Prefab>(std::string(inContentPath), std::make_shared<const Json>(std::move(doc)), true);
    cache.emplace(std::string(inContentPath), p);
    return p;
}

// Replaces an entry of the same name, so a later Load(inName) gets this document without reading
// content. Whoever holds the earlier prefab keeps it alive through their own shared_ptr.
std::shared_ptr<const Prefab> Prefab::FromJson(std::string inName, const Json &inDocument) {
    auto p = std::make_shared<const Prefab>(inName, std::make_shared<const Json>(inDocument));
    std::lock_guard lock(sPrefabMutex);
    PrefabCache()[inName] = p;
    return p;
}

// Reads the rotation of the first root straight from the document, without building anything. Each
// level is checked before it is indexed, since the document has not been validated at this point;
// whatever is missing or of the wrong kind gives identity.
Quat Prefab::RootRotation() const {
    const Json &d = *mDoc;
    if (!d.is_object() || !d.contains("objects") || !d["objects"].is_array() || d["objects"].empty()) return Quat::Identity();
    const Json &root = d["objects"][0];
    if (!root.is_object() || !root.contains("transform") || !root["transform"].is_object() ||
        !root["transform"].contains("rotation"))
        return Quat::Identity();
    Quat q = Quat::Identity();
    LoadContext ctx;
    try {
        LoadAs<Quat>(root["transform"]["rotation"], q, ctx);
    } catch (LoadError &) {
        return Quat::Identity();  // the instantiation that follows reports the bad value
    }
    return q;
}

// Checks the path alone and parses nothing, so a reference that passes here can still fail in
// Load.
bool LazyPrefabRef::Resolve(std::string *outError) {
    if (Content::Resolve(path)) return true;
    if (outError) *outError = "not a path inside the content folder";
    return false;
}

// An empty path returns null and leaves outError untouched, which lets a caller tell a reference
// that was never set from one that failed to load.
std::shared_ptr<const Prefab> LazyPrefabRef::Load(std::string *outError) const {
    if (path.empty()) return nullptr;
    std::string why;
    auto prefab = Prefab::Load(path, &why);
    if (!prefab && outError) *outError = std::string("cannot load ") + kAssetKind + " \"" + path + "\": " + why;
    return prefab;
}

// Drops the entries made by FromJson as well, and those cannot be read back by path unless content
// has a file of that name. Prefabs held elsewhere stay valid.
void Prefab::ClearCache() {
    std::lock_guard lock(sPrefabMutex);
    PrefabCache().clear();
}

void Prefab::ReleaseUnused() {
    // Under the lock no one can take a new holder from the cache, so a count of one stays one.
    std::lock_guard lock(sPrefabMutex);
    // A count of one is the cache's own reference. Entries whose fromContent() is false stay even
    // when nobody holds them, because Load might find no file to make them again.
    std::erase_if(PrefabCache(), [](const auto &inEntry) { return inEntry.second.use_count() == 1 && inEntry.second->fromContent(); });
}

// --- builder ---------------------------------------------------------------------------------------

namespace {

// Keys that belong to the component entry itself and are handled by CreateObject, so LoadFields
// must not take them for fields. SaveObject walks the list up to the null, which has to stay last.
const char *kComponentSkipKeys[] = {"type", "id", "enabled", nullptr};

// Paths only name objects in messages. A long name is cut short in them, so building the path of
// every object costs the same at any length of names (the depth is limited too): loading is linear.
std::string ObjectPath(const std::string &inParentPath, const std::string &inName) {
    // A name of 70 characters comes out as its first 64 plus "...", 67 in all; one of exactly 64
    // is left whole.
    constexpr size_t kLongestName = 64;
    const std::string name = inName.size() <= kLongestName ? inName : inName.substr(0, kLongestName) + "...";
    return inParentPath.empty() ? name : inParentPath + "/" + name;
}

// Turns a misspelt key into an error instead of a setting that is silently ignored. inNode must be
// an object, as key() throws on iterators of other JSON types; the callers test that first.
void CheckKeys(const Json &inNode, std::initializer_list<std::string_view> inAllowed, const char *inWhat) {
    for (auto it = inNode.begin(); it != inNode.end(); ++it) {
        bool ok = false;
        const std::string_view key = it.key();
        for (std::string_view a : inAllowed)
            if (key == a) ok = true;
        if (!ok) throw LoadError(std::string("unknown ") + inWhat + " key", it.key());
    }
}

void ApplyTransform(Transform *ioT, const Json &inJson, LoadContext &ioCtx) {
    if (!inJson.is_object()) detail::ThrowType("a transform object", inJson);
    CheckKeys(inJson, {"position", "rotation", "scale"}, "transform");
    // Ranges: a world of a few kilometres, turns in degrees, sizes a float can still multiply. Bodies
    // take their pose from here, so beyond them physics would get values it cannot take.
    auto load = [&](const char *inKey, double inLimit, auto &outValue) {
        if (!inJson.contains(inKey)) return false;
        try {
            // Decoding comes before the range check, so a value of the wrong shape is reported as
            // such and CheckRange only sees values that could be read.
            LoadAs(inJson[inKey], outValue, ioCtx);
            // The range is tested on the JSON as written and not on the decoded value, so a
            // rotation is limited in the document's own numbers and not in quaternion components.
            detail::CheckRange(inJson[inKey], -inLimit, inLimit);
        } catch (LoadError &e) {
            throw LoadError(e.what(), detail::JoinPath(std::string("transform.") + inKey, e.path));
        }
        return true;
    };
    Vec3 p, s;
    Quat q;
    // A key that is left out changes nothing: a prefab instance that gives only a position keeps
    // the rotation and scale of the prefab's root.
    if (load("position", 1e6, p)) ioT->SetLocalPosition(p);
    if (load("rotation", 1e5, q)) ioT->SetLocalRotation(q);
    if (load("scale", 1e4, s)) ioT->SetLocalScale(s);
}

// Without recursion: a document built in memory has not been through the reader's depth check.
size_t CountNodes(const Json &inList) {
    // The total serves Progress only. A prefab instance counts as one node however much it
    // contains, which matches doneNodes, where it is also one.
    size_t n = 0;
    std::vector<const Json *> lists{&inList};
    while (!lists.empty()) {
        const Json *list = lists.back();
        lists.pop_back();
        // A "children" value that is not a list is passed over here; Step reports it when it
        // reaches that object.
        if (!list->is_array()) continue;
        for (const Json &o : *list) {
            ++n;
            if (o.is_object() && o.contains("children")) lists.push_back(&o["children"]);
        }
    }
    return n;
}

// Prefab instances inside prefabs are built by nested builds; a prefab that contains itself (or a
// chain too long to be meant) stops here instead of exhausting the stack.
thread_local int sPrefabDepth = 0;

} // namespace

struct SceneBuilder::Impl {
    // One entry still to be created. json points into the document, which therefore must stay
    // alive and unchanged until the build is done.
    struct Node {
        const Json *json;
        Ref<GameObject> parent;
        std::string parentPath;
        int depth = 1;  // 1 for the document's top-level objects
    };
    // Fields to load into a component that already exists. objectPath is kept only to name the
    // object in an error message.
    struct FieldJob {
        Ref<Component> target;
        const Json *json;
        std::string objectPath;
    };

    std::shared_ptr<const Json> doc;
    std::vector<std::shared_ptr<const Json>> keepAlive;
    std::string file;
    int scene;
    // Its locals map the document's ids to objects. Each builder has its own, so ids inside a
    // prefab never clash with those of the scene that uses it.
    LoadContext ctx;
    // Top-level objects, still staged. The builder must discard them unless TakeRoots hands them
    // over.
    std::vector<GameObject *> roots;
    std::vector<Node> stack;
    // Filled while objects are created and run only when the stack is empty, so a field may refer
    // to an id that stands further down in the document.
    std::vector<FieldJob> jobs;
    std::vector<Ref<Component>> created;
    size_t jobIndex = 0;
    size_t totalNodes = 0, doneNodes = 0;
    // The constructor also stores 3 for a document without an "objects" list and 4 for an unknown
    // top-level key; SceneBuilder::Step turns both into errors.
    int phase = 0;  // 0 objects, 1 fields, 2 done

    // Throws away everything built so far, then reports. A root is discarded only if its id still
    // resolves to the same pointer, so one that has been destroyed meanwhile is not touched.
    // Clearing the list keeps the destructor from discarding the roots a second time.
    [[noreturn]] void Fail(const std::string &inObjectPath, const std::string &inWhat) {
        for (GameObject *r : roots)
            if (ObjectTable::Resolve(r->GetId()) == r) World::Get().DiscardStaged(r);
        roots.clear();
        std::string msg = file + ": ";
        if (!inObjectPath.empty()) msg += "object '" + inObjectPath + "': ";
        msg += inWhat;
        throw SceneLoadError(msg);
    }

    void Register(const Json &inNode, Object *inObject, const std::string &inPath) {
        if (!inNode.contains("id")) return;
        const Json &id = inNode["id"];
        if (!id.is_number_integer()) throw LoadError("\"id\" must be an integer", "id");
        // Objects and components share one table, so an object with id 3 and a component with id 3
        // in the same document are a duplicate.
        if (!ctx.locals.emplace(id.get<int64_t>(), inObject).second) throw LoadError("duplicate id " + id.dump(), "id");
        (void)inPath;
    }

    // Creates the object of one entry with its components, but not its children, which Step pushes
    // afterwards. outPath stays empty until the object exists; Step relies on that to choose how
    // an error names it.
    GameObject *CreateObject(const Json &inNode, GameObject *inParent, const std::string &inParentPath, std::string &outPath) {
        if (!inNode.is_object()) throw LoadError("expected an object entry");
        World &w = World::Get();
        // An empty name means that the instance keeps the name of the prefab's root. A "name" that
        // is not a string gets a default here and is refused further down, once the object has a
        // path for the message.
        std::string name = inNode.contains("name") && inNode["name"].is_string() ? inNode["name"].get<std::string>()
                           : inNode.contains("prefab")                             ? std::string()
                                                                                   : std::string("GameObject");
        GameObject *go = nullptr;
        if (inNode.contains("prefab")) {
            CheckKeys(inNode, {"prefab", "id", "name", "tag", "active", "layer", "transform", "set", "children"}, "prefab instance");
            if (!inNode["prefab"].is_string()) throw LoadError("expected a content path", "prefab");
            std::string path = inNode["prefab"].get<std::string>();
            std::string err;
            auto prefab = Prefab::Load(path, &err);
            if (!prefab) throw LoadError("cannot load prefab \"" + path + "\": " + err, "prefab");
            keepAlive.push_back(prefab->documentPtr());
            std::vector<GameObject *> built;
            // Tested before the nested build starts, so a prefab that contains itself ends in an
            // error naming its path while there is still stack to unwind.
            if (sPrefabDepth >= SceneLoader::kMaxPrefabDepth)
                throw LoadError("prefab instances nested deeper than " + std::to_string(SceneLoader::kMaxPrefabDepth) +
                                    " levels (does \"" + path + "\" contain itself?)",
                                "prefab");
            ++sPrefabDepth;
            try {
                // Runs to its end within this one call whatever the budget of the outer Step, so a
                // large prefab costs a single unit there but takes its full time. Its fields are
                // loaded when it returns, which is why the "set" overrides below win over them.
                built = SceneLoader::Build(prefab->document(), prefab->path(), scene, ctx.allowHandles);
            } catch (SceneLoadError &e) {
                --sPrefabDepth;
                // Rethrown as a LoadError so that the outer Step adds its own file and object. The
                // message of a nested failure thus lists each level from the scene inwards.
                throw LoadError(std::string("in prefab: ") + e.what(), "prefab");
            }
            --sPrefabDepth;
            if (built.size() != 1) {
                // The nested builder has already given these roots away, so nobody else would
                // discard them.
                for (GameObject *b : built) w.DiscardStaged(b);
                throw LoadError("a prefab must have exactly one root object", "prefab");
            }
            go = built[0];
            if (!name.empty()) go->SetName(name);
        } else {
            CheckKeys(inNode, {"id", "name", "tag", "active", "layer", "transform", "components", "children"}, "object");
            go = w.CreateObject(name, false);
        }
        outPath = ObjectPath(inParentPath, go->name());
        // Only objects without a parent are recorded in roots; the others are reached through
        // their parent. From here on, a failure in this entry finds the new object when it cleans
        // up.
        if (inParent)
            go->transform()->SetParent(inParent->transform(), false);
        else
            roots.push_back(go);
        SetSceneOf(go);
        Register(inNode, go, outPath);
        if (inNode.contains("name") && !inNode["name"].is_string()) throw LoadError("expected a string", "name");
        if (inNode.contains("tag")) {
            if (!inNode["tag"].is_string()) throw LoadError("expected a string", "tag");
            go->SetTag(inNode["tag"].get<std::string>());
        }
        if (inNode.contains("layer")) {
            if (!inNode["layer"].is_number_integer()) throw LoadError("expected an integer", "layer");
            go->SetLayer(inNode["layer"].get<int>());
        }
        if (inNode.contains("active")) {
            if (!inNode["active"].is_boolean()) throw LoadError("expected a bool", "active");
            go->SetActive(inNode["active"].get<bool>());  // staged: only the flag changes
        }
        if (inNode.contains("transform")) ApplyTransform(go->transform(), inNode["transform"], ctx);
        if (inNode.contains("components")) {
            const Json &list = inNode["components"];
            if (!list.is_array()) throw LoadError("expected a list", "components");
            for (size_t i = 0; i < list.size(); ++i) {
                const Json &cj = list[i];
                std::string at = "components[" + std::to_string(i) + "]";
                if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string())
                    throw LoadError("a component needs a \"type\"", at);
                std::string typeName = cj["type"].get<std::string>();
                const TypeInfo *type = TypeRegistry::Find(typeName);
                if (!type)
                    throw LoadError("unknown component type \"" + typeName +
                                        "\" (none is registered by that name: misspelt, or its library's RegisterTypes "
                                        "function is not called at start-up)",
                                    at);
                // The pose is read from the "transform" key, and SaveObject leaves the Transform
                // out of the component list to match.
                if (type == &Transform::StaticType()) throw LoadError("use the object's \"transform\" key", at);
                if (!type->create) throw LoadError("component type \"" + typeName + "\" cannot be created", at);
                Component *c = w.AttachComponent(go, *type);
                if (cj.contains("enabled")) {
                    if (!cj["enabled"].is_boolean()) throw LoadError("expected a bool", at + ".enabled");
                    c->SetEnabled(cj["enabled"].get<bool>());
                }
                try {
                    Register(cj, c, outPath);
                } catch (LoadError &e) {
                    // Register only knows "id"; the index is added so that the message tells which
                    // component of the object is meant.
                    throw LoadError(e.what(), detail::JoinPath(at, e.path));
                }
                // The pointer to cj stays good because it refers to an element of the document,
                // not to a copy.
                jobs.push_back({c, &cj, outPath});
                created.emplace_back(c);
            }
        }
        // Paths see the children the prefab brings along. Those listed under this instance's own
        // "children" are created after this function returns and cannot be addressed here.
        if (inNode.contains("set")) {
            const Json &set = inNode["set"];
            if (!set.is_object()) throw LoadError("expected an object of component overrides", "set");
            for (auto it = set.begin(); it != set.end(); ++it) {
                // "Type" overrides the root's component, "Child/Grandchild/Type" a descendant's (by name,
                // the first of that name at each step).
                const std::string &key = it.key();
                // With "Panel/Next/Button" the last slash is at 10: the loop takes "Panel" (0 to
                // 5) and "Next" (6 to 10), start becomes 11 and it stops, leaving "Button" as the
                // type. A key without a slash addresses the prefab root.
                const size_t slash = key.rfind('/');
                GameObject *owner = go;
                std::string ownerPath = outPath;
                if (slash != std::string::npos) {
                    size_t start = 0;
                    while (start < slash) {
                        // Always finds a slash, because start is still in front of the last one.
                        size_t end = key.find('/', start);
                        const std::string step = key.substr(start, end - start);
                        Transform *child = nullptr;
                        for (Transform *t : owner->transform()->children())
                            if (t->gameObject()->name() == step) {
                                child = t;
                                break;
                            }
                        if (!child) throw LoadError("the prefab has no child \"" + key.substr(0, end) + "\"", "set." + key);
                        owner = child->gameObject();
                        ownerPath = ObjectPath(ownerPath, step);
                        start = end + 1;
                    }
                }
                const std::string typeName = key.substr(slash == std::string::npos ? 0 : slash + 1);
                const TypeInfo *type = TypeRegistry::Find(typeName);
                // A type name that is not registered and a component the owner lacks both end in
                // the same "has no" error.
                Component *c = type ? owner->GetComponent(*type) : nullptr;
                if (!c)
                    throw LoadError((owner == go ? std::string("the prefab root") : "\"" + key.substr(0, slash) + "\"") +
                                        " has no " + typeName,
                                    "set." + key);
                if (!it.value().is_object()) throw LoadError("expected an object of fields", "set." + key);
                // An instance may switch one of the prefab's components off (or on).
                if (it.value().contains("enabled")) {
                    if (!it.value()["enabled"].is_boolean()) throw LoadError("expected a bool", "set." + key + ".enabled");
                    c->SetEnabled(it.value()["enabled"].get<bool>());
                }
                // The job goes to this builder's queue, so ids in an override are looked up in the
                // document that holds the instance and not in the prefab's.
                jobs.push_back({c, &it.value(), ownerPath});
            }
        }
        return go;
    }

    // Needed for OnValidate errors, since created stores no paths. It collects the chain upwards
    // and joins it from the root down, which gives the same form of path as ObjectPath builds on
    // the way in.
    static std::string ObjectPathOf(const GameObject *inObject) {
        std::vector<const GameObject *> chain;
        for (const GameObject *g = inObject; g; g = g->transform()->parent() ? g->transform()->parent()->gameObject() : nullptr)
            chain.push_back(g);
        std::string path;
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) path = ObjectPath(path, (*it)->name());
        return path;
    }

    // Covers the whole subtree because a prefab instance arrives with its descendants already
    // attached.
    void SetSceneOf(GameObject *inObject) {
        // Objects made by a background build belong to the scene being loaded, not the active one.
        std::vector<GameObject *> todo{inObject};
        while (!todo.empty()) {
            GameObject *g = todo.back();
            todo.pop_back();
            SetScene(g);
            for (Transform *c : g->transform()->children()) todo.push_back(c->gameObject());
        }
    }
    void SetScene(GameObject *inObject);

    // Pushed back to front so that the stack hands the entries out in document order. For [A, B],
    // A is popped first and its children land above B, so all of A's subtree is created before B.
    void PushChildren(const Json &inList, GameObject *inParent, const std::string &inPath, int inDepth) {
        for (auto it = inList.rbegin(); it != inList.rend(); ++it) stack.push_back({&*it, inParent, inPath, inDepth});
    }

    // Does up to inBudget units of work and returns true when the build is complete. A unit is one
    // object, one field job, the change to phase 1 or the closing round of OnValidate. Three plain
    // objects with two components in total need 3 + 1 + 2 + 1 = 7 units, so Step(3) returns false
    // and a following Step(4) returns true.
    bool Step(int inBudget) {
        while (inBudget-- > 0) {
            if (phase == 0) {
                if (stack.empty()) {
                    phase = 1;
                    continue;
                }
                Node n = stack.back();
                stack.pop_back();
                std::string path;
                GameObject *parent = n.parent.Get();
                try {
                    GameObject *go = CreateObject(*n.json, parent, n.parentPath, path);
                    if (n.json->contains("children")) {
                        const Json &kids = (*n.json)["children"];
                        if (!kids.is_array()) throw LoadError("expected a list", "children");
                        // An object on the deepest allowed level may exist, and may have an empty
                        // list, but no children.
                        if (!kids.empty() && n.depth >= SceneLoader::kMaxObjectDepth)
                            throw LoadError("objects nested deeper than " + std::to_string(SceneLoader::kMaxObjectDepth) + " levels",
                                            "children");
                        PushChildren(kids, go, path, n.depth + 1);
                    }
                } catch (LoadError &e) {
                    // An empty path means that creation failed before the object had one, so the
                    // name is taken from the entry itself, or "?" if it has none that can be used.
                    std::string where = path.empty() ? ObjectPath(n.parentPath, n.json->is_object() && n.json->contains("name") &&
                                                                                            (*n.json)["name"].is_string()
                                                                                        ? (*n.json)["name"].get<std::string>()
                                                                                        : std::string("?"))
                                                     : path;
                    Fail(where, e.path.empty() ? std::string(e.what()) : e.path + ": " + e.what());
                }
                ++doneNodes;
            } else if (phase == 1) {
                if (jobIndex >= jobs.size()) {
                    phase = 2;
                    // Runs after the last job, so a component is checked with all the fields of
                    // the whole document in place, including those of objects it refers to. All
                    // these calls happen within one unit of the budget.
                    for (auto &r : created) {
                        Component *c = r.Get();
                        if (!c) continue;
                        // A component may refuse the data it was given as a whole (OnValidate throws).
                        try {
                            c->OnValidate();
                        } catch (LoadError &e) {
                            Fail(ObjectPathOf(c->gameObject()), detail::JoinPath(c->GetType().name, e.path) + ": " + e.what());
                        }
                    }
                    return true;
                }
                FieldJob &job = jobs[jobIndex++];
                Component *c = job.target.Get();
                try {
                    LoadFields(c, c->GetType().AllFields(), *job.json, ctx, kComponentSkipKeys);
                } catch (LoadError &e) {
                    Fail(job.objectPath, detail::JoinPath(c->GetType().name, e.path) + ": " + e.what());
                }
            } else {
                return true;
            }
        }
        return phase == 2;
    }
};

void SceneBuilder::Impl::SetScene(GameObject *inObject) {
    // World keeps the scene handle private; a staged object's scene is fixed through DontDestroyOnLoad's
    // sibling entry point, so route through the World.
    World::Get().SetStagedScene(inObject, scene);
}

// Does not throw for a malformed document: it notes the problem in phase, and the first Step
// raises it, so callers need to handle errors in one place only.
SceneBuilder::SceneBuilder(std::shared_ptr<const Json> inDocument, std::string inFile, int inSceneHandle, bool inAllowHandles)
    : mImpl(std::make_unique<Impl>()) {
    mImpl->doc = std::move(inDocument);
    mImpl->file = std::move(inFile);
    mImpl->scene = inSceneHandle;
    mImpl->ctx.file = mImpl->file;
    mImpl->ctx.allowHandles = inAllowHandles;
    const Json &d = *mImpl->doc;
    if (!d.is_object() || !d.contains("objects") || !d["objects"].is_array()) {
        mImpl->phase = 3;
        return;
    }
    for (auto it = d.begin(); it != d.end(); ++it)
        if (it.key() != "objects" && it.key() != "settings") {
            mImpl->phase = 4;
            return;
        }
    mImpl->totalNodes = CountNodes(d["objects"]);
    mImpl->PushChildren(d["objects"], nullptr, "", 1);
}

// Cleans up after a build that was given up halfway. After TakeRoots or Fail the list is empty and
// nothing happens; without a current World there is nothing to discard from.
SceneBuilder::~SceneBuilder() {
    if (World *w = World::Current())
        for (GameObject *r : mImpl->roots)
            if (ObjectTable::Resolve(r->GetId()) == r) w->DiscardStaged(r);
}

bool SceneBuilder::Step(int inBudget) {
    if (mImpl->phase == 3) mImpl->Fail("", "a scene document is an object with an \"objects\" list");
    if (mImpl->phase == 4) mImpl->Fail("", "unknown top-level key (expected \"objects\")");
    return mImpl->Step(inBudget);
}

// Objects make up the first half and fields the second. With 5 of 10 objects created it is 0.25;
// with all created and 5 of 20 jobs run it is 0.625. The phases for a malformed document count as
// finished and give 1.
float SceneBuilder::Progress() const {
    if (mImpl->phase >= 2) return 1.0f;
    float objects = mImpl->totalNodes ? (float)mImpl->doneNodes / (float)mImpl->totalNodes : 1.0f;
    float fields = mImpl->jobs.empty() ? 1.0f : (float)mImpl->jobIndex / (float)mImpl->jobs.size();
    return mImpl->phase == 0 ? 0.5f * objects : 0.5f + 0.5f * fields;
}

// Leaves the builder with an empty list, so its destructor no longer touches the roots. The caller
// now has to activate or discard them, and should call this only after Step has returned true.
std::vector<GameObject *> SceneBuilder::TakeRoots() { return std::exchange(mImpl->roots, {}); }

// --- one-shot helpers ------------------------------------------------------------------------------

namespace SceneLoader {

std::vector<GameObject *> Build(const Json &inDocument, const std::string &inFile, int inSceneHandle, bool inAllowHandles) {
    // The builder keeps pointers into the document; a non-owning shared_ptr is enough for a call.
    SceneBuilder b(std::shared_ptr<const Json>(std::shared_ptr<const Json>(), &inDocument), inFile, inSceneHandle, inAllowHandles);
    // One round covers 1048576 units, so the loop repeats only for larger documents. An error
    // leaves as a SceneLoadError, with the roots already discarded by Fail.
    while (!b.Step(1 << 20)) {
    }
    return b.TakeRoots();
}

// Has the signature of SceneInheritance::ReadFunction, so a base scene is read, and its failures
// worded, like the first document.
static Json ReadJson(const std::string &inContentPath) {
    auto text = Content::ReadText(inContentPath);
    if (!text) throw SceneLoadError(inContentPath + ": file not found");
    Json doc;
    std::string why;
    if (!ParseJson(*text, doc, why)) throw SceneLoadError(inContentPath + ": not valid JSON: " + why);
    return doc;
}

std::shared_ptr<const Json> ReadDocument(const std::string &inContentPath) {
    Json doc = ReadJson(inContentPath);
    // Has to happen before a build, because the builder refuses "inherits" as an unknown top-level
    // key.
    if (SceneInheritance::Inherits(doc)) doc = SceneInheritance::Expand(doc, inContentPath, ReadJson);
    return std::make_shared<const Json>(std::move(doc));
}

// Performs a real build and discards the staged result, so it finds what loading would find. It
// reports the first error only, and nullopt means that there was none.
std::optional<std::string> Validate(const Json &inDocument, const std::string &inFile) {
    try {
        std::vector<GameObject *> roots = Build(inDocument, inFile, World::Get().activeScene());
        for (GameObject *r : roots) World::Get().DiscardStaged(r);
        return std::nullopt;
    } catch (SceneLoadError &e) {
        return std::string(e.what());
    }
}

// Numbers the tree in advance, so that a reference to an object saved later already has its id. A
// root with two components gets 1, 2 and 3, and its first child 4.
static void AssignIds(const GameObject *inObject, SaveContext &ioCtx, int64_t &ioNext) {
    ioCtx.locals[inObject] = ioNext++;
    for (auto &c : inObject->Components()) ioCtx.locals[c.get()] = ioNext++;
    for (Transform *t : inObject->transform()->children()) AssignIds(t->gameObject(), ioCtx, ioNext);
}

static Json SaveObject(const GameObject *inObject, SaveContext &ioCtx) {
    Json o;
    o["id"] = ioCtx.locals[inObject];
    o["name"] = inObject->name();
    o["tag"] = inObject->tag();
    o["active"] = inObject->activeSelf();
    o["layer"] = inObject->layer();
    const Transform *t = inObject->transform();
    const Vec3 position = t->localPosition(), scale = t->localScale();
    const Quat rotation = t->localRotation();
    o["transform"] = {{"position", SaveValue(FieldTypeOf<Vec3>(), &position, ioCtx)},
                      {"rotation", SaveValue(FieldTypeOf<Quat>(), &rotation, ioCtx)},
                      {"scale", SaveValue(FieldTypeOf<Vec3>(), &scale, ioCtx)}};
    Json comps = Json::array();
    for (auto &c : inObject->Components()) {
        if (c.get() == t) continue;
        Json cj = SaveFields(c.get(), c->GetType().AllFields(), ioCtx);
        // A field named like a key of the component entry itself is written "$<name>" (LoadFields).
        for (const char **k = kComponentSkipKeys; *k; ++k)
            if (cj.contains(*k)) {
                // A field called "enabled" becomes "$enabled". This must come before the entry's
                // own keys are written below, or those would be the ones renamed.
                cj[std::string("$") + *k] = std::move(cj[*k]);
                cj.erase(*k);
            }
        cj["type"] = c->GetType().name;
        cj["id"] = ioCtx.locals[c.get()];
        cj["enabled"] = c->enabled();
        comps.push_back(std::move(cj));
    }
    o["components"] = std::move(comps);
    Json kids = Json::array();
    for (Transform *ct : t->children()) kids.push_back(SaveObject(ct->gameObject(), ioCtx));
    o["children"] = std::move(kids);
    return o;
}

Json Save(const GameObject *inRoot) {
    SaveContext ctx;
    int64_t next = 1;
    AssignIds(inRoot, ctx, next);
    return Json{{"objects", Json::array({SaveObject(inRoot, ctx)})}};
}

} // namespace SceneLoader

// --- instantiation ---------------------------------------------------------------------------------

static GameObject *BuildOne(const Json &inDoc, const std::string &inFile, bool inAllowHandles) {
    // Turns both kinds of failure, a SceneLoadError and a wrong number of roots, into a logged
    // error and null, which the Instantiate functions pass on. The root it returns is still
    // staged.
    try {
        std::vector<GameObject *> roots = SceneLoader::Build(inDoc, inFile, World::Get().activeScene(), inAllowHandles);
        if (roots.size() != 1) {
            for (GameObject *r : roots) World::Get().DiscardStaged(r);
            Log::Error("{}: a prefab must have exactly one root object", inFile);
            return nullptr;
        }
        return roots[0];
    } catch (SceneLoadError &e) {
        Log::Error("{}", e.what());
        return nullptr;
    }
}

GameObject *Instantiate(const Prefab &inPrefab, Transform *inParent) {
    GameObject *go = BuildOne(inPrefab.document(), inPrefab.path(), false);
    if (!go) return nullptr;
    go->SetName(go->name() + "(Clone)");
    if (inParent) go->transform()->SetParent(inParent, false);
    // Comes last, so that the object already has its final name, parent and pose when it is
    // activated.
    World::Get().ActivateStaged(go);
    return go;
}

// The given pose replaces the position and rotation of the prefab's root; its scale stays as the
// document has it.
GameObject *Instantiate(const Prefab &inPrefab, const Vec3 &inPosition, const Quat &inRotation, Transform *inParent) {
    GameObject *go = BuildOne(inPrefab.document(), inPrefab.path(), false);
    if (!go) return nullptr;
    go->SetName(go->name() + "(Clone)");
    // Set while the object still has no parent. SetParent is then given true, where the overload
    // without a pose gives false.
    go->transform()->SetPositionAndRotation(inPosition, inRotation);
    if (inParent) go->transform()->SetParent(inParent, true);
    World::Get().ActivateStaged(go);
    return go;
}

GameObject *Instantiate(const PrefabRef &inPrefab, const Vec3 &inPosition, const Quat &inRotation) {
    if (!inPrefab.get()) {
        Log::Error("Instantiate: the prefab reference \"{}\" is empty", inPrefab.path);
        return nullptr;
    }
    return Instantiate(*inPrefab.get(), inPosition, inRotation);
}

// Copies by saving the original to JSON and building that, so the clone has what Save writes: the
// pose, flags and registered fields of the object, its components and its descendants. A null
// original gives null without a log entry.
GameObject *Instantiate(const GameObject *inOriginal, Transform *inParent) {
    if (!inOriginal) return nullptr;
    Json doc = SceneLoader::Save(inOriginal);
    GameObject *go = BuildOne(doc, "clone of " + inOriginal->name(), true);
    if (!go) return nullptr;
    go->SetName(inOriginal->name() + "(Clone)");
    // The saved pose is relative to the original's parent. Under a new parent it is used as it
    // stands; without one it would be wrong for a child, so the world pose replaces it. A child at
    // x = 1 under an unturned, unscaled parent at x = 10 is cloned to x = 11.
    if (inParent) {
        go->transform()->SetParent(inParent, false);
    } else {
        // A clone of a child keeps its world pose at the root.
        go->transform()->SetPositionAndRotation(inOriginal->transform()->position(), inOriginal->transform()->rotation());
        // At the root, local scale is world scale: a child scaled by 2 under a parent scaled by 3
        // gets 6.
        go->transform()->SetLocalScale(inOriginal->transform()->lossyScale());
    }
    World::Get().ActivateStaged(go);
    return go;
}

} // namespace eng
