/*
 * Forwards each preference call to the store of the current StorageSystem, which is looked up
 * again every time, so no pointer kept here can outlive that system. Reads and Save() use the
 * quiet lookup and fall back to a neutral result when it gives null. Setters and deletions go
 * through Writable(), which also warns.
 */
#include "engine/storage/PlayerPrefs.h"

#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/StorageSystem.h"

namespace eng {

// The live StorageSystem's store, or null.
static KeyValueStore *LiveStore() {
    StorageSystem *s = StorageSystem::Current();
    return s ? &s->store() : nullptr;
}

static KeyValueStore *Writable() {
    KeyValueStore *store = LiveStore();
    if (!store) {
        // Function-static, so the warning comes once per process, even if a system is made and
        // destroyed in between.
        static bool sWarned = false;
        if (!sWarned) Log::Warning("no save store: settings are not kept");
        sWarned = true;
    }
    return store;
}

namespace PlayerPrefs {
bool HasKey(std::string_view k) {
    KeyValueStore *s = LiveStore();
    return s && s->HasKey(k);
}
StoredKind KindOf(std::string_view k) {
    KeyValueStore *s = LiveStore();
    return s ? s->KindOf(k) : StoredKind::Absent;
}
std::vector<std::string> KeyNames() {
    std::vector<std::string> out;
    if (KeyValueStore *s = LiveStore()) s->KeyNames(out);
    return out;
}
int32_t GetInt(std::string_view k, int32_t d) {
    KeyValueStore *s = LiveStore();
    return s ? s->GetInt(k, d) : d;
}
float GetFloat(std::string_view k, float d) {
    KeyValueStore *s = LiveStore();
    return s ? s->GetFloat(k, d) : d;
}
std::string GetString(std::string_view k, std::string_view d) {
    KeyValueStore *s = LiveStore();
    // Both branches give the caller a string of its own, so the result stays valid after the view
    // passed as the default is gone.
    return s ? s->GetString(k, d) : std::string(d);
}
void SetInt(std::string_view k, int32_t v) {
    if (auto *s = Writable()) s->SetInt(k, v);
}
void SetFloat(std::string_view k, float v) {
    if (auto *s = Writable()) s->SetFloat(k, v);
}
void SetString(std::string_view k, std::string_view v) {
    if (auto *s = Writable()) s->SetString(k, v);
}
void DeleteKey(std::string_view k) {
    if (auto *s = Writable()) s->DeleteKey(k);
}
void DeleteAll() {
    if (auto *s = Writable()) s->DeleteAll();
}
void Save() {
    if (KeyValueStore *s = LiveStore()) s->Commit();
}
KeyValueStore *Store() { return LiveStore(); }
// The count is static, so it can be read without a live store.
uint64_t ChangeCount() { return KeyValueStore::ChangeCount(); }
} // namespace PlayerPrefs

} // namespace eng
