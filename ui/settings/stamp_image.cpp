/*
 * Turns the stored Base64 text of a stamp picture into shared bytes, or into the message that says
 * why it is refused.
 */
#include "ui/settings/stamp_image.hpp"

#include "ui/settings/base64.hpp"

namespace ts::ui {

std::expected<cos::SharedBytes, std::string> decode_stamp_image(const JsonValue& value) {
    const std::string* text = value.as_string();
    if (!text) return std::unexpected(std::string("invalid type"));
    // Judged from the length alone, before anything is decoded.
    if (text->size() / 4 * 3 > kMaxPictureBytes + 2)
        return std::unexpected(std::string("a stamp picture is at most 4 MiB"));
    // The length test counts padding as data and so allows two bytes more than the limit; the
    // decoder gets the limit itself.
    auto bytes = base64_decode(*text, kMaxPictureBytes);
    if (!bytes) {
        const bool whole = text->size() % 4 == 0;
        return std::unexpected(std::string(whole ? "not canonical Base64 or over 4 MiB"
                                                 : "Base64 text of a length not a multiple of 4"));
    }
    return cos::share_bytes(std::move(*bytes));
}

}  // namespace ts::ui
