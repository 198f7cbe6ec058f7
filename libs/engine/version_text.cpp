/*
 * Builds the version text from two macros that the build must define, stopping compilation if
 * either is absent; version_text passes both to version_text_of, which omits the brackets when
 * trimming leaves the tag empty.
 */
#include "engine/version_text.hpp"

#include "base/white_space.hpp"

#ifndef TS_VERSION
#error "TS_VERSION is set by libs/engine/CMakeLists.txt"
#endif
#ifndef TS_BUILD_TAG
#error "TS_BUILD_TAG is set by libs/engine/CMakeLists.txt"
#endif

namespace ts::engine {

std::string version_text_of(std::string_view version, std::string_view build_tag) {
    std::string text(version);
    const std::string_view tag = base::trim_white_space(build_tag);
    if (!tag.empty()) {
        text += " (";
        text += tag;
        text += ")";
    }
    return text;
}

std::string_view program_version() { return TS_VERSION; }

std::string version_text() { return version_text_of(TS_VERSION, TS_BUILD_TAG); }

}  // namespace ts::engine
