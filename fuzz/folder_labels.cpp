// Bytes as a folder path (and, after the first NUL-free half, as a home
// folder) through the path check and both label functions.
#include "ui/home/folder_labels.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "base/utf8.hpp"
#include "ui/home/folder_path.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::size_t split = bytes.find('\n');
    const std::string_view folder = bytes.substr(0, split);
    const std::optional<std::string_view> home =
        split == std::string_view::npos ? std::nullopt
                                        : std::optional<std::string_view>(bytes.substr(split + 1));
    if (const auto valid = ts::ui::validated_folder_path(folder)) {
        // The accepted form is a fixed point of the check.
        if (ts::ui::validated_folder_path(*valid) != valid) std::abort();
        if (!ts::base::is_valid_utf8(ts::ui::folder_display_name(*valid))) std::abort();
    }
    if (!ts::base::is_valid_utf8(ts::ui::folder_location_label(folder, home))) std::abort();
    if (!ts::base::is_valid_utf8(ts::ui::cloud_folder_label(folder))) std::abort();
    return 0;
}
