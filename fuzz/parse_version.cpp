// Random release version texts: read as a triple or refused, and a triple
// read back from its own decimal form is the same.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "ui/updates/update_check.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto triple = ts::ui::parse_version(text);
    if (!triple) return 0;
    const std::string again = std::to_string((*triple)[0]) + "." + std::to_string((*triple)[1]) +
                              "." + std::to_string((*triple)[2]);
    if (ts::ui::parse_version(again) != triple) std::abort();
    if (ts::ui::release_is_newer(text, again)) std::abort();
    return 0;
}
