/*
 * Binds the probe's three methods to operation names, so they can be called by name, and registers
 * its type.
 */
#include "AdsProbe.h"

#include "engine/core/Reflection.h"

ENG_DEFINE_COMPONENT(AdsProbe)
void AdsProbe::Reflect(eng::TypeBuilder<AdsProbe> &t) {
    t.Op("SetConsentMetaData", &AdsProbe::SetConsentMetaData)
        .Op("InitializeAds", &AdsProbe::InitializeAds)
        .Op("ShowInterstitial", &AdsProbe::ShowInterstitial);
}

void AdsProbe::Register() { eng::TypeRegistry::Add<AdsProbe>(); }
