#include "engine/version_text.hpp"

#ifndef TS_VERSION
#error "TS_VERSION is set by libs/engine/CMakeLists.txt"
#endif
#ifndef TS_BUILD_TAG
#error "TS_BUILD_TAG is set by libs/engine/CMakeLists.txt"
#endif

namespace ts::engine {

namespace {

bool is_white_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && is_white_space(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_white_space(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

std::string version_text_of(std::string_view version, std::string_view build_tag) {
    std::string text(version);
    const std::string_view tag = trimmed(build_tag);
    if (!tag.empty()) {
        text += " (";
        text += tag;
        text += ")";
    }
    return text;
}

std::string version_text() { return version_text_of(TS_VERSION, TS_BUILD_TAG); }

}  // namespace ts::engine
