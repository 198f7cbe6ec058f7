#pragma once
// Unicode helpers of the assistant's texts that base has no use for.
#include <string>
#include <string_view>

namespace ts::local_ai {

// Full Unicode lower-case mapping (locale independent) of UTF-8 text.
std::string full_lower_case(std::string_view text);

}  // namespace ts::local_ai
