// The settings reader: any text is applied or ignored member by member, never
// a crash, and what it leaves is written and read back to the same bytes;
// every saved signature picture keeps the picture limits.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "ui/app/app.hpp"
#include "ui/app/app_state.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    ts::ui::App app = ts::ui::default_app();
    ts::ui::restore_settings(app, text);
    for (const auto* slot : {&app.user_settings.signature, &app.user_settings.initials}) {
        const auto* image = *slot ? std::get_if<ts::ui::ImageGraphic>(&**slot) : nullptr;
        if (!image) continue;
        const ts::engine::SignatureImage& picture = image->picture;
        if (picture.width > ts::engine::kMaxSignatureSide ||
            picture.height > ts::engine::kMaxSignatureSide ||
            std::uint64_t{picture.width} * picture.height > ts::engine::kMaxSignaturePixels ||
            picture.png->size() > ts::engine::kMaxSignatureFileBytes ||
            picture.rgba->size() != std::size_t{picture.width} * picture.height * 4)
            std::abort();
    }
    const std::string written = ts::ui::write_settings(app);
    ts::ui::App again = ts::ui::default_app();
    ts::ui::restore_settings(again, written);
    // Recent files are checked against the disk, so the two may differ there.
    again.user_settings.recent_files = app.user_settings.recent_files;
    if (ts::ui::write_settings(again) != written) std::abort();
    return 0;
}
