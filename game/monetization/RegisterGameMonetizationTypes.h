// RegisterGameMonetizationTypes: adds the monetization behaviours (the preloading scene's controller,
// its loading bar and release-date gate, the store links, the rate-us button and sharing), and what
// they build on, to the TypeRegistry. RegisterGame() calls it; safe to call more than once.
#pragma once

void RegisterGameMonetizationTypes();
