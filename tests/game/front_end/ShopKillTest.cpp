// Killed at any moment mid-purchase, the next start is consistent: a purchase happened (coins spent
// and the item, rider, weapon or upgrade owned) or it did not. A child process runs the shop on a save
// store on disk and buys every frame (items through the store's buttons, riders, weapons and upgrades
// through their panels' operations); the parent kills it with SIGKILL at a random moment, opens the
// store again and checks that the coins spent are exactly what the owned things cost. Runs:
// THROTTLE_SHOP_KILL_RUNS (default 16).
#include "ShopFixture.h"

#include "game/framework/SaveKeys.h"
#include "game/front_end/Weapon_selection.h"
#include "game/front_end/character_selection.h"
#include "game/front_end/Shop.h"
#include "game/front_end/inventory.h"
#include "game/front_end/purchase_meta.h"

#include "engine/RegisterEngineTypes.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/StorageSystem.h"
#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace eng;

namespace {

constexpr int32_t kStartCoins = 1000000;
// What the shop sells in the child (the shipped prices; the child checks its panels against them
// before it buys, so a changed price fails with its own exit code, not as lost coins).
constexpr int kMedic = 50, kPower = 80, kKick = 30;
constexpr int kRiderPrices[] = {0, 0, 400, 900};
constexpr int kWeaponPrices[] = {0, 0, 150, 300, 500, 750, 1200};
constexpr int kUpgradePrices[] = {0, 0, 60, 120, 200, 300};
constexpr int kTopUpgrade = 5;
constexpr int kPricesDiffer = 6;

/// What everything owned cost, read from a store.
int64_t Spent(KeyValueStore &inStore) {
    int64_t spent = int64_t(inStore.GetInt("Player_Medic")) * kMedic + int64_t(inStore.GetInt("Intant_Power_Kill")) * kPower +
                    int64_t(inStore.GetInt("Butt_Kicks")) * kKick;
    for (int r = 2; r <= 3; ++r)
        if (inStore.GetInt("characters_unlocked_" + std::to_string(r)) != 0) spent += kRiderPrices[r];
    for (int w = 2; w <= 6; ++w)
        if (inStore.GetInt("weapons_unlocked_" + std::to_string(w)) != 0) spent += kWeaponPrices[w];
    for (int w = 1; w <= 6; ++w)
        for (const char *a : {"damage", "zoom", "stability", "clipsize"}) {
            const int level = inStore.GetInt("weapon_" + std::to_string(w) + "_" + a, 1);
            for (int l = 2; l <= level && l <= kTopUpgrade; ++l) spent += kUpgradePrices[l];
        }
    return spent;
}

GameObject *FindAny(std::string_view inName) {
    std::vector<GameObject *> roots;
    World::Get().GetRootObjects(-2, roots);
    std::vector<GameObject *> stack(roots.rbegin(), roots.rend());
    while (!stack.empty()) {
        GameObject *g = stack.back();
        stack.pop_back();
        if (g->name() == inName) return g;
        for (Transform *c : g->transform()->children()) stack.push_back(c->gameObject());
    }
    return nullptr;
}

/// A price label on a page that need not be on show: the panel's page, then its card's locked side.
Object *PriceLabel(GameObject *inPanel, const std::string &inPage) {
    for (Transform *page : inPanel->transform()->children())
        if (page->gameObject()->name() == inPage)
            for (Transform *card : page->children())
                for (Transform *side : card->children())
                    if (side->gameObject()->name() == "Locked")
                        for (Transform *pill : side->children())
                            if (pill->gameObject()->name() == "PricePill")
                                for (Transform *t : pill->children())
                                    if (t->gameObject()->name() == "Price") return t->gameObject();
    return nullptr;
}

GameObject *ChildNamed(GameObject *inParent, std::string_view inName) {
    if (inParent)
        for (Transform *c : inParent->transform()->children())
            if (c->gameObject()->name() == inName) return c->gameObject();
    return nullptr;
}

/// Whether the loaded panels sell at the prices Spent counts with.
bool PanelsSellAtTheTable(GameObject *inRiders, GameObject *inWeapons) {
    for (int r = 2; r <= 3; ++r)
        if (shop::PriceOn(PriceLabel(inRiders, "Rider_" + std::to_string(r))) != kRiderPrices[r]) return false;
    for (int w = 2; w <= 6; ++w)
        if (shop::PriceOn(PriceLabel(inWeapons, "Weapon_" + std::to_string(w))) != kWeaponPrices[w]) return false;
    std::vector<inventory *> bars;
    inWeapons->GetComponentsInChildren<inventory>(bars, true);
    if (bars.empty()) return false;
    for (inventory *bar : bars) {
        if (bar->final_value != kTopUpgrade || (int)bar->upgrade_prices.size() <= kTopUpgrade) return false;
        for (int l = 2; l <= kTopUpgrade; ++l)
            if (bar->upgrade_prices[l] != kUpgradePrices[l]) return false;
    }
    const std::pair<const char *, int> offers[] = {{"MEDIC PACK_1", kMedic}, {"POWER PACK_1", kPower}, {"KICK_1", kKick}};
    for (const auto &[name, price] : offers) {
        GameObject *buy = ChildNamed(FindAny(name), "Buy");
        auto *meta = buy ? buy->GetComponent<purchase_meta>() : nullptr;
        if (!meta || meta->price != price || meta->number_of_items != 1) return false;
    }
    return true;
}

void TapNow(Engine &ioEngine, GameObject *inObject) {
    if (!inObject) return;
    const Vec2 p = shoptest::ScreenPoint(inObject);
    ioEngine.input().QueuePointerButton(0, true, p);
    ioEngine.RunFrames(1);
    ioEngine.input().QueuePointerButton(0, false, p);
}

/// The child: the shop on the store at inPath, buying something every frame until it is killed.
[[noreturn]] void ShopUntilKilled(const std::filesystem::path &inPath, int inReportFd) {
    Log::SetMinLevel(LogLevel::Error);
    RegisterEngineTypes();
    shoptest::RegisterStandIn();
    Engine engine;
    engine.AddSystem(std::make_unique<StorageSystem>(KeyValueStore::Open(inPath)));
    engine.AddSystem(std::make_unique<PhysicsSystem>());
    engine.AddSystem(std::make_unique<UiSystem>());
    engine.AddSystem(std::make_unique<AudioSystem>(std::make_unique<NullAudioDevice>()));
    engine.input().SetScreenSize(1280, 720);
    engine.scenes().RegisterInline("ShopMenu", nlohmann::json::parse(shoptest::MenuSceneJson()));
    if (!engine.scenes().LoadNow("ShopMenu")) _exit(3);
    engine.RunFrames(1);
    GameObject *riders = FindAny("CharacterSelection");
    GameObject *weapons = FindAny("Weapon_Selection");
    GameObject *storePanel = FindAny("StorePanel");
    if (!riders || !weapons || !storePanel) _exit(4);
    riders->SetActive(true);
    weapons->SetActive(true);
    storePanel->SetActive(true);
    engine.RunFrames(30);
    if (!PanelsSellAtTheTable(riders, weapons)) _exit(kPricesDiffer);
    auto *rp = riders->GetComponent<character_selection>();
    auto *wp = weapons->GetComponent<Weapon_selection>();
    const char *offers[] = {"StorePanel/Popup/Card/MEDIC PACK_1/Buy", "StorePanel/Popup/Card/POWER PACK_1/Buy",
                            "StorePanel/Popup/Card/KICK_1/Buy"};
    for (uint32_t frame = 0;; ++frame) {
        switch (frame % 8) {
        case 0:
        case 2:
        case 4: {
            // An item through the store's own button (tab by tab).
            const int kind = int(frame / 8) % 3;
            storePanel->SendMessage("button_item_clicked", Value(kind + 1));
            TapNow(engine, shoptest::FindPath(offers[kind]));
            break;
        }
        case 6:
            // A rider, a weapon or an upgrade, by its panel's operations.
            if (frame % 24 == 6) {
                rp->current_character = 2 + int(frame / 24) % 2;
                rp->buy_character(PriceLabel(riders, "Rider_" + std::to_string(rp->current_character)));
            } else if (frame % 24 == 14) {
                wp->weapon_btn_click(2 + int(frame / 24) % 5);
                wp->buy_weapon(PriceLabel(weapons, "Weapon_" + std::to_string(wp->current_weapon)));
            } else {
                std::vector<inventory *> bars;
                weapons->GetComponentsInChildren<inventory>(bars);
                if (!bars.empty()) bars[frame % bars.size()]->upgrade_pressed();
            }
            break;
        default: break;
        }
        engine.RunFrames(1);
        // The frame's purchases are committed now: say so (the parent only counts).
        const uint32_t done = frame;
        if (write(inReportFd, &done, sizeof done) < 0) _exit(5);
    }
}

TEST(ShopKill, APurchaseKilledAtAnyMomentHappenedWholeOrNotAtAll) {
    int runs = 16;
    if (const char *env = std::getenv("THROTTLE_SHOP_KILL_RUNS")) runs = std::max(1, std::atoi(env));
    std::mt19937 rng(20261225);
    std::uniform_int_distribution<int> killAfterMs(0, 700);
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("shop_kill_" + std::to_string(getpid()));
    int runsWithPurchases = 0;
    int64_t purchasesSeen = 0;
    for (int run = 0; run < runs; ++run) {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        const std::filesystem::path path = folder / "save.db";
        {
            auto seed = KeyValueStore::Open(path);
            seed->SetInt("total_coins", kStartCoins);
            ASSERT_TRUE(seed->Commit());
        }
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            ShopUntilKilled(path, fds[1]);
        }
        close(fds[1]);
        // The kill's moment counts from the first frame of shopping, so a slow start (a sanitizer
        // build, a loaded machine) does not put every kill before the first purchase.
        uint32_t frames = 0, f = 0;
        pollfd first{fds[0], POLLIN, 0};
        if (poll(&first, 1, 120000) == 1 && read(fds[0], &f, sizeof f) == sizeof f) frames = f + 1;
        fcntl(fds[0], F_SETFL, O_NONBLOCK);
        const int waitMs = killAfterMs(rng);
        std::this_thread::sleep_for(std::chrono::milliseconds(waitMs));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        while (read(fds[0], &f, sizeof f) == sizeof f) frames = f + 1;
        close(fds[0]);
        ASSERT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == kPricesDiffer)
            << "the shipped prices are not the ones this test counts with (kRiderPrices, kWeaponPrices, ...)";
        ASSERT_TRUE(WIFSIGNALED(status)) << "run " << run << ": the child ended by itself (status " << status << ")";

        auto store = KeyValueStore::Open(path);
        ASSERT_EQ(store->Status(), StoreStatus::Opened) << "run " << run;
        const int32_t coins = store->GetInt("total_coins");
        const int64_t spent = Spent(*store);
        EXPECT_GE(coins, 0) << "run " << run;
        EXPECT_EQ(int64_t(coins) + spent, kStartCoins)
            << "run " << run << " killed after " << waitMs << " ms, " << frames << " frames: coins " << coins << ", owned worth " << spent;
        if (spent > 0) ++runsWithPurchases;
        purchasesSeen += store->GetInt("Player_Medic") + store->GetInt("Intant_Power_Kill") + store->GetInt("Butt_Kicks");
    }
    std::filesystem::remove_all(folder);
    EXPECT_GE(runsWithPurchases, runs / 2) << "most runs got as far as buying something";
    std::printf("shop kill: %d runs, %d with purchases on disk, %lld items bought in all\n", runs, runsWithPurchases,
                (long long)purchasesSeen);
}

} // namespace
