#include "engine/storage/PlayerPrefs.h"

#include "engine/core/Log.h"
#include "engine/core/Notices.h"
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
StoredKind KindOf(std::string_view k) { return sStore ? sStore->KindOf(k) : StoredKind::Absent; }
std::vector<std::string> KeyNames() {
    std::vector<std::string> out;
    if (sStore) sStore->KeyNames(out);
    return out;
}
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
uint64_t ChangeCount() { return KeyValueStore::ChangeCount(); }
} // namespace PlayerPrefs

StorageSystem::StorageSystem(std::unique_ptr<KeyValueStore> inStore) : mStore(std::move(inStore)) {
    sStore = mStore.get();
    UpdateNotice();
}

StorageSystem::~StorageSystem() {
    if (mStore) mStore->Commit();
    if (sStore == mStore.get()) sStore = nullptr;
}

void StorageSystem::EndFrame() {
    // A store that cannot write is asked every frame: it retries its file now and then by itself.
    if (mStore->HasPendingChanges() || !mStore->CanSave()) mStore->Commit();
    UpdateNotice();
}

void StorageSystem::Shutdown() { mStore->Commit(); }

void StorageSystem::UpdateNotice() {
    // A store made in memory on purpose (tests, tools) has nothing to tell the player.
    const bool failing = !mStore->Path().empty() && !mStore->CanSave();
    if (failing == mNoticeShown && (!failing || mStore->Problem() == mNoticeProblem)) return;
    mNoticeShown = failing;
    mNoticeProblem = mStore->Problem();
    if (failing)
        Notices::Show(kSaveNoticeKey, "Progress cannot be saved (" + mNoticeProblem + "). It is kept while the game runs and saved as soon as " +
                                          mStore->Path().parent_path().string() + " can be written.");
    else
        Notices::Clear(kSaveNoticeKey);
}

} // namespace eng
