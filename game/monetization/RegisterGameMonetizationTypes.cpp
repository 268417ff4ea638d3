/*
 * Adds this folder's behaviours to the type registry; a new one needs its header included and an
 * Add line of its own.
 */
#include "game/monetization/RegisterGameMonetizationTypes.h"

#include "game/front_end/RegisterGameFrontEndTypes.h"
#include "game/monetization/Share.h"
#include "game/monetization/fake_loading.h"
#include "game/monetization/links.h"
#include "game/monetization/preloadingscene.h"
#include "game/monetization/rate_us_check.h"
#include "game/monetization/read_date_starter.h"

#include "engine/core/TypeInfo.h"

using eng::TypeRegistry;

void RegisterGameMonetizationTypes() {
    // Comes first so that the types these behaviours build on are registered before them.
    RegisterGameFrontEndTypes();
    TypeRegistry::Add<preloadingscene>();
    TypeRegistry::Add<fake_loading>();
    TypeRegistry::Add<read_date_starter>();
    TypeRegistry::Add<links>();
    TypeRegistry::Add<rate_us_check>();
    TypeRegistry::Add<Share>();
}
