/*
 * Gives the core tests' components the names that data uses for their fields and operations, and
 * enters those components in the type registry. Each Reflect function pairs such names with C++
 * members, so renaming a string here changes the data format while renaming a member does not. The
 * probes share one process-wide call log with the tests that read it.
 */
#include "CoreTestTypes.h"

#include "engine/core/Reflection.h"
#include "engine/core/RegisterCoreTypes.h"

namespace eng {
// Stands ahead of Everything::Reflect because a specialization must be declared before anything
// instantiates the template for Mood.
template <> struct EnumNames<coretest::Mood> {
    static std::span<const std::pair<const char *, coretest::Mood>> Get() {
        static const std::pair<const char *, coretest::Mood> kNames[] = {{"Calm", coretest::Mood::Calm},
                                                                         {"Angry", coretest::Mood::Angry}};
        return kNames;
    }
};
} // namespace eng

namespace coretest {

void RegisterCoreTestTypes() {
    RegisterCoreTypes();
    TypeRegistry::Add<Probe>();
    TypeRegistry::Add<Everything>();
    TypeRegistry::Add<Waiter>();
    TypeRegistry::Add<Chooser>();
}

// The log is built on the first call and lives until the process ends, so entries stay from one
// test to the next until someone clears them through the returned reference.
std::vector<std::string> &CallLog() {
    static std::vector<std::string> sLog;
    return sLog;
}

ENG_DEFINE_COMPONENT(Probe)
void Probe::Reflect(TypeBuilder<Probe> &t) {
    t.Field("label", &Probe::label).Field("counter", &Probe::counter);
    t.Op("Bump", &Probe::Bump).Op("Add", &Probe::Add).Op("Say", &Probe::Say);
}

void Pair::Reflect(RecordBuilder<Pair> &r) { r.Field("Target", &Pair::Target).Field("ReTarget", &Pair::ReTarget); }

ENG_DEFINE_COMPONENT(Everything)
void Everything::Reflect(TypeBuilder<Everything> &t) {
    t.Field("flag", &Everything::flag)
        .Field("number", &Everything::number)
        .Field("amount", &Everything::amount)
        .Field("text", &Everything::text)
        .Field("where", &Everything::where)
        .Field("tint", &Everything::tint)
        .Field("mood", &Everything::mood)
        .Field("other", &Everything::other)
        .Field("probe", &Everything::probe)
        .Field("spot", &Everything::spot)
        .Field("list", &Everything::list)
        .Field("pairs", &Everything::pairs)
        .Field("curve", &Everything::curve)
        .Field("onDone", &Everything::onDone)
        .Field("blueprint", &Everything::blueprint);
}

ENG_DEFINE_COMPONENT(Chooser)
void Chooser::Reflect(TypeBuilder<Chooser> &t) { t.Field("choices", &Chooser::choices).Field("now", &Chooser::now); }

ENG_DEFINE_COMPONENT(Waiter)
void Waiter::Reflect(TypeBuilder<Waiter> &t) { t.Op("Ping", &Waiter::Ping); }

} // namespace coretest
