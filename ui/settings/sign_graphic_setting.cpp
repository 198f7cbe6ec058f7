/*
 * Compares signature graphics and converts them to and from their stored form, an object whose
 * single member name tells the variant. Reading runs from read_signature_graphic, which checks the
 * outer shape, to parse_sign_graphic_value, which picks the variant by name, and on to the stroke
 * or image loader; a failure at any step returns as a message. write_signature_graphic is the
 * reverse path, so its tags and those of the parser must stay the same.
 */
#include "ui/settings/sign_graphic_setting.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "ui/settings/base64.hpp"
#include "ui/settings/json_elements.hpp"

namespace ts::ui {

namespace {

bool same_bytes(const std::shared_ptr<const cos::Bytes>& a,
                const std::shared_ptr<const cos::Bytes>& b) {
    // Covers two null pointers as well as a shared buffer, and spares copies of one picture the
    // byte-by-byte comparison. After it, a single null means the buffers differ.
    if (a == b) return true;
    if (!a || !b) return false;
    return *a == *b;
}

}  // namespace

bool operator==(const DrawnGraphic& a, const DrawnGraphic& b) { return a.strokes == b.strokes; }
bool operator==(const TypedGraphic& a, const TypedGraphic& b) { return a.text == b.text; }
bool operator==(const ImageGraphic& a, const ImageGraphic& b) {
    // The cheap size comparison comes first, so pictures of different dimensions are told apart
    // without touching their buffers.
    return a.picture.width == b.picture.width && a.picture.height == b.picture.height &&
           same_bytes(a.picture.png, b.picture.png) && same_bytes(a.picture.rgba, b.picture.rgba);
}

bool sign_graphic_eq(const SignGraphic& a, const SignGraphic& b) { return a == b; }

bool operator==(const SignatureGraphicChoice& a, const SignatureGraphicChoice& b) {
    // The pictures are compared whatever the kind, so a picture left behind in a Name or FillSign
    // choice would make it differ from one without.
    return a.kind == b.kind && ImageGraphic{a.picture} == ImageGraphic{b.picture};
}

std::optional<Strokes> read_finite_strokes(const JsonValue& value) {
    auto strokes = parse_fixed_number_array(value);
    if (!strokes) return std::nullopt;
    for (const auto& stroke : *strokes) {
        for (const auto& point : stroke) {
            // One bad coordinate refuses the whole drawing. JSON has no infinity or NaN, and
            // nlohmann writes them as null, so such a point could not be stored again as a number.
            if (!std::isfinite(point[0]) || !std::isfinite(point[1])) return std::nullopt;
        }
    }
    return strokes;
}

nlohmann::json strokes_json(const Strokes& strokes) {
    nlohmann::json out = nlohmann::json::array();
    for (const auto& stroke : strokes) {
        nlohmann::json points = nlohmann::json::array();
        for (const auto& point : stroke) {
            // Widening a float to double is exact, so narrowing it again on reading gives back the
            // same coordinate.
            points.push_back(nlohmann::json::array(
                {static_cast<double>(point[0]), static_cast<double>(point[1])}));
        }
        out.push_back(std::move(points));
    }
    return out;
}

nlohmann::json bytes_to_base64_setting(std::span<const std::uint8_t> bytes) {
    return base64_encode(bytes);
}

nlohmann::json write_signature_graphic(const SignGraphic& graphic) {
    if (const auto* drawn = std::get_if<DrawnGraphic>(&graphic))
        return nlohmann::json::object({{"Drawn", strokes_json(drawn->strokes)}});
    if (const auto* typed = std::get_if<TypedGraphic>(&graphic))
        return nlohmann::json::object({{"Typed", typed->text}});
    // With the other two alternatives ruled out, the picture is what remains. Its png pointer must
    // be set, since it is dereferenced; the decoded pixels are not stored.
    const engine::SignatureImage& picture = std::get<ImageGraphic>(graphic).picture;
    return nlohmann::json::object({{"Image", bytes_to_base64_setting(*picture.png)}});
}

std::expected<engine::SignatureImage, std::string> load_signature_image(const JsonValue& value) {
    const std::string* text = value.as_string();
    if (!text) return std::unexpected("a signature image must be a string");
    // The text length is checked before decoding, so an oversized string is refused without the
    // work of decoding it. The decoder then gets its own limit in bytes.
    if (text->size() > kMaxSignatureImageText)
        return std::unexpected("signature image exceeds 4 MiB");
    auto bytes = base64_decode(*text, engine::kMaxSignatureFileBytes);
    if (!bytes) return std::unexpected("a signature image is not valid Base64");
    auto picture = engine::decode_signature_image(*bytes);
    if (!picture)
        return std::unexpected(engine::signature_image_error_message(std::move(picture.error())));
    return std::move(*picture);
}

std::expected<SignGraphic, std::string> parse_sign_graphic_value(std::string_view name,
                                                                 const JsonValue* content) {
    // Tested before the name, so a missing content gives this message even for an unknown name.
    // read_signature_graphic always passes a value, so this concerns direct callers.
    if (!content) return std::unexpected("a signature graphic carries content");
    if (name == "Drawn") {
        // A coordinate beyond the float range would come back infinite.
        auto strokes = read_finite_strokes(*content);
        if (!strokes) return std::unexpected("a drawn signature must be strokes of finite points");
        return DrawnGraphic{std::move(*strokes)};
    }
    if (name == "Typed") {
        const std::string* text = content->as_string();
        if (!text) return std::unexpected("a typed signature must be a string");
        return TypedGraphic{*text};
    }
    if (name == "Image") {
        auto picture = load_signature_image(*content);
        if (!picture) return std::unexpected(std::move(picture.error()));
        return ImageGraphic{std::move(*picture)};
    }
    return std::unexpected("unknown signature graphic; expected \"Drawn\", \"Typed\" or \"Image\"");
}

std::expected<SignGraphic, std::string> read_signature_graphic(const JsonValue& value) {
    const auto* members = value.as_object();
    if (!members) return std::unexpected("a signature graphic must be an object");
    // Two members would leave it open which graphic is meant, so the value is refused and the
    // first is not simply taken. The check also guarantees that front() below has an element.
    if (members->size() != 1)
        return std::unexpected("a signature graphic must have exactly one member");
    return parse_sign_graphic_value(members->front().name, &members->front().value);
}

}  // namespace ts::ui
