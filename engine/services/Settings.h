// Settings: the publisher's data that ships with the game (content/settings/publisher.json): the
// store's details-page prefix, the maker's developer, social and promoted-game pages, the
// application id and product name, and whatever later subsystems add (links, server addresses).
//
// The file is read on first use and kept for the run. Tests replace it with LoadFromText or change
// single keys with Override; Reset forgets everything so the next read goes back to the file.
// Failure modes: a missing or malformed file logs one error and every value reads as its default
// (empty strings); a key of the wrong kind reads as the default too, with a warning naming the key.
// Main thread only.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <string_view>

namespace eng {

/// The fields the framework itself needs, read from the top level of the settings file.
struct PublisherSettings {
    std::string storeDetailsPrefix;  // "store_details_prefix": a package id appended gives its store page
    std::string developerPage;       // "developer_page": the maker's page in the store
    std::string socialPage;          // "social_page"
    std::string promotedGamePage;    // "promoted_game_page": the store page of the promoted game
    std::string applicationId;       // "application_id": this game's package id
    std::string productName;         // "product_name"

    /// The store page of a package id: the details-page prefix followed by the id.
    std::string StoreLink(std::string_view inPackageId) const;
};

class Settings {
public:
    static constexpr std::string_view kPublisherFile = "settings/publisher.json";

    static const PublisherSettings &Publisher();

    /// A value by key; dots walk into nested objects ("links.rate_us_link").
    static std::string GetString(std::string_view inKey, std::string_view inDefault = {});
    static int GetInt(std::string_view inKey, int inDefault = 0);
    static bool GetBool(std::string_view inKey, bool inDefault = false);
    static bool Has(std::string_view inKey);
    /// The raw value, or null when absent (for lists and tables of later subsystems).
    static const nlohmann::json *Find(std::string_view inKey);

    /// Replaces the whole document with JSON text (tests). False, and nothing changed, unless the
    /// text is a JSON object.
    static bool LoadFromText(std::string_view inJsonText);
    /// Reads a content file now. False (error logged, empty settings) when missing or malformed.
    static bool LoadFromContent(std::string_view inContentPath = kPublisherFile);
    /// Sets one top-level string value on top of what was loaded (tests).
    static void Override(std::string_view inKey, std::string_view inValue);
    /// Forgets everything; the next read loads the publisher file again.
    static void Reset();
};

} // namespace eng
