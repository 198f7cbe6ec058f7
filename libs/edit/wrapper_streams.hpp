#pragma once
// The two streams that wrap a page's own content in q ... Q once layers are
// drawn over it, so that whatever state the page leaves behind never
// reaches them.
#include <cstddef>
#include <span>
#include <string_view>

#include "cos/object.hpp"

namespace ts::edit {

inline constexpr std::string_view kWrapOpener = "q %Tessolan\n";

// "\nEMC" open_marked_content times, "\nQ" open_saves times, then
// "\nQ %Tessolan\n"; the first line feed also ends a comment left open.
cos::Bytes wrap_closer_bytes(std::size_t open_marked_content, std::size_t open_saves);

// A closer as wrap_closer_bytes writes it, or the older form ending
// "Q %Tessolan\n" without its own line feed (only when no "\nEMC" leads).
bool is_wrap_closer(std::span<const std::uint8_t> bytes);

}  // namespace ts::edit
