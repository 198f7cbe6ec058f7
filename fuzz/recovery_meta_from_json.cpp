// The recovery metadata reader: any bytes give a record or an error with a
// position, and a record read is written and read back equal.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "ui/recovery/recovery_meta.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto meta = ts::ui::recovery_meta_from_json(bytes);
    if (!meta) {
        if (meta.error().line == 0) std::abort();
        return 0;
    }
    const auto back = ts::ui::recovery_meta_from_json(ts::ui::recovery_meta_to_json(*meta));
    if (!back || *back != *meta) std::abort();
    return 0;
}
