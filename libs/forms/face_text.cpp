/*
 * Writes, measures and wraps text in the codes and widths of an embedded two-byte face.
 * read_embedded_face decides whether a font resource qualifies and takes the loaded font from a
 * cache shared by the whole process. The other functions need only the resulting EmbeddedFace:
 * they encode the text, split the bytes into codes and add up the widths, without touching the
 * cache or its lock.
 */
#include "forms/face_text.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>

#include "base/utf8.hpp"
#include "fonts/char_codes.hpp"
#include "fonts/embedded_font_reuse.hpp"
#include "fonts/font_loader.hpp"
#include "fonts/text_width.hpp"

namespace ts::forms {

namespace {

// Faces kept at once; the least recently loaded goes first.
constexpr std::size_t kCachedFaces = 8;

struct CachedFace {
    // Weak, so that the cache does not keep a replaced font object or a closed document's objects
    // in memory.
    std::weak_ptr<const cos::Object> holder;  // the object the dictionary lies in
    const cos::Dictionary* dictionary = nullptr;
    std::shared_ptr<const fonts::PdfFont> font;
};

std::mutex cached_faces_lock;
std::vector<CachedFace> cached_faces;

std::shared_ptr<const fonts::PdfFont> loaded_face(const cos::Document& document,
                                                  const fonts::DictionaryRef& type0) {
    // Held during loading as well, so two threads asking for the same face do not both load it;
    // loads of different faces wait for each other too.
    const std::lock_guard lock(cached_faces_lock);
    std::erase_if(cached_faces, [](const CachedFace& cached) { return cached.holder.expired(); });
    for (const CachedFace& cached : cached_faces) {
        // The address alone would not do, since a new dictionary can be placed where a freed one
        // lay; the holder must be the same object as well.
        if (cached.dictionary == &*type0 && cached.holder.lock() == type0.holder())
            return cached.font;
    }
    auto font = std::make_shared<const fonts::PdfFont>(fonts::load_pdf_font(document, *type0));
    // Without a holder there is no way to tell when the dictionary goes away, so such a font is
    // loaded on each call.
    if (!type0.holder()) return font;
    // A hit does not move an entry, so the front is the oldest load. Callers that still hold the
    // dropped font keep it alive.
    if (cached_faces.size() >= kCachedFaces) cached_faces.erase(cached_faces.begin());
    cached_faces.push_back({type0.holder(), &*type0, font});
    return font;
}

// The advance of one character for size 1; nothing without a code.
std::optional<double> char_advance(const EmbeddedFace& face, char32_t c) {
    std::string one;
    base::append_utf8(one, c);
    const std::optional<std::string> bytes = fonts::encode_with_font(*face.font, one);
    if (!bytes) return std::nullopt;
    const std::vector<fonts::CharCode> codes = fonts::split_codes(*face.font, *bytes);
    if (codes.size() != 1) return std::nullopt;
    return fonts::char_width(*face.font, codes.front().code);
}

}  // namespace

std::optional<EmbeddedFace> read_embedded_face(const cos::Document& document,
                                               const cos::Object& font) {
    const std::optional<fonts::EmbeddedFontChain> chain =
        fonts::read_embedded_font_chain(document, font);
    if (!chain || cos::dict_get_name(*chain->type0, "Subtype") != "Type0") return std::nullopt;
    // A CFF program's codes are mapped by an embedded CMap stream; a
    // predefined CMap other than Identity-H is the Unicode CMaps' case.
    const std::optional<std::string_view> encoding = cos::dict_get_name(*chain->type0, "Encoding");
    // A missing /Encoding, or one that is no name, gives nothing here and passes; the code length
    // of the loaded font is checked below.
    if (encoding && *encoding != "Identity-H") return std::nullopt;
    EmbeddedFace face{loaded_face(document, chain->type0)};
    if (!face.font->composite || face.font->code_length != 2) return std::nullopt;
    return face;
}

std::optional<std::string> face_text_codes(const EmbeddedFace& face, std::string_view text) {
    return fonts::encode_with_font(*face.font, text);
}

double face_text_width(const EmbeddedFace& face, std::string_view text, double size) {
    const std::optional<std::string> bytes = fonts::encode_with_font(*face.font, text);
    if (bytes) {
        double width = 0;
        for (const fonts::CharCode& code : fonts::split_codes(*face.font, *bytes))
            width += fonts::char_width(*face.font, code.code);
        return width * size;
    }
    // Encoding fails as a whole when one character has no code, so the text is measured again by
    // character. With advances 0.5, none and 0.25 at size 10 the width is 7.5.
    double width = 0;
    for (const char32_t c : base::code_points(text)) width += char_advance(face, c).value_or(0);
    return width * size;
}

std::vector<std::string> wrap_face_text(const EmbeddedFace& face, std::string_view text,
                                        double size, double max_width) {
    return fonts::wrap_text_measured(text, size, max_width, [&](char32_t c) {
        // The wrapper takes whole thousandths: 0.5564 becomes 556. The clamp comes before the cast
        // because converting a double outside the target's range is undefined.
        const double units = std::round(char_advance(face, c).value_or(0) * 1000);
        return static_cast<std::uint16_t>(
            std::clamp(units, 0.0, double(std::numeric_limits<std::uint16_t>::max())));
    });
}

}  // namespace ts::forms
