/*
 * Turns the Redact annotations of a document into RedactionMark records and gives other tools a
 * common view of a page's annotations. read_redaction_marks walks the pages, takes each page's
 * /Annots through page_annotations, and fills a mark from the annotation dictionary: geometry
 * first, then overlay text, fill, text style, alignment and repeat. read_page_annotations goes
 * through the same page_annotations but keeps direct dictionaries as well. Nothing is stored
 * between calls. An unusable style value falls back to its default, while an annotation without
 * usable geometry gives no mark at all.
 */
#include "redact/redaction_marks.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <memory>

#include "base/utf8.hpp"
#include "base/white_space.hpp"
#include "content/operands.hpp"
#include "cos/object_dictionary.hpp"
#include "cos/page_tree.hpp"

namespace ts::redact {
namespace {

constexpr double kMaxFinite = std::numeric_limits<double>::max();

// A value, followed when it is a reference (a missing object reads as Null).
cos::SharedObject resolved(const cos::Document& document, const cos::Object& value) {
    return cos::resolve_object(document, value);
}

// The Integer and Real entries of an array value (direct or by reference);
// entries given by reference are not followed.
std::vector<double> direct_numbers(const cos::Document& document, const cos::Object* value) {
    if (value == nullptr) return {};
    // The handle must stay in scope while the entries are read, since the array pointer points
    // into the object it holds.
    cos::SharedObject array = resolved(document, *value);
    const cos::Array* entries = array->as_array();
    if (entries == nullptr) return {};
    return content::numeric_operand_values(*entries);
}

// One rectangle per group of eight entries. Numeric references are followed;
// a group holding anything that is still no number is skipped whole, so a
// bad entry never shifts the later groups onto other coordinates.
std::vector<cos::Rect> quad_point_rects(const cos::Document& document, const cos::Object* value) {
    std::vector<cos::Rect> rects;
    if (value == nullptr) return rects;
    cos::SharedObject array = resolved(document, *value);
    const cos::Array* entries = array->as_array();
    if (entries == nullptr) return rects;
    // Only full groups count: twenty entries give groups at 0 and 8, and the last four are
    // ignored.
    for (std::size_t start = 0; start + 8 <= entries->size(); start += 8) {
        double xs[4];
        double ys[4];
        bool usable = true;
        // Even k is an x and odd k a y, so entry 5 of a group lands in ys[2]. The loop stops at
        // the first bad entry and leaves the rest of xs and ys unset, so they may be read only
        // after the usable check.
        for (std::size_t k = 0; k < 8 && usable; ++k) {
            const cos::Object& entry = (*entries)[start + k];
            std::optional<double> number = entry.as_ref() != nullptr
                                               ? resolved(document, entry)->as_number()
                                               : entry.as_number();
            if (!number)
                usable = false;
            else
                (k % 2 == 0 ? xs : ys)[k / 2] = *number;
        }
        if (!usable) continue;
        // The box starts inside out, so the first real coordinate replaces both ends of its axis.
        // If all four values of an axis are NaN it stays inside out, and the ordering test below
        // drops it.
        cos::Rect box{kMaxFinite, kMaxFinite, -kMaxFinite, -kMaxFinite};
        for (int k = 0; k < 4; ++k) {
            if (!std::isnan(xs[k])) {
                box.x0 = std::min(box.x0, xs[k]);
                box.x1 = std::max(box.x1, xs[k]);
            }
            if (!std::isnan(ys[k])) {
                box.y0 = std::min(box.y0, ys[k]);
                box.y1 = std::max(box.y1, ys[k]);
            }
        }
        bool finite = std::isfinite(box.x0) && std::isfinite(box.y0) && std::isfinite(box.x1) &&
                      std::isfinite(box.y1);
        if (finite && box.x0 <= box.x1 && box.y0 <= box.y1) rects.push_back(box);
    }
    return rects;
}

// The count of numbers picks the colour space: one is grey, three RGB, four CMYK. Entries that are
// not direct numbers have already been left out of the count, so [21 0 R 0 0] counts as two and
// gives no fill.
std::optional<Rgb> fill_colour(const cos::Document& document, const cos::Object* value) {
    std::vector<double> n = direct_numbers(document, value);
    switch (n.size()) {
        case 1:
            return Rgb{n[0], n[0], n[0]};
        case 3:
            return Rgb{n[0], n[1], n[2]};
        case 4: {
            // What black leaves over scales each channel: [0.2 0 0 0.5] has k = 0.5 and gives 0.4,
            // 0.5, 0.5.
            double k = 1 - n[3];
            return Rgb{(1 - n[0]) * k, (1 - n[1]) * k, (1 - n[2]) * k};
        }
        default:
            return std::nullopt;
    }
}

// Anything but a number stored directly in the annotation gives 1, centred; there is no document
// here to follow a reference with.
std::uint8_t alignment(const cos::Object* value) {
    if (value == nullptr) return 1;
    // Clamping comes before the narrowing cast; without it 256 would wrap round to 0 instead of
    // becoming 2.
    if (const auto* i = value->as_int())
        return static_cast<std::uint8_t>(std::clamp<std::int64_t>(*i, 0, 2));
    if (const auto* r = value->as_real()) {
        // Infinity equals its own truncation, so without the finite test it would pass as a whole
        // number and clamp to 2.
        if (!std::isfinite(*r) || std::trunc(*r) != *r) return 1;
        return static_cast<std::uint8_t>(std::clamp(*r, 0.0, 2.0));
    }
    return 1;
}

// Ordinary floating-point syntax, with the words for infinity and
// not-a-number; the whole token must be the number.
std::optional<double> parse_number(std::string_view token) {
    std::string_view digits = token;
    // from_chars takes no leading plus, so one is dropped here. With a second sign behind it the
    // plus stays and the token is refused, so "+-5" is not read as -5.
    if (digits.size() > 1 && digits.front() == '+' && digits[1] != '-' && digits[1] != '+') {
        digits.remove_prefix(1);
    }
    // from_chars would also accept the form "nan(...)"; refusing the parenthesis leaves only the
    // plain words.
    if (digits.empty() || digits.find('(') != std::string_view::npos) return std::nullopt;
    double value = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value,
                                     std::chars_format::general);
    // A number with something behind it, such as "12pt", is refused rather than read as 12.
    if (end != digits.data() + digits.size()) return std::nullopt;
    if (ec == std::errc::result_out_of_range) {
        // from_chars leaves the value unset on overflow and underflow; the
        // written number still stands for infinity or zero.
        bool negative = digits.front() == '-';
        // The sign after the exponent letter tells the two cases apart: "1e400" becomes infinity,
        // "1e-400" becomes zero.
        std::size_t e = digits.find_first_of("eE");
        bool underflow =
            e != std::string_view::npos && e + 1 < digits.size() && digits[e + 1] == '-';
        double magnitude = underflow ? 0.0 : std::numeric_limits<double>::infinity();
        value = negative ? -magnitude : magnitude;
    } else if (ec != std::errc()) {
        return std::nullopt;
    }
    return value;
}

// Runs of white space, and white space at either end, produce no empty tokens, so the token just
// before an operator is its last operand.
std::vector<std::string> white_space_tokens(std::string_view bytes) {
    std::vector<std::string> tokens;
    std::string current;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        char32_t c = base::next_code_point(bytes, pos);
        if (base::is_white_space(c)) {
            if (!current.empty()) tokens.push_back(std::move(current));
            // A moved-from string has no specified content, so it is cleared before the next token
            // is built in it.
            current.clear();
        } else {
            base::append_utf8(current, c);
        }
    }
    if (!current.empty()) tokens.push_back(std::move(current));
    return tokens;
}

// The match is exact and case-sensitive; every other name, "Times-Bold" included, becomes
// Helvetica.
MarkFont font_named(std::string_view name) {
    if (name == "TiRo" || name == "TimesRoman" || name == "Times-Roman") return MarkFont::Times;
    if (name == "Cour" || name == "Courier") return MarkFont::Courier;
    return MarkFont::Helvetica;
}

}  // namespace

// Operands stand before their operator, so each operator looks back from its own position, and the
// k tests keep that from reaching before the first token. A later operator overwrites an earlier
// one: "0.2 g 0 0 1 rg" ends as blue.
MarkTextStyle read_default_appearance(std::string_view bytes) {
    MarkTextStyle style;
    std::vector<std::string> tokens = white_space_tokens(bytes);
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        const std::string& token = tokens[k];
        if (token == "g" && k >= 1) {
            if (auto v = parse_number(tokens[k - 1])) style.text_color = {*v, *v, *v};
        } else if (token == "rg" && k >= 3) {
            auto r = parse_number(tokens[k - 3]);
            auto g = parse_number(tokens[k - 2]);
            auto b = parse_number(tokens[k - 1]);
            // All three components must be readable, or the earlier colour stays untouched.
            if (r && g && b) style.text_color = {*r, *g, *b};
        } else if (token == "Tf" && k >= 2) {
            // The view points into tokens, so trimming the slashes copies nothing and leaves the
            // token as it was.
            std::string_view name = tokens[k - 2];
            while (!name.empty() && name.front() == '/') name.remove_prefix(1);
            style.font = font_named(name);
            auto size = parse_number(tokens[k - 1]);
            // NaN fails the comparison and becomes 0 like a negative or unreadable size, while
            // infinity passes. The font above is set even when the size is unusable.
            style.font_size = size && *size > 0 ? *size : 0;
        }
    }
    return style;
}

std::vector<cos::Object> page_annotations(const cos::Document& document,
                                          const cos::Dictionary& page) {
    const cos::Object* annots = cos::dict_get(page, "Annots");
    if (annots == nullptr) return {};
    cos::SharedObject value = resolved(document, *annots);
    const cos::Array* entries = value->as_array();
    if (entries == nullptr) return {};
    // The entries are copied out because the array belongs to a handle that ends with this
    // function.
    return *entries;
}

// The pointer borrows from object, which must be set and must outlive its use.
const cos::Dictionary* PageAnnotation::dict() const { return cos::dictionary_of(*object); }

std::string_view PageAnnotation::subtype() const {
    const cos::Dictionary* annotation = dict();
    if (annotation == nullptr) return {};
    return cos::dict_get_name(*annotation, "Subtype").value_or(std::string_view{});
}

std::vector<PageAnnotation> read_page_annotations(const cos::Document& document,
                                                  const cos::Dictionary& page) {
    std::vector<PageAnnotation> annotations;
    for (cos::Object& element : page_annotations(document, page)) {
        PageAnnotation annotation;
        if (const cos::Reference* ref = element.as_ref()) {
            // The reference points into element, so it has to be read before element is moved from
            // below; the direct case likewise copies element first.
            annotation.id = *ref;
            annotation.object = cos::get_object(document, ref->number);
        } else {
            annotation.object = std::make_shared<const cos::Object>(element);
        }
        annotation.element = std::move(element);
        annotations.push_back(std::move(annotation));
    }
    return annotations;
}

std::optional<cos::Rect> read_annotation_rect(const cos::Document& document,
                                              const cos::Object* value) {
    if (value == nullptr) return std::nullopt;
    cos::SharedObject array = resolved(document, *value);
    const cos::Array* entries = array->as_array();
    if (entries == nullptr) return std::nullopt;
    std::vector<double> numbers;
    for (const cos::Object& entry : *entries) {
        // A fifth number already rules the array out, so a very long one is not read to its end.
        if (numbers.size() > 4) return std::nullopt;
        std::optional<double> number =
            entry.as_ref() != nullptr ? resolved(document, entry)->as_number() : entry.as_number();
        // Entries that are no number are passed over here, unlike in a quadrilateral: [4 /x 3 0 1]
        // still has its four numbers.
        if (number) numbers.push_back(*number);
    }
    if (numbers.size() != 4) return std::nullopt;
    for (double n : numbers) {
        if (!std::isfinite(n)) return std::nullopt;
    }
    return cos::Rect{std::min(numbers[0], numbers[2]), std::min(numbers[1], numbers[3]),
                     std::max(numbers[0], numbers[2]), std::max(numbers[1], numbers[3])};
}

std::vector<RedactionMark> read_redaction_marks(const cos::Document& document) {
    std::vector<RedactionMark> marks;
    std::vector<cos::PageEntry> pages = cos::collect_pages(document);
    for (std::size_t i = 0; i < pages.size(); ++i) {
        for (const cos::Object& entry : page_annotations(document, pages[i].dict)) {
            const cos::Reference* ref = entry.as_ref();
            // A mark records the reference of its annotation, so a dictionary written directly in
            // the array cannot become one.
            if (ref == nullptr) continue;
            cos::SharedObject object = cos::get_object(document, ref->number);
            const cos::Dictionary* annot = dictionary_of(*object);
            if (annot == nullptr) continue;
            const cos::Object* subtype = cos::dict_get(*annot, "Subtype");
            if (subtype == nullptr || !subtype->is_name("Redact")) continue;

            RedactionMark mark;
            mark.rects = quad_point_rects(document, cos::dict_get(*annot, "QuadPoints"));
            // /Rect is only a fallback: one usable quadrilateral is enough for it to be ignored.
            // Skipping the annotation when both fail keeps rects from ever being empty.
            if (mark.rects.empty()) {
                auto rect = read_annotation_rect(document, cos::dict_get(*annot, "Rect"));
                if (!rect) continue;
                mark.rects.push_back(*rect);
            }
            if (const cos::Object* text = cos::dict_get(*annot, "OverlayText")) {
                cos::SharedObject value = resolved(document, *text);
                if (const auto* s = value->as_string()) {
                    mark.overlay_text = cos::decode_text_string(s->bytes);
                }
            }
            mark.fill = fill_colour(document, cos::dict_get(*annot, "IC"));
            if (const cos::Object* da = cos::dict_get(*annot, "DA")) {
                cos::SharedObject value = resolved(document, *da);
                // Without a readable string the mark keeps the default font, size and colour of
                // its own record.
                if (const auto* s = value->as_string()) {
                    MarkTextStyle style = read_default_appearance(s->bytes);
                    mark.font = style.font;
                    mark.font_size = style.font_size;
                    mark.text_color = style.text_color;
                }
            }
            mark.align = alignment(cos::dict_get(*annot, "Q"));
            const cos::Object* repeat = cos::dict_get(*annot, "Repeat");
            // Only a direct boolean true counts; the number 1 does not.
            mark.repeat = repeat != nullptr && repeat->as_bool() != nullptr && *repeat->as_bool();
            mark.page = i;
            mark.annotation = *ref;
            marks.push_back(std::move(mark));
        }
    }
    return marks;
}

}  // namespace ts::redact
