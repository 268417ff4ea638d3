// read_date_starter: the release-date gate. When it wakes it opens for good once "dev_rel" is set;
// otherwise it compares today's date (UTC) with the release date (year, then month, then day): on or
// after it, the gate opens and "dev_rel" = 1 is stored, unless the saved country is the held-back
// market with the country rules on (CountryRules.h), which leaves it closed. Before the date it stays
// closed. Nothing in the game reads the gate's flag yet.
#pragma once

#include "engine/core/Component.h"

class read_date_starter : public eng::Behaviour {
    ENG_COMPONENT(read_date_starter, eng::Behaviour)
public:
    static void Reflect(eng::TypeBuilder<read_date_starter> &t);

    static bool dev_release;
    int date = 0, month = 0, year = 0;
    int expected_date = 28, expected_month = 5, expected_year = 2016;

    void Awake() override;
    /// The gate's decision for a given day (Awake passes today's UTC date).
    void Decide(int inYear, int inMonth, int inDay);
    static void RegisterStatics();
};
