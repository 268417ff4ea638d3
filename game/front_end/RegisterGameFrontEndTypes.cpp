/*
 * Adds the front end's component classes to the TypeRegistry, one Add per class, once the
 * framework, ride and HUD groups have added theirs. Each class is passed as a template argument,
 * so its header has to be included here, and a class that is renamed or removed stops the build at
 * its line. Some headers declare more than one class, which is why there are more Adds than front
 * end includes.
 */
#include "game/front_end/RegisterGameFrontEndTypes.h"

#include "game/framework/RegisterGameFrameworkTypes.h"
#include "game/front_end/ChosenBadge.h"
#include "game/front_end/CoinPackPurchase.h"
#include "game/front_end/InAppDesigner.h"
#include "game/front_end/IngameGui.h"
#include "game/front_end/LevelSelectionScroll.h"
#include "game/front_end/NewLevelPulse.h"
#include "game/front_end/PurchaseBanner.h"
#include "game/front_end/ShowWithPanel.h"
#include "game/front_end/SplashScreen.h"
#include "game/front_end/StickyCaption.h"
#include "game/front_end/UpwardMessage.h"
#include "game/front_end/WeaponShowcase.h"
#include "game/front_end/Weapon_selection.h"
#include "game/front_end/WheelSpinner.h"
#include "game/front_end/characer_selection_env.h"
#include "game/front_end/character_selection.h"
#include "game/front_end/character_selection_player_movement.h"
#include "game/front_end/characters_lock_unlock.h"
#include "game/front_end/game_starter.h"
#include "game/front_end/header_panel.h"
#include "game/front_end/inventory.h"
#include "game/front_end/level_selection_locking.h"
#include "game/front_end/loading_text.h"
#include "game/front_end/main_menu_1.h"
#include "game/front_end/mission_sel_locking.h"
#include "game/front_end/nec_selection.h"
#include "game/front_end/playFX.h"
#include "game/front_end/popup_scaling.h"
#include "game/front_end/purchase_meta.h"
#include "game/front_end/sprite_switch.h"
#include "game/front_end/store.h"
#include "game/front_end/store1.h"
#include "game/front_end/store_item_controller.h"
#include "game/front_end/store_selection.h"
#include "game/front_end/weapon_equip.h"
#include "game/hud/RegisterGameHudTypes.h"
#include "game/ride/RegisterGameRideTypes.h"

#include "engine/core/TypeInfo.h"

using eng::TypeRegistry;

void RegisterGameFrontEndTypes() {
    // No flag remembers an earlier call, so a second call runs these three groups and every Add
    // below again. Whatever is put in this function must therefore bear being repeated.
    RegisterGameFrameworkTypes();
    RegisterGameRideTypes();
    RegisterGameHudTypes();
    TypeRegistry::Add<IngameGui>();
    TypeRegistry::Add<game_starter>();
    TypeRegistry::Add<header_panel>();
    TypeRegistry::Add<loading_text>();
    TypeRegistry::Add<SplashScreen>();
    TypeRegistry::Add<main_menu_1>();
    TypeRegistry::Add<playFX>();
    TypeRegistry::Add<sprite_switch>();
    TypeRegistry::Add<mission_sel_locking>();
    TypeRegistry::Add<level_selection_locking>();
    TypeRegistry::Add<LevelSelectionScroll>();
    TypeRegistry::Add<ShowWithPanel>();
    TypeRegistry::Add<NewLevelPulse>();
    TypeRegistry::Add<StickyCaption>();
    // Riders, weapons and their upgrades.
    TypeRegistry::Add<character_selection>();
    TypeRegistry::Add<characters_lock_unlock>();
    // This is a class named `guns`. The `guns` field of Weapon_selection is something else, a
    // vector of page objects.
    TypeRegistry::Add<guns>();
    TypeRegistry::Add<characer_selection_env>();
    TypeRegistry::Add<character_selection_player_movement>();
    TypeRegistry::Add<Weapon_selection>();
    TypeRegistry::Add<inventory>();
    TypeRegistry::Add<clip_size_controller>();
    TypeRegistry::Add<weapon_equip>();
    TypeRegistry::Add<WheelSpinner>();
    // Works beside Weapon_selection on the same object: it finds that component with GetComponent
    // and follows its current_weapon.
    TypeRegistry::Add<WeaponShowcase>();
    // Declared in WeaponShowcase.h together with WeaponShowcase, so it has no include of its own.
    TypeRegistry::Add<Turntable>();
    TypeRegistry::Add<UpwardMessage>();
    TypeRegistry::Add<ChosenBadge>();
    // The item store and the coin packs.
    TypeRegistry::Add<store_selection>();
    TypeRegistry::Add<purchase_meta>();
    TypeRegistry::Add<nec_selection>();
    TypeRegistry::Add<InAppDesigner>();
    TypeRegistry::Add<CoinPackPurchase>();
    TypeRegistry::Add<store_item_controller>();
    TypeRegistry::Add<store>();
    // A separate class from `store`, with its own header; neither Add stands in for the other.
    TypeRegistry::Add<store1>();
    TypeRegistry::Add<popup_scaling>();
    TypeRegistry::Add<popup_scaling_disable>();
    // shop::AnnouncePurchase looks this component up on the banner object and says nothing when it
    // is not there.
    TypeRegistry::Add<PurchaseBanner>();
}
