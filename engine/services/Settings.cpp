/*
 * Keeps one JSON document for the whole program and answers typed lookups from it. The getters go
 * through Loaded, which reads the publisher file if nothing has been loaded yet, and then Walk
 * finds the key. Loads and overrides end in Adopt, which swaps the document and refills the
 * publisher fields, so the two agree.
 */
#include "engine/services/Settings.h"

#include "engine/core/Content.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>

namespace eng {

namespace {

struct SettingsState {
    bool loaded = false;
    nlohmann::json doc = nlohmann::json::object();
    PublisherSettings publisher;
};

SettingsState &State() {
    static SettingsState s;
    return s;
}

// A missing key gives an empty string silently, while a wrong kind also warns: "product_name": 5
// reads as "" with a warning. The key is looked up whole, without splitting at dots.
std::string ReadTopString(const nlohmann::json &inDoc, const char *inKey) {
    auto it = inDoc.find(inKey);
    if (it == inDoc.end()) return {};
    if (!it->is_string()) {
        Log::Warning("settings: '{}' should be a string", inKey);
        return {};
    }
    return it->get<std::string>();
}

// Replaces the document and derives the publisher fields again. Pointers that Find returned
// earlier point into the old document and must not be used after this. It uses State() rather than
// Loaded(), because Loaded() gets here through LoadFromContent and would otherwise load again.
void Adopt(nlohmann::json inDoc) {
    SettingsState &s = State();
    s.doc = std::move(inDoc);
    s.loaded = true;
    PublisherSettings &p = s.publisher;
    p.storeDetailsPrefix = ReadTopString(s.doc, "store_details_prefix");
    p.developerPage = ReadTopString(s.doc, "developer_page");
    p.socialPage = ReadTopString(s.doc, "social_page");
    p.promotedGamePage = ReadTopString(s.doc, "promoted_game_page");
    p.applicationId = ReadTopString(s.doc, "application_id");
    p.productName = ReadTopString(s.doc, "product_name");
}

SettingsState &Loaded() {
    SettingsState &s = State();
    // The result can be ignored: a failed load adopts an empty object and sets `loaded`, so a
    // missing file is tried and logged once, not on every read.
    if (!s.loaded) Settings::LoadFromContent();
    return s;
}

// Takes one dotted part per pass. For "links.rate_us_link" the first pass finds "links" and drops
// six characters, and the second finds "rate_us_link", sees no further dot and returns that node.
// A missing part, or a parent that is not an object, gives null.
const nlohmann::json *Walk(const nlohmann::json &inDoc, std::string_view inKey) {
    const nlohmann::json *node = &inDoc;
    while (true) {
        size_t dot = inKey.find('.');
        std::string_view part = inKey.substr(0, dot);
        if (!node->is_object()) return nullptr;
        auto it = node->find(part);
        if (it == node->end()) return nullptr;
        node = &*it;
        if (dot == std::string_view::npos) return node;
        inKey.remove_prefix(dot + 1);
    }
}

} // namespace

std::string PublisherSettings::StoreLink(std::string_view inPackageId) const {
    std::string out = storeDetailsPrefix;
    out += inPackageId;
    return out;
}

const PublisherSettings &Settings::Publisher() { return Loaded().publisher; }

const nlohmann::json *Settings::Find(std::string_view inKey) { return Walk(Loaded().doc, inKey); }
bool Settings::Has(std::string_view inKey) { return Find(inKey) != nullptr; }

std::string Settings::GetString(std::string_view inKey, std::string_view inDefault) {
    const nlohmann::json *v = Find(inKey);
    if (!v) return std::string(inDefault);
    if (!v->is_string()) {
        Log::Warning("settings: '{}' should be a string", inKey);
        return std::string(inDefault);
    }
    return v->get<std::string>();
}

// Accepts only JSON integers within int range: 3000000000 and 2.0 both give the default with a
// warning. Unsigned values are compared as uint64_t first, because 18446744073709551615 read as
// int64_t would become -1 and pass the range test.
int Settings::GetInt(std::string_view inKey, int inDefault) {
    const nlohmann::json *v = Find(inKey);
    if (!v) return inDefault;
    // Unsigned and signed 64-bit values alike must fit an int, or they read as the default.
    if (!v->is_number_integer() || (v->is_number_unsigned() && v->get<uint64_t>() > uint64_t(INT32_MAX)) ||
        (!v->is_number_unsigned() && (v->get<int64_t>() < INT32_MIN || v->get<int64_t>() > INT32_MAX))) {
        Log::Warning("settings: '{}' should be a whole number from {} to {}", inKey, INT32_MIN, INT32_MAX);
        return inDefault;
    }
    return int(v->get<int64_t>());
}

bool Settings::GetBool(std::string_view inKey, bool inDefault) {
    const nlohmann::json *v = Find(inKey);
    if (!v) return inDefault;
    if (!v->is_boolean()) {
        Log::Warning("settings: '{}' should be true or false", inKey);
        return inDefault;
    }
    return v->get<bool>();
}

// Parses into a local document, so a failure leaves the current settings in place. Success marks
// the settings as loaded, so the publisher file is not read until Reset.
bool Settings::LoadFromText(std::string_view inJsonText) {
    nlohmann::json doc;
    std::string err;
    if (!ParseJson(inJsonText, doc, err) || !doc.is_object()) {
        Log::Error("settings: the replacement text is not a JSON object{}", err.empty() ? "" : " (" + err + ")");
        return false;
    }
    Adopt(std::move(doc));
    return true;
}

bool Settings::LoadFromContent(std::string_view inContentPath) {
    std::optional<std::string> text = Content::ReadText(inContentPath);
    if (!text) {
        Log::Error("settings: {} not found", inContentPath);
        // Unlike LoadFromText, a failure here discards the earlier settings.
        Adopt(nlohmann::json::object());
        return false;
    }
    nlohmann::json doc;
    std::string err;
    if (!ParseJson(*text, doc, err) || !doc.is_object()) {
        Log::Error("settings: {} is not a JSON object{}", inContentPath, err.empty() ? "" : " (" + err + ")");
        Adopt(nlohmann::json::object());
        return false;
    }
    Adopt(std::move(doc));
    return true;
}

void Settings::Override(std::string_view inKey, std::string_view inValue) {
    // Works on a copy of the loaded document, so the other keys keep their values, and goes
    // through Adopt so that the publisher fields follow the change. The value is stored as a
    // string, so GetInt and GetBool on this key give their defaults.
    nlohmann::json doc = Loaded().doc;
    doc[std::string(inKey)] = std::string(inValue);
    Adopt(std::move(doc));
}

void Settings::Reset() {
    SettingsState &s = State();
    s.loaded = false;
    s.doc = nlohmann::json::object();
    // A reference obtained from Publisher() stays valid but shows empty strings until the next
    // load.
    s.publisher = {};
}

} // namespace eng
