#pragma once
// The version text printed by "--version" and named in the start-up log line.
#include <string>
#include <string_view>

namespace ts::engine {

// The build's version alone, major.minor.patch.
std::string_view program_version();

// "0.10.7 (build tag)", or the version alone when the build tag is blank.
std::string version_text();

// The same rule for any version and tag; the tag is trimmed of white space.
std::string version_text_of(std::string_view version, std::string_view build_tag);

}  // namespace ts::engine
