/*
 * Flattens a scene that inherits another into one plain document. Expand starts a chain of file
 * names, and ExpandAt recurses into the base first, so each level works on a base that is already
 * flat. It checks the new ids against the base's, splices the added objects in among the roots,
 * and only then applies the "set" overrides to the combined list. Broken rules go through Fail,
 * which puts the name of the file at fault in front of the message.
 */
#include "engine/core/SceneInheritance.h"

#include "engine/core/SceneLoader.h"

#include <nlohmann/json.hpp>

#include <set>
#include <vector>

namespace eng::SceneInheritance {

namespace {

// Counts documents, the outermost included: the eighth in a chain may be a plain scene, but not
// one that inherits further.
constexpr int kMaxDepth = 8;

[[noreturn]] void Fail(const std::string &inFile, const std::string &inWhat) { throw SceneLoadError(inFile + ": " + inWhat); }

/// Every id of a list of object entries (objects and their components, children included).
void CollectIds(const Json &inObjects, std::set<int64_t> &ioIds) {
    // Malformed entries are passed over without an error, since this only gathers ids. Prefab
    // files are not opened, so only ids written in the scene itself count.
    if (!inObjects.is_array()) return;
    for (const Json &o : inObjects) {
        if (!o.is_object()) continue;
        if (o.contains("id") && o["id"].is_number_integer()) ioIds.insert(o["id"].get<int64_t>());
        if (o.contains("components") && o["components"].is_array())
            for (const Json &c : o["components"])
                if (c.is_object() && c.contains("id") && c["id"].is_number_integer()) ioIds.insert(c["id"].get<int64_t>());
        if (o.contains("children")) CollectIds(o["children"], ioIds);
    }
}

// The first match wins where siblings share a name.
Json *FindByName(Json &ioList, const std::string &inName) {
    if (!ioList.is_array()) return nullptr;
    for (Json &o : ioList)
        if (o.is_object() && o.value("name", std::string()) == inName) return &o;
    return nullptr;
}

std::vector<std::string> Split(const std::string &inPath) {
    std::vector<std::string> out;
    size_t start = 0;
    // With <= a trailing slash still yields a last, empty step: "A/" gives "A" and "". ApplySet
    // relies on this to refuse such paths.
    while (start <= inPath.size()) {
        size_t end = inPath.find('/', start);
        if (end == std::string::npos) end = inPath.size();
        out.push_back(inPath.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

// The merge is one level deep: a field whose value is a list or an object is replaced whole.
void MergeFields(Json &ioTarget, const Json &inFields) {
    for (auto it = inFields.begin(); it != inFields.end(); ++it) ioTarget[it.key()] = it.value();
}

/// Applies one override: `inKey` is "Root/Child/.../Type".
void ApplySet(Json &ioObjects, const std::string &inKey, const Json &inFields, const std::string &inFile) {
    const std::string at = "set." + inKey;
    if (!inFields.is_object()) Fail(inFile, at + ": expected an object of fields");
    std::vector<std::string> steps = Split(inKey);
    if (steps.size() < 2) Fail(inFile, at + ": expected a path of object names followed by a component type");
    // FindByName reads a missing name as "", so an empty step would match an unnamed object.
    for (const std::string &s : steps)
        if (s.empty()) Fail(inFile, at + ": empty name in the path");
    const std::string type = steps.back();
    steps.pop_back();

    Json *node = FindByName(ioObjects, steps[0]);
    if (!node) Fail(inFile, at + ": the base scene has no root object \"" + steps[0] + "\"");
    std::string walked = steps[0];
    for (size_t i = 1; i < steps.size(); ++i) {
        if (node->contains("prefab")) {
            // The rest of the path lies inside the prefab (or in the instance's own extra children).
            if (Json *child = node->contains("children") ? FindByName((*node)["children"], steps[i]) : nullptr) {
                node = child;
                walked += "/" + steps[i];
                continue;
            }
            // What remains of the path becomes a key in the instance's own "set". With
            // "Level/Door/Hinge/Transform", where Door is a prefab instance without an extra child
            // Hinge, Door's "set" receives "Hinge/Transform". Whether the prefab has such a child
            // is not checked here.
            std::string rest;
            for (size_t k = i; k < steps.size(); ++k) rest += steps[k] + "/";
            MergeFields((*node)["set"][rest + type], inFields);
            return;
        }
        Json *child = node->contains("children") ? FindByName((*node)["children"], steps[i]) : nullptr;
        if (!child) Fail(inFile, at + ": \"" + walked + "\" has no child \"" + steps[i] + "\"");
        node = child;
        walked += "/" + steps[i];
    }
    // The path ended on the instance itself, so the override is recorded under the bare type name.
    if (node->contains("prefab")) {
        MergeFields((*node)["set"][type], inFields);
        return;
    }
    // Types are compared by their exact name, and only the first component that matches is
    // changed.
    if (node->contains("components") && (*node)["components"].is_array())
        for (Json &c : (*node)["components"])
            if (c.is_object() && c.value("type", std::string()) == type) {
                MergeFields(c, inFields);
                return;
            }
    Fail(inFile, at + ": \"" + walked + "\" has no " + type);
}

// ioChain holds the files being expanded, from the outermost to inFile. A document that does not
// inherit comes back as it is, even when it is no valid scene, which is why the result is checked
// after the recursive call.
Json ExpandAt(const Json &inDocument, const std::string &inFile, const ReadFunction &inRead, std::vector<std::string> &ioChain) {
    if (!Inherits(inDocument)) return inDocument;
    if ((int)ioChain.size() >= kMaxDepth) Fail(inFile, "scenes inherit more than " + std::to_string(kMaxDepth) + " levels deep");
    for (auto it = inDocument.begin(); it != inDocument.end(); ++it)
        if (it.key() != "inherits" && it.key() != "objects" && it.key() != "before" && it.key() != "set")
            Fail(inFile, "unknown top-level key \"" + it.key() +
                             "\" (an inheriting scene has \"inherits\", \"objects\", \"before\" and \"set\")");
    if (!inDocument["inherits"].is_string()) Fail(inFile, "inherits: expected a content path");
    const std::string basePath = inDocument["inherits"].get<std::string>();
    // Compared before the base is read, so a loop such as A, B, A stops at B. Paths match as text,
    // so the chain depends on one spelling for each file.
    for (const std::string &seen : ioChain)
        if (seen == basePath) Fail(inFile, "inherits: \"" + basePath + "\" inherits itself");
    ioChain.push_back(basePath);
    Json base = ExpandAt(inRead(basePath), basePath, inRead, ioChain);
    ioChain.pop_back();
    if (!base.is_object() || !base.contains("objects") || !base["objects"].is_array())
        Fail(inFile, "inherits: \"" + basePath + "\" is not a scene document with an \"objects\" list");

    Json own = inDocument.value("objects", Json::array());
    if (!own.is_array()) Fail(inFile, "objects: expected a list");
    std::set<int64_t> baseIds, ownIds;
    CollectIds(base["objects"], baseIds);
    CollectIds(own, ownIds);
    for (int64_t id : ownIds)
        if (baseIds.count(id)) Fail(inFile, "objects: id " + std::to_string(id) + " is already used by \"" + basePath + "\"");

    // The additions go in front of the base's roots, or in front of the root named by "before".
    size_t at = 0;
    if (inDocument.contains("before")) {
        const Json &before = inDocument["before"];
        if (!before.is_string()) Fail(inFile, "before: expected the name of a root object of the base");
        const std::string name = before.get<std::string>();
        Json &roots = base["objects"];
        while (at < roots.size() && !(roots[at].is_object() && roots[at].value("name", std::string()) == name)) ++at;
        if (at == roots.size()) Fail(inFile, "before: the base scene has no root object \"" + name + "\"");
    }
    Json objects = Json::array();
    // With base roots A, B, C and "before" naming B, at is 1 and the result is A, the additions,
    // B, C. Moving elements out leaves the base list's length as it was, so the second loop's
    // bound still holds.
    for (size_t i = 0; i < at; ++i) objects.push_back(std::move(base["objects"][i]));
    for (Json &o : own) objects.push_back(std::move(o));
    for (size_t i = at; i < base["objects"].size(); ++i) objects.push_back(std::move(base["objects"][i]));
    if (inDocument.contains("set")) {
        const Json &set = inDocument["set"];
        if (!set.is_object()) Fail(inFile, "set: expected an object of overrides");
        // The list now holds the additions too, so an override can reach them, and an added root
        // placed ahead of a base root of the same name is found first.
        for (auto it = set.begin(); it != set.end(); ++it) ApplySet(objects, it.key(), it.value(), inFile);
    }
    Json out = Json::object();
    // Settings come from the base alone, since an inheriting document with a "settings" key was
    // refused above.
    if (base.contains("settings")) out["settings"] = base["settings"];
    out["objects"] = std::move(objects);
    return out;
}

} // namespace

bool Inherits(const Json &inDocument) { return inDocument.is_object() && inDocument.contains("inherits"); }

Json Expand(const Json &inDocument, const std::string &inFile, const ReadFunction &inRead) {
    // The chain starts with the scene itself so that a base that leads back to it is caught.
    std::vector<std::string> chain{inFile};
    return ExpandAt(inDocument, inFile, inRead, chain);
}

} // namespace eng::SceneInheritance
