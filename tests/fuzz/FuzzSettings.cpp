// Fuzz target: the publisher settings file (content/settings/publisher.json) as the game reads it:
// the document, the framework's fields, and look-ups by dotted key of every kind. A bad file reads as
// defaults with a warning; nothing may crash.
#include "engine/core/Log.h"
#include "engine/services/Settings.h"

#include <string>

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    eng::Log::SetConsoleEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *inData, size_t inSize) {
    const std::string_view text(reinterpret_cast<const char *>(inData), inSize);
    eng::Settings::Reset();
    if (!eng::Settings::LoadFromText(text)) return 0;
    const eng::PublisherSettings &p = eng::Settings::Publisher();
    (void)p.StoreLink(p.applicationId);
    for (const char *key : {"product_name", "application_id", "links.rate_us_link", "servers.0", "a.b.c", ""}) {
        (void)eng::Settings::GetString(key);
        (void)eng::Settings::GetInt(key, 7);
        (void)eng::Settings::GetBool(key, true);
        (void)eng::Settings::Has(key);
    }
    return 0;
}
