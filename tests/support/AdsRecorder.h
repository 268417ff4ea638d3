// AdsRecorder: stands in for the ad object in tests (the ad network comes later): it answers the by-name
// messages the game sends to the object tagged "ads_obj" and writes down each one as "op:arg".
#pragma once

#include "engine/core/Component.h"

#include <string>
#include <vector>

class AdsRecorder : public eng::Behaviour {
    ENG_COMPONENT(AdsRecorder, eng::Behaviour)
public:
    static void Reflect(eng::TypeBuilder<AdsRecorder> &t);
    static void Register();
    std::vector<std::string> heard;
    void SetConsentMetaData(std::string inConsent) { heard.push_back("SetConsentMetaData:" + inConsent); }
    void InitializeAds() { heard.push_back("InitializeAds"); }
    void ShowInterstitial(int inKind) { heard.push_back("ShowInterstitial:" + std::to_string(inKind)); }
};
