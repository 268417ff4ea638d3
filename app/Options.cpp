/*
 * Turns the command line into an Options value that Runtime reads to decide what to run.
 * ParseOptions walks the arguments once, from left to right, and checks each number or name as it
 * meets it. Rules that span several options are checked after the walk, so the order in which
 * options are typed does not matter there. The first problem ends parsing with a one-line message
 * and no Options, so a caller never sees a half-filled result.
 */
#include "Options.h"

#include "engine/render/AntiAliasing.h"

#include <charconv>
#include <filesystem>

namespace app {

const char *UsageText() {
    return "Usage: throttle [options]\n"
           "\n"
           "  --help                 show this text\n"
           "  --headless             run without a window, sound or real time (deterministic)\n"
           "  --scene NAME           start in scene NAME instead of the first one of the build order\n"
           "  --frames N             stop after N frames\n"
           "  --save-dir DIR         keep the save store in DIR instead of the user data folder; a ride of\n"
           "                         the autopilot, a replay or --keys starts from a fresh save kept in\n"
           "                         memory unless this is given (the player's progress is left alone)\n"
           "  --content DIR          read content from DIR\n"
           "  --ride LEVEL           ride level LEVEL (1, 2, ...) and report time, respawns and result\n"
           "  --autopilot            with --ride: let the autopilot ride\n"
           "  --replay FILE          with --ride: replay a recorded ride\n"
           "  --record FILE          with --ride: record the ride's input to FILE\n"
           "  --keys HOW             with --ride: ride with key presses as a window delivers them, at a\n"
           "                         window's frame times: throttle:SHARE[:PERIOD] holds the up arrow for\n"
           "                         SHARE of every PERIOD seconds (default 0.5; 1 holds it throughout),\n"
           "                         autopilot lets the autopilot press the keys, anything else is a key\n"
           "                         script file (lines \"SECONDS KEY down|up\")\n"
           "  --frame-seed N         with --keys: seed of the frame times (default 1)\n"
           "  --screenshot FILE      write the last frame to FILE (PNG)\n"
           "  --shot-dir DIR         F12 writes a picture of the screen into DIR (default: here)\n"
           "  --size WxH             window size (default 1280x720)\n"
           "  --fullscreen           full screen window\n"
           "  --dev                  testing mode of a development (Debug) build: a large first balance,\n"
           "                         country rules off, extra log lines; a release build refuses it\n"
           "  --aa MODE              edge smoothing: auto (by GPU: msaa4, none on software GL), msaa4, fxaa,\n"
           "                         off (default: the saved setting graphics_antialiasing, else auto)\n"
           "\n"
           "Exit status: 0 the ride finished (or the game ran and was quit); 1 the ride did not finish (game\n"
           "over, out of time, a replay that differs from its record, a record or picture that could not be\n"
           "written); 2 a usage or content error (a bad option, no such level, a level, scene or replay file\n"
           "that cannot be read).\n";
}

// The preprocessor counts an undefined macro as 0, so a build that does not set this one behaves
// as a release build.
bool IsDevelopmentBuild() {
#if THROTTLE_DEVELOPMENT_BUILD
    return true;
#else
    return false;
#endif
}

// True only when the whole text is one decimal int. std::from_chars skips no spaces and takes no
// plus sign, but it does take a minus, so callers check the sign themselves. The end pointer test
// refuses trailing text: "12abc" stores 12 and still returns false, so outValue counts only on
// success. Empty text and overflow come back as an error code.
static bool ParseInt(const std::string &inText, int &outValue) {
    auto [p, ec] = std::from_chars(inText.data(), inText.data() + inText.size(), outValue);
    return ec == std::errc() && p == inText.data() + inText.size();
}

// A level number as a person types it: digits only ("6abc", " 6", "+6" and "0x6" are not levels).
static bool ParseLevel(const std::string &inText, int &outValue) {
    // Six digits at most keeps the largest value, 999999, well inside an int. Leading zeros count
    // towards the length, so "0000001" is refused.
    if (inText.empty() || inText.size() > 6) return false;
    for (char c : inText)
        if (c < '0' || c > '9') return false;
    // Zero passes the digit test but must fail here, because a ride of 0 means that no ride was
    // asked for.
    return ParseInt(inText, outValue) && outValue >= 1;
}

std::optional<Options> ParseOptions(const std::vector<std::string> &inArgs, std::string &outError) {
    Options o;
    // The default seed 1 may also be typed by hand, so the number alone cannot tell whether the
    // option was given.
    bool seedGiven = false;
    for (size_t i = 0; i < inArgs.size(); ++i) {
        const std::string &a = inArgs[i];
        // Takes the next argument as the option's value and moves the loop's own index past it, so
        // the value is not read again as an option. It is taken as it stands, even with leading
        // dashes. Only a missing argument fails, with the message already set.
        auto value = [&](std::string &out) {
            if (i + 1 >= inArgs.size()) {
                outError = a + " needs a value";
                return false;
            }
            out = inArgs[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--autopilot") {
            o.autopilot = true;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--dev") {
            // Refusing here means dev can be true only in a development build, and Runtime passes
            // it on without asking again.
            if (!IsDevelopmentBuild()) {
                outError = "--dev: this is a release build; the testing mode exists only in development (Debug) builds";
                return std::nullopt;
            }
            o.dev = true;
        } else if (a == "--scene") {
            if (!value(o.scene)) return std::nullopt;
        } else if (a == "--save-dir") {
            if (!value(o.saveDir)) return std::nullopt;
        } else if (a == "--content") {
            if (!value(o.contentDir)) return std::nullopt;
        } else if (a == "--ride") {
            if (!value(v)) return std::nullopt;
            if (!ParseLevel(v, o.ride)) {
                outError = "--ride needs a level number (1, 2, ...), got \"" + v + "\"";
                return std::nullopt;
            }
        } else if (a == "--replay") {
            if (!value(o.replay)) return std::nullopt;
        } else if (a == "--record") {
            if (!value(o.record)) return std::nullopt;
        } else if (a == "--keys") {
            if (!value(o.keys)) return std::nullopt;
        } else if (a == "--frame-seed") {
            if (!value(v)) return std::nullopt;
            // A minus sign gets through ParseInt, and Runtime casts the seed to an unsigned
            // number, so negatives stop here.
            if (!ParseInt(v, o.frameSeed) || o.frameSeed < 0) {
                outError = "--frame-seed needs a whole number from 0 up, got \"" + v + "\"";
                return std::nullopt;
            }
            seedGiven = true;
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return std::nullopt;
            std::error_code ec;
            // The error_code overload does not throw: a path that does not exist yet simply counts
            // as no folder and is accepted.
            if (std::filesystem::is_directory(o.screenshot, ec)) {
                outError = "--screenshot needs a file name (for example " + (std::filesystem::path(o.screenshot) / "frame.png").string() +
                           "), \"" + o.screenshot + "\" is a folder";
                return std::nullopt;
            }
        } else if (a == "--shot-dir") {
            if (!value(o.shotDir)) return std::nullopt;
        } else if (a == "--aa") {
            if (!value(o.aa)) return std::nullopt;
            // The parsed mode is only a check. The text itself is kept, and Runtime::Boot parses
            // it again once there is a renderer.
            if (!eng::ParseAntiAliasing(o.aa)) {
                outError = "--aa needs auto, msaa4, fxaa or off, got \"" + o.aa + "\"";
                return std::nullopt;
            }
        } else if (a == "--frames") {
            if (!value(v)) return std::nullopt;
            // Zero is a valid count, but a typed -1 is refused, since that value stands for no
            // limit.
            if (!ParseInt(v, o.frames) || o.frames < 0) {
                outError = "--frames needs a whole number of frames, got \"" + v + "\"";
                return std::nullopt;
            }
        } else if (a == "--size") {
            if (!value(v)) return std::nullopt;
            size_t x = v.find('x');
            // The text splits at the first x: "1280x720" gives 1280 and 720, while "1280x720x2"
            // fails on "720x2". The npos test must come first, because npos + 1 wraps to 0.
            if (x == std::string::npos || !ParseInt(v.substr(0, x), o.width) || !ParseInt(v.substr(x + 1), o.height) ||
                o.width < 320 || o.height < 200) {
                outError = "--size needs WIDTHxHEIGHT (at least 320x200), got \"" + v + "\"";
                return std::nullopt;
            }
        } else {
            outError = "unknown option \"" + a + "\" (see --help)";
            return std::nullopt;
        }
    }
    // A ride of 0 can only mean that --ride was absent, as ParseLevel accepts nothing below 1.
    if ((o.autopilot || !o.replay.empty() || !o.record.empty()) && o.ride == 0) {
        outError = "--autopilot, --replay and --record go with --ride LEVEL";
        return std::nullopt;
    }
    // Each of these steers the ride. --record only listens, so it may go with either.
    if (o.autopilot && !o.replay.empty()) {
        outError = "choose --autopilot or --replay, not both";
        return std::nullopt;
    }
    if (!o.keys.empty() && o.ride == 0) {
        outError = "--keys goes with --ride LEVEL";
        return std::nullopt;
    }
    if (!o.keys.empty() && (o.autopilot || !o.replay.empty())) {
        outError = "--keys rides by itself: not with --autopilot (use --keys autopilot) or --replay";
        return std::nullopt;
    }
    if (seedGiven && o.keys.empty()) {
        outError = "--frame-seed goes with --keys";
        return std::nullopt;
    }
    return o;
}

} // namespace app
