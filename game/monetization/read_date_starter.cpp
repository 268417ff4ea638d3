/*
 * Decides whether a release date has been reached and remembers a positive result in the saved
 * "dev_rel" key. Awake supplies the current day and Decide does the rest, so a chosen day can be
 * passed to it directly.
 */
#include "game/monetization/read_date_starter.h"

#include "game/framework/CountryRules.h"
#include "game/framework/GameStatics.h"
#include "game/framework/SaveKeys.h"

#include "engine/core/Reflection.h"

#include <chrono>

using namespace eng;

bool read_date_starter::dev_release = false;

ENG_DEFINE_COMPONENT(read_date_starter)
void read_date_starter::Reflect(TypeBuilder<read_date_starter> &t) {
    t.Field("expected_date", &read_date_starter::expected_date)
        .Field("expected_month", &read_date_starter::expected_month)
        .Field("expected_year", &read_date_starter::expected_year);
}

void read_date_starter::RegisterStatics() { GameStatics::Add("read_date_starter::dev_release", &dev_release); }

void read_date_starter::Awake() {
    const auto today = std::chrono::year_month_day{std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now())};
    Decide((int)today.year(), (int)(unsigned)today.month(), (int)(unsigned)today.day());
}

void read_date_starter::Decide(int inYear, int inMonth, int inDay) {
    if (!Prefs::HasKey(Keys::dev_rel)) Prefs::SetInt(Keys::dev_rel, 0);
    if (Prefs::GetInt(Keys::dev_rel) != 0) {
        // A stored opening skips the date test entirely, and year, month and date keep their
        // earlier values.
        dev_release = true;
        return;
    }
    year = inYear;
    month = inMonth;
    date = inDay;
    // Compares the largest unit that differs. Against 28 May 2016, 1 June 2016 passes on the month
    // alone (6 > 5) without its day being looked at, while 27 May 2016 reaches the day test and
    // fails, 27 >= 28.
    const bool onOrAfter = year != expected_year ? year > expected_year : month != expected_month ? month > expected_month : date >= expected_date;
    if (!onOrAfter) {
        dev_release = false;
        return;
    }
    // In the held-back market nothing is stored, so the next wake decides afresh.
    if (!CountryRules::InHeldBackMarket()) {
        dev_release = true;
        Prefs::SetInt(Keys::dev_rel, 1);
    }
}
