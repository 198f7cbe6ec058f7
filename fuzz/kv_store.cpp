// The window shell's store reader: any bytes give values or an error, within
// the size cap, never a crash or deep recursion.
#include "ui/shell/kv_store.hpp"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto values = ts::ui::parse_kv_text(text);
    if (values) {
        ts::ui::KvStore store;
        for (const auto& [key, value] : *values) store.set(key, value);
        if (!store.flush()) std::abort();  // a store without a file always "saves"
    }
    return 0;
}
