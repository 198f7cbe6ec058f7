// The "custom_stamps" member of the settings record and the stamp picture
// decoder: any JSON text gives at most 1,000 stamps of at most 4 MiB each,
// never a crash, and what is kept is written and read back unchanged. A
// picture that decodes is exactly the Base64 text it came from.
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string_view>

#include "ui/settings/base64.hpp"
#include "ui/settings/saved_records.hpp"
#include "ui/settings/stamp_image.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ts::ui;
    const auto tree = parse_json_tree({reinterpret_cast<const char*>(data), size});
    if (!tree) return 0;
    if (const auto picture = decode_stamp_image(*tree)) {
        if ((*picture)->size() > kMaxPictureBytes) std::abort();
        if (base64_encode(**picture) != *tree->as_string()) std::abort();
    }
    const std::vector<CustomStamp> stamps = read_custom_stamps(&*tree);
    if (stamps.size() > kMaxCustomStamps) std::abort();
    nlohmann::json written = nlohmann::json::array();
    for (const CustomStamp& stamp : stamps) {
        if (stamp.data.size() > kMaxPictureBytes) std::abort();
        written.push_back(custom_stamp_json(stamp));
    }
    const auto again = parse_json_tree(written.dump());
    if (!again || read_custom_stamps(&*again) != stamps) std::abort();
    return 0;
}
