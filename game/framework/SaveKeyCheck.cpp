/*
 * Deletes stored keys whose value this build cannot use and returns each with the reason.
 * CheckStoredKeys takes the expected kind from the catalogue or, failing that, from the shape of
 * the name, compares it with the kind held, and then lets UnusableValue test the range. A deleted
 * key is simply absent, so it gets a first-launch value back only if that writer runs after this
 * check.
 */
#include "game/framework/SaveKeyCheck.h"

#include "game/framework/SaveKeys.h"

#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/PlayerPrefs.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>

namespace Keys {

namespace {

using eng::StoredKind;

// Languages count from 1, so 1 to 9 pass and 0 or 10 is mended. Raise this when a language is
// added, or its number will be deleted as unusable.
constexpr int kLanguageCount = 9;

StoredKind KindOfRow(char inKind) {
    switch (inKind) {
    case 'I': return StoredKind::Int;
    case 'F': return StoredKind::Float;
    default: return StoredKind::String;
    }
}

const char *KindName(StoredKind inKind) {
    switch (inKind) {
    case StoredKind::Int: return "an integer";
    case StoredKind::Float: return "a number with a fraction";
    case StoredKind::String: return "a text";
    case StoredKind::Absent: break;
    }
    return "nothing";
}

bool AllDigits(std::string_view inText) {
    // The empty test is needed because all_of is true for an empty range. A sign is refused too,
    // so "-1" is not a number here.
    return !inText.empty() && std::all_of(inText.begin(), inText.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool StartsWith(std::string_view inText, std::string_view inPrefix) { return inText.substr(0, inPrefix.size()) == inPrefix; }
bool EndsWith(std::string_view inText, std::string_view inSuffix) {
    // The size test comes first because the unsigned subtraction would wrap for a text shorter
    // than the suffix.
    return inText.size() >= inSuffix.size() && inText.substr(inText.size() - inSuffix.size()) == inSuffix;
}

/// The kind of a key of one of the families whose names are built at run time; nothing for any
/// other name (scene objects' names used as keys are left alone: they name no kind).
std::optional<StoredKind> FamilyKind(std::string_view inName) {
    auto numberBetween = [&](std::string_view inPrefix, std::string_view inSuffix) {
        // Requiring more than prefix plus suffix leaves at least one character for the number and
        // keeps the two from overlapping. In "level_no_12_fail_count" they take 9 and 11 of 22
        // characters, which leaves "12".
        if (!StartsWith(inName, inPrefix) || !EndsWith(inName, inSuffix) || inName.size() <= inPrefix.size() + inSuffix.size())
            return false;
        return AllDigits(inName.substr(inPrefix.size(), inName.size() - inPrefix.size() - inSuffix.size()));
    };
    if (numberBetween("", "levels_unlocked") || numberBetween("Level_", "") || numberBetween("characters_unlocked_", "") ||
        numberBetween("weapons_unlocked_", "") || numberBetween("level_no_", "_fail_count") || numberBetween("", "VideoAds") ||
        numberBetween("Player_Pucharse_status_of_", ""))
        return StoredKind::Int;
    for (std::string_view attribute : {"_clipsize", "_damage", "_zoom", "_stability"})
        if (numberBetween("weapon_", attribute)) return StoredKind::Int;
    // The 9 is the length of "BestScore": something must precede it, but that need not be a
    // number.
    if (EndsWith(inName, "BestScore") && inName.size() > 9) return StoredKind::Int;
    return std::nullopt;
}

/// Why this build cannot use the value of a key of the right kind (empty: it can).
std::string UnusableValue(std::string_view inName, StoredKind inKind) {
    if (inKind == StoredKind::Int) {
        const int32_t v = eng::PlayerPrefs::GetInt(inName);
        // The 15 is the length of "levels_unlocked", and EndsWith has to be tested first so that
        // the subtraction cannot wrap. "3levels_unlocked" leaves "3" and counts as a level count.
        const bool levelCount = inName == levels_unlocked.name() || (EndsWith(inName, "levels_unlocked") &&
                                                                      AllDigits(inName.substr(0, inName.size() - 15)));
        if (levelCount && v < 1) return fmt::format("{} unlocked levels (at least 1)", v);
        if (inName == total_coins.name() && v < 0) return fmt::format("a balance of {} coins", v);
        if (inName == language_selected.name() && (v < 1 || v > kLanguageCount))
            return fmt::format("language {} (this build has 1 to {})", v, kLanguageCount);
        if (inName == PlayerConsent.name() && v != 0 && v != 1) return fmt::format("the consent answer {} (1 yes, 0 no)", v);
        if ((inName == character_sel_1.name() || inName == weapon_sel_1.name()) && v < 1) return fmt::format("number {}", v);
    } else if (inKind == StoredKind::Float && (inName == music_value.name() || inName == sound_value.name())) {
        const float v = eng::PlayerPrefs::GetFloat(inName);
        // NaN compares false with both bounds, so the isfinite test is what catches it.
        if (!std::isfinite(v) || v < 0.0f || v > 1.0f) return fmt::format("the volume {} (0 to 1)", v);
    }
    return {};
}

} // namespace

std::vector<MendedKey> CheckStoredKeys() {
    std::vector<MendedKey> mended;
    auto mend = [&](const std::string &inName, std::string inWhy) {
        eng::Log::Warning("saved key \"{}\": {}; it starts again from its first value", inName, inWhy);
        eng::PlayerPrefs::DeleteKey(inName);
        mended.push_back({inName, std::move(inWhy)});
    };
    // The names are copied out before the loop because mend deletes keys from the store while it
    // runs.
    std::vector<std::string> names = eng::PlayerPrefs::KeyNames();
    // A stable order, so the log reads the same on every run.
    std::sort(names.begin(), names.end());
    for (const std::string &name : names) {
        std::optional<StoredKind> expected;
        for (const Row &row : Catalogue())
            if (row.name == name) {
                expected = KindOfRow(row.kind);
                break;
            }
        if (!expected) expected = FamilyKind(name);
        if (!expected) continue;  // a key this build does not know: kept as it is
        const StoredKind held = eng::PlayerPrefs::KindOf(name);
        if (held != *expected) {
            mend(name, fmt::format("held {} where this build keeps {}", KindName(held), KindName(*expected)));
            // A value of the wrong kind is already deleted, so the range check, which reads by
            // kind, must not follow.
            continue;
        }
        std::string why = UnusableValue(name, held);
        if (!why.empty()) mend(name, "held " + why);
    }
    return mended;
}

} // namespace Keys
