#include "engine/storage/PlayerPrefs.h"

#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"

namespace eng {

static KeyValueStore *sStore = nullptr;

static KeyValueStore *Writable() {
    if (!sStore) {
        static bool sWarned = false;
        if (!sWarned) Log::Warning("no save store: settings are not kept");
        sWarned = true;
    }
    return sStore;
}

namespace PlayerPrefs {
bool HasKey(std::string_view k) { return sStore && sStore->HasKey(k); }
int32_t GetInt(std::string_view k, int32_t d) { return sStore ? sStore->GetInt(k, d) : d; }
float GetFloat(std::string_view k, float d) { return sStore ? sStore->GetFloat(k, d) : d; }
std::string GetString(std::string_view k, std::string_view d) { return sStore ? sStore->GetString(k, d) : std::string(d); }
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
    if (sStore) sStore->Commit();
}
KeyValueStore *Store() { return sStore; }
} // namespace PlayerPrefs

StorageSystem::StorageSystem(std::unique_ptr<KeyValueStore> inStore) : mStore(std::move(inStore)) { sStore = mStore.get(); }

StorageSystem::~StorageSystem() {
    if (mStore) mStore->Commit();
    if (sStore == mStore.get()) sStore = nullptr;
}

void StorageSystem::EndFrame() {
    if (mStore->HasPendingChanges()) mStore->Commit();
}

void StorageSystem::Shutdown() { mStore->Commit(); }

} // namespace eng
