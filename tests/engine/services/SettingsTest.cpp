// Publisher settings: the shipped file, replacement and overrides for tests, and soft failure on
// missing or malformed data.
#include "engine/core/Log.h"
#include "engine/services/Settings.h"
#include "engine/services/UrlPolicy.h"

#include <gtest/gtest.h>

using namespace eng;

namespace {

// Settings are reached through static calls, so loaded text and overrides would carry over from
// one test to the next. Resetting on both sides gives each test the shipped settings and leaves
// nothing behind for others.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override { Settings::Reset(); }
    void TearDown() override { Settings::Reset(); }
};

TEST_F(SettingsTest, TheShippedPublisherFileHasEveryFieldAndOpenableLinks) {
    LogCapture log;
    const PublisherSettings &p = Settings::Publisher();
    EXPECT_EQ(log.Count(LogLevel::Error) + log.Count(LogLevel::Warning), 0);
    EXPECT_FALSE(p.applicationId.empty());
    EXPECT_FALSE(p.productName.empty());
    for (const std::string *link : {&p.developerPage, &p.socialPage, &p.promotedGamePage})
        EXPECT_TRUE(IsOpenableUrl(*link)) << *link;
    // The link is built from the file's own prefix and id, so a prefix that yields no openable
    // address fails here even when both fields are filled in.
    EXPECT_TRUE(IsOpenableUrl(p.StoreLink(p.applicationId))) << p.StoreLink(p.applicationId);
}

TEST_F(SettingsTest, StoreLinkIsThePrefixFollowedByThePackageId) {
    ASSERT_TRUE(Settings::LoadFromText(R"({"store_details_prefix": "market://details?id="})"));
    EXPECT_EQ(Settings::Publisher().StoreLink("com.a.b"), "market://details?id=com.a.b");
}

TEST_F(SettingsTest, ReplacementTextAndOverridesWinUntilReset) {
    ASSERT_TRUE(Settings::LoadFromText(R"({"application_id": "com.test.one", "links": {"rate_us_link": "https://r.test"}, "n": 3})"));
    EXPECT_EQ(Settings::Publisher().applicationId, "com.test.one");
    // A dot in the name steps into a nested object: this reads rate_us_link inside links. Has
    // accepts the object itself as well as a value in it.
    EXPECT_EQ(Settings::GetString("links.rate_us_link"), "https://r.test");
    EXPECT_EQ(Settings::GetInt("n"), 3);
    EXPECT_TRUE(Settings::Has("links"));
    EXPECT_FALSE(Settings::Has("links.nothing"));

    Settings::Override("application_id", "com.test.two");
    EXPECT_EQ(Settings::Publisher().applicationId, "com.test.two");
    EXPECT_EQ(Settings::GetInt("n"), 3) << "an override keeps the rest of the document";

    Settings::Reset();
    // The shipped id is not spelled out here, so the test keeps working when the publisher file
    // changes.
    EXPECT_NE(Settings::Publisher().applicationId, "com.test.two");
    EXPECT_FALSE(Settings::Publisher().applicationId.empty()) << "back to the shipped file";
}

TEST_F(SettingsTest, MalformedReplacementTextChangesNothing) {
    ASSERT_TRUE(Settings::LoadFromText(R"({"product_name": "Kept"})"));
    LogCapture log;
    // The first text is not JSON at all. The other two are valid JSON, but their root is an array
    // and a string where an object is needed. Each refusal logs one error, which gives the three
    // below.
    for (const char *bad : {"{not json", "[1, 2]", "\"text\""}) EXPECT_FALSE(Settings::LoadFromText(bad)) << bad;
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
    EXPECT_EQ(Settings::Publisher().productName, "Kept");
}

TEST_F(SettingsTest, WrongKindsAndMissingFilesReadAsDefaults) {
    // A number stands where text is wanted, and text where a bool and an int are wanted. None of
    // them is converted: "3" does not become 3, and the caller's default is returned.
    ASSERT_TRUE(Settings::LoadFromText(R"({"application_id": 12, "flag": "yes", "count": "3"})"));
    LogCapture log;
    EXPECT_EQ(Settings::Publisher().applicationId, "");
    EXPECT_EQ(Settings::GetString("application_id", "dflt"), "dflt");
    EXPECT_TRUE(Settings::GetBool("flag", true));
    EXPECT_EQ(Settings::GetInt("count", 7), 7);
    // Four reads touch three keys, application_id twice, and three warnings are expected.
    EXPECT_EQ(log.Count(LogLevel::Warning), 3);

    log.Clear();
    EXPECT_FALSE(Settings::LoadFromContent("settings/no_such_file.json"));
    EXPECT_TRUE(log.Contains("settings/no_such_file.json not found"));
    // An empty prefix shows that a failed load does not fall back to the shipped file.
    EXPECT_EQ(Settings::Publisher().storeDetailsPrefix, "");
    EXPECT_FALSE(Settings::LoadFromContent("../outside.json")) << "paths outside the content folder are refused";
}

TEST_F(SettingsTest, NumbersOutsideAnIntAndBadTextSayWhatAndWhere) {
    // 4294967297 is 2^32 + 1, so keeping only the low 32 bits would give 1. 18446744073709551615
    // is 2^64 - 1, too large even for a signed 64-bit number. -2147483649 is one below the lowest
    // int, and -2147483648 is that lowest int, so it alone is read and the other three warn.
    ASSERT_TRUE(Settings::LoadFromText(R"({"big": 4294967297, "huge": 18446744073709551615, "low": -2147483649, "ok": -2147483648})"));
    LogCapture log;
    EXPECT_EQ(Settings::GetInt("big", 7), 7) << "not cut down to 1";
    EXPECT_EQ(Settings::GetInt("huge", 7), 7);
    EXPECT_EQ(Settings::GetInt("low", 7), 7);
    EXPECT_EQ(Settings::GetInt("ok", 7), INT32_MIN);
    EXPECT_EQ(log.Count(LogLevel::Warning), 3);

    log.Clear();
    // Lines and columns count from 1. The second line holds a space, "b" in columns 2 to 4, the
    // colon in 5, a space in 6 and the unexpected brace in 7.
    EXPECT_FALSE(Settings::LoadFromText("{\"a\": 1,\n \"b\": }"));
    EXPECT_TRUE(log.Contains("line 2, column 7")) << (log.Lines().empty() ? "" : log.Lines().back().text);
    // The brackets balance, so the syntax is sound and the logged reason must be the depth.
    EXPECT_FALSE(Settings::LoadFromText(std::string(5000, '[') + std::string(5000, ']')));
    EXPECT_TRUE(log.Contains("nested deeper than"));
}

} // namespace
