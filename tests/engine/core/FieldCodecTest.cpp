// Field values through their FieldType tables: what reaches data and what comes back, for the kinds
// the scene tests do not cover (double, Vec2/Vec4, fixed arrays, nested lists, enums with and
// without names, records inside arrays), and the errors with the path inside the value.
#include "engine/core/FieldCodec.h"
#include "engine/core/Prefab.h"
#include "engine/core/Reflection.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace eng;
using nlohmann::json;

namespace codectest {
// The values leave gaps on purpose for the tests below: 3 lies between Low and High and has no
// name, and neither has the 0 that a value-initialized Gear starts from.
enum class Gear { Low = 1, High = 5 };
enum class Plain { A, B, C };
// The defaults are not zero, so a test can tell a member that data left alone from one that was
// reset: loading "stops": [1] replaces only the 7 and saves as [1, 8].
struct Spring {
    static void Reflect(RecordBuilder<Spring> &r) { r.Field("k", &Spring::k).Field("stops", &Spring::stops); }
    float k = 1.0f;
    std::array<int, 2> stops{7, 8};
};
} // namespace codectest

template <> struct eng::EnumNames<codectest::Gear> {
    static std::span<const std::pair<const char *, codectest::Gear>> Get() {
        static const std::pair<const char *, codectest::Gear> kNames[] = {{"Low", codectest::Gear::Low},
                                                                           {"High", codectest::Gear::High}};
        return kNames;
    }
};

using namespace codectest;

namespace {

// Loads into a value-initialized F, so whatever the data omits is saved with its default. A
// LoadError is not caught here and fails the calling test.
template <class F> json RoundTrip(const char *inData) {
    F value{};
    LoadContext load;
    LoadAs(json::parse(inData), value, load);
    SaveContext save;
    return SaveValue(FieldTypeOf<F>(), &value, save);
}

// Turns the outcome of a load into one string, so a load that unexpectedly succeeds shows up as
// "no error" in the comparison instead of passing unnoticed.
template <class F> std::string LoadErrorOf(const char *inData) {
    F value{};
    LoadContext load;
    try {
        LoadAs(json::parse(inData), value, load);
    } catch (LoadError &e) {
        // The path is empty when the value as a whole is at fault, and then the message stands
        // without a prefix.
        return e.path.empty() ? std::string(e.what()) : e.path + ": " + e.what();
    }
    return "no error";
}

} // namespace

// The library's == treats 1 and 1.0 as equal, so these lines compare the numbers' values and not
// whether they are stored as integer or double.
TEST(FieldCodec, ValuesComeBackAsTheyWereGiven) {
    EXPECT_EQ(RoundTrip<double>("0.125"), json(0.125));
    EXPECT_EQ(RoundTrip<Vec2>("[1, -2]"), json::parse("[1.0, -2.0]"));
    EXPECT_EQ(RoundTrip<Vec4>("[1, 2, 3, 4]"), json::parse("[1.0, 2.0, 3.0, 4.0]"));
    EXPECT_EQ(RoundTrip<std::vector<std::vector<int>>>("[[1], [], [2, 3]]"), json::parse("[[1], [], [2, 3]]"));
    EXPECT_EQ(RoundTrip<std::vector<Spring>>(R"([{"k": 2, "stops": [1]}])"), json::parse(R"([{"k": 2.0, "stops": [1, 8]}])"))
        << "a short list fills a fixed array from the front and leaves the rest as it was";
    // Plain has no EnumNames specialization, so its third enumerator C travels as the bare number
    // 2.
    EXPECT_EQ(RoundTrip<Plain>("2"), json(2));
}

TEST(FieldCodec, NamedEnumsReadNamesOrNumbersAndWriteNames) {
    EXPECT_EQ(RoundTrip<Gear>(R"("High")"), json("High"));
    EXPECT_EQ(RoundTrip<Gear>("1"), json("Low"));
    EXPECT_EQ(RoundTrip<Gear>("3"), json(3)) << "a value without a name is written as its number";
    EXPECT_EQ(LoadErrorOf<Gear>(R"("Reverse")"), "unknown enum value \"Reverse\"");
    EXPECT_EQ(LoadErrorOf<Plain>(R"("A")"), "expected an enum value, got a string \"A\"") << "no names, no strings";
}

// A path reads from the outside in: "[1].stops[1]" is the second list entry, its field stops, and
// the second number there, where the data holds true. Three entries for an array of two are a
// fault of the list itself, so that message has no path.
TEST(FieldCodec, ErrorsNameTheEntryInsideTheValue) {
    struct Case {
        std::string got, want;
    } cases[] = {
        {LoadErrorOf<std::vector<Vec3>>("[[1, 2, 3], [1, 2]]"), "[1]: expected [x, y, z], got a list [1,2]"},
        {LoadErrorOf<std::array<int, 2>>("[1, 2, 3]"), "expected a list of at most N entries, got a list [1,2,3]"},
        {LoadErrorOf<std::vector<Spring>>(R"([{"k": 1}, {"stops": [1, true]}])"), "[1].stops[1]: expected an integer, got a bool true"},
        {LoadErrorOf<Spring>(R"({"spring": 1})"), "spring: unknown field (known: k, stops)"},
        {LoadErrorOf<double>(R"("1")"), "expected a number, got a string \"1\""},
    };
    for (const Case &c : cases) EXPECT_EQ(c.got, c.want);
}

// Comparing addresses proves identity, not just equal contents: asking twice gives the same table,
// and a list's element() leads to the very table that FieldTypeOf gives for Spring.
TEST(FieldCodec, EachFieldTypeHasOneTable) {
    EXPECT_EQ(&FieldTypeOf<std::vector<Spring>>(), &FieldTypeOf<std::vector<Spring>>());
    EXPECT_EQ(&FieldTypeOf<std::vector<Spring>>().element(), &FieldTypeOf<Spring>());
    EXPECT_STREQ(FieldTypeOf<Quat>().name, "rotation (Euler degrees)");
    EXPECT_STREQ(FieldTypeOf<PrefabRef>().name, "prefab");
    EXPECT_EQ((FieldTypeOf<std::array<int, 2>>().fixedCount), 2u);
    EXPECT_EQ(FieldTypeOf<Gear>().kind, FieldKind::Enum);
    EXPECT_EQ(FieldTypeOf<Ref<GameObject>>().referenceKind, ReferenceKind::GameObject);
}
