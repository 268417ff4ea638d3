/*
 * Binds the recorder's methods to the message names they answer to, and adds the component to the
 * type registry.
 */
#include "AdsRecorder.h"

#include "engine/core/Reflection.h"

ENG_DEFINE_COMPONENT(AdsRecorder)
void AdsRecorder::Reflect(eng::TypeBuilder<AdsRecorder> &t) {
    t.Op("SetConsentMetaData", &AdsRecorder::SetConsentMetaData)
        .Op("InitializeAds", &AdsRecorder::InitializeAds)
        .Op("ShowInterstitial", &AdsRecorder::ShowInterstitial);
}

void AdsRecorder::Register() { eng::TypeRegistry::Add<AdsRecorder>(); }
