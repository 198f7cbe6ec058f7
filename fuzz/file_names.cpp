// The file-name rules on any bytes: a sanitized name is never empty, an
// output base is cut to 200 bytes (one more when a reserved device name then
// gets its leading "_"), and both are valid UTF-8.
#include "ui/files/file_names.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "base/utf8.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view name(reinterpret_cast<const char*>(data), size);
    const std::string safe = ts::ui::sanitize_file_name(name);
    if (safe.empty() || !ts::base::is_valid_utf8(safe)) std::abort();
    const std::string base = ts::ui::output_base_name(name);
    const std::size_t limit = base.starts_with('_') ? 201 : 200;
    if (base.size() > limit || !ts::base::is_valid_utf8(base)) std::abort();
    (void)ts::ui::is_plain_file_name(name);
    return 0;
}
