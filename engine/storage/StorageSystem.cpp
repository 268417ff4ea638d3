#include "engine/storage/StorageSystem.h"

#include "engine/core/Notices.h"
#include "engine/storage/KeyValueStore.h"

namespace eng {

static StorageSystem *sCurrent = nullptr;

StorageSystem::StorageSystem(std::unique_ptr<KeyValueStore> inStore) : mStore(std::move(inStore)) {
    sCurrent = this;
    UpdateNotice();
}

StorageSystem::~StorageSystem() {
    if (mStore) mStore->Commit();
    if (sCurrent == this) sCurrent = nullptr;
}

StorageSystem *StorageSystem::Current() { return sCurrent; }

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
