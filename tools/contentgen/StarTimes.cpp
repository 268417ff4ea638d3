// The levels' star times, from the autopilot's finish time t on each level (levels/star_times.json,
// measured by tools/star_times.sh):
//
//   three stars   t x 1.10 + 0.5 s, rounded up to the half second: a little slower than the autopilot,
//                 so a rider who takes the jumps at their speed gets them, and the level checker proves
//                 the autopilot beats it (tests/game/ride/LevelCheckerTest.cpp)
//   two stars     t x 1.5, rounded up to the second: a clean ride with some hesitation
//   one star      any finish
//
// A level the file does not list gets no times (0): its finishes earn one star until it is measured.
#include "ContentJson.h"

#include <cmath>
#include <stdexcept>

namespace contentgen {

StarTimes MakeStarTimes(const json &inAutopilotTimes, int inLevels) {
    StarTimes s;
    s.three.assign((size_t)inLevels + 1, 0.0f);
    s.two.assign((size_t)inLevels + 1, 0.0f);
    for (const json &row : inAutopilotTimes.value("levels", json::array())) {
        const int level = row.value("level", 0);
        if (level < 1 || level > inLevels) continue;
        if (!row.contains("autopilot") || !row["autopilot"].is_number()) throw std::runtime_error("star_times.json: level " + std::to_string(level) + " has no autopilot time");
        const float t = row["autopilot"].get<float>();
        if (!(t > 0.0f) || !std::isfinite(t)) throw std::runtime_error("star_times.json: level " + std::to_string(level) + " has a time that is not positive");
        s.three[(size_t)level] = std::ceil((t * 1.10f + 0.5f) * 2.0f) / 2.0f;
        s.two[(size_t)level] = std::ceil(t * 1.5f);
    }
    return s;
}

} // namespace contentgen
