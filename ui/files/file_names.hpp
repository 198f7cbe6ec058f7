#pragma once
// The file-name rules of the interface: names found inside documents made
// safe for the disk, the base of output file names, and the test every
// output name passes before anything is written into a chosen folder.
#include <string>
#include <string_view>

namespace ts::ui {

// Never empty ("attachment" when nothing usable is left); no length limit.
std::string sanitize_file_name(std::string_view name);

// At most 200 bytes, cut on a character boundary; may be empty, so callers
// put their own fallback in its place.
std::string output_base_name(std::string_view name);

// False for empty, "." and ".." and for any name holding / \ or :.
bool is_plain_file_name(std::string_view name);

}  // namespace ts::ui
