// Fuzz target: ParseJson's one-pass reader against the depth check and the library's parser, which
// ParseJson used alone before. For any text, at the game's depth limit and at a small one, both must
// accept or both refuse, and an accepted text must give the same document down to the kind of every
// value and the bits of every number; ParseJson's message for a refused text is the old path's.
#include "engine/core/JsonText.h"
#include "tests/support/SameJson.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

[[noreturn]] void Disagree(std::string_view inText, int inDepth, const std::string &inWhat) {
    std::fprintf(stderr, "fuzz_json: depth %d: %s\ntext (%zu bytes): %.*s\n", inDepth, inWhat.c_str(), inText.size(),
                 int(inText.size() > 2000 ? 2000 : inText.size()), inText.data());
    std::abort();
}

void Compare(std::string_view inText, int inDepth) {
    std::string libraryError;
    nlohmann::json library;
    bool libraryAccepts = eng::CheckJsonDepth(inText, inDepth, libraryError);
    if (libraryAccepts) {
        try {
            library = nlohmann::json::parse(inText.begin(), inText.end());
        } catch (const nlohmann::json::exception &e) {
            libraryAccepts = false;
            libraryError = eng::DescribeJsonError(e);
        }
    }
    nlohmann::json fast;
    const bool fastAccepts = eng::ReadJsonOnePass(inText, fast, inDepth);
    if (fastAccepts != libraryAccepts)
        Disagree(inText, inDepth, fastAccepts ? "one pass accepts what the library refuses: " + libraryError
                                              : "one pass refuses what the library accepts");
    if (fastAccepts) {
        if (const std::string d = testjson::Difference(fast, library); !d.empty()) Disagree(inText, inDepth, "documents differ at " + d);
    }
    nlohmann::json viaParse;
    std::string parseError;
    if (eng::ParseJson(inText, viaParse, parseError, inDepth) != libraryAccepts || parseError != (libraryAccepts ? "" : libraryError))
        Disagree(inText, inDepth, "ParseJson says \"" + parseError + "\", the old path \"" + libraryError + "\"");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *inData, size_t inSize) {
    const std::string_view text(reinterpret_cast<const char *>(inData), inSize);
    Compare(text, eng::kMaxJsonDepth);
    Compare(text, 3);
    return 0;
}
