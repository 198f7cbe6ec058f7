/*
 * Turns annotation entries into content-stream text and wraps that text as a form XObject. The
 * readers look up colour, border width and dash in a dictionary without a document, so they work
 * on direct values only. The operator and path helpers append to one Content, which a caller
 * passes from step to step, and its full flag is the shared state that tells the caller whether
 * the text is complete. The finished text goes to make_form_xobject together with its box and
 * resources.
 */
#include "annot/appearance_writer.hpp"

#include <fmt/format.h>

#include <cmath>

#include "content/number_text.hpp"
#include "cos/stream.hpp"

namespace ts::annot {

std::string format_number(double value) { return content::format_content_number(value); }

Content& Content::text(std::string_view bytes) {
    // Once set, the flag stays set, so a later short piece can't slip in after a dropped one and
    // leave a hole in the middle of the operators.
    if (full_) return *this;
    // A piece is added whole or not at all, and the stored text stays within the cap. With a cap
    // of 10 and 8 bytes held, a 3-byte piece sets full_ and the 8 bytes remain. Callers have to
    // check full(), because the chained calls return normally either way.
    if (text_.size() + bytes.size() > cap_) {
        full_ = true;
        return *this;
    }
    text_ += bytes;
    return *this;
}

Content& Content::number(double value) {
    text(format_number(value));
    return text(" ");
}

Content& Content::point(Point p) { return number(p.x).number(p.y); }

// An empty array gives an empty vector, which callers can tell apart from no value at all.
std::optional<std::vector<double>> number_array(const cos::Dictionary& dict, std::string_view key) {
    const cos::Object* value = cos::dict_get(dict, key);
    const cos::Array* array = value ? value->as_array() : nullptr;
    if (!array) return std::nullopt;
    std::vector<double> numbers;
    numbers.reserve(array->size());
    for (const cos::Object& element : *array) {
        const std::optional<double> number = element.as_number();
        // One element of another kind rejects the whole array, so positions in the result match
        // positions in the file.
        if (!number) return std::nullopt;
        numbers.push_back(*number);
    }
    return numbers;
}

Colour read_colour(const cos::Dictionary& dict, std::string_view key) {
    const cos::Object* value = cos::dict_get(dict, key);
    if (!value) return {};
    const cos::Array* array = value->as_array();
    // Tested before number_array, whose empty result would otherwise reach the default case and
    // turn "no colour" into Invalid.
    if (array && array->empty()) return {};
    const auto numbers = number_array(dict, key);
    if (!numbers) return {Colour::Kind::Invalid, {}};
    const std::vector<double>& n = *numbers;
    switch (n.size()) {
        case 1:
            return {Colour::Kind::Rgb, {n[0], n[0], n[0]}};
        case 3:
            return {Colour::Kind::Rgb, {n[0], n[1], n[2]}};
        case 4:
            // CMYK to RGB: each ink and black both darken. For example 0 1 1 0.5 gives (1 - 0) *
            // (1 - 0.5) = 0.5 red, and 0 for green and blue. Components are not clamped here.
            return {Colour::Kind::Rgb,
                    {(1 - n[0]) * (1 - n[3]), (1 - n[1]) * (1 - n[3]), (1 - n[2]) * (1 - n[3])}};
        default:
            return {Colour::Kind::Invalid, {}};
    }
}

// The result points into the dictionary passed in, so it must not outlive it.
const cos::Dictionary* direct_dict(const cos::Dictionary& dict, std::string_view key) {
    const cos::Object* value = cos::dict_get(dict, key);
    if (!value) return nullptr;
    if (const cos::Dictionary* d = value->as_dict()) return d;
    if (const cos::Stream* s = value->as_stream()) return &s->dict;
    return nullptr;
}

std::optional<double> direct_number(const cos::Dictionary& dict, std::string_view key) {
    const cos::Object* value = cos::dict_get(dict, key);
    return value ? value->as_number() : std::nullopt;
}

double appearance_border_width(const cos::Dictionary& dict) {
    if (const cos::Dictionary* bs = direct_dict(dict, "BS")) {
        // A /BS without a numeric /W does not end the search; /Border is tried next.
        if (const auto w = direct_number(*bs, "W")) return std::max(*w, 0.0);
    }
    if (const auto border = number_array(dict, "Border"); border && border->size() >= 3) {
        return std::max((*border)[2], 0.0);
    }
    return 1;
}

std::string dash_operator(const cos::Dictionary& dict) {
    const cos::Dictionary* bs = direct_dict(dict, "BS");
    if (!bs || cos::dict_get_name(*bs, "S") != "D") return "";
    // The pattern used when /D is missing, empty or holds a negative or NaN entry: "[3] 0 d". One
    // bad entry discards the whole list, while a good /D of 4 2 gives "[4 2] 0 d".
    std::vector<double> dashes{3};
    if (const auto d = number_array(*bs, "D"); d && !d->empty()) {
        bool usable = true;
        for (double v : *d) usable = usable && !std::isnan(v) && v >= 0;
        if (usable) dashes = *d;
    }
    std::string text = "[";
    for (std::size_t i = 0; i < dashes.size(); ++i) {
        if (i > 0) text += ' ';
        text += format_number(dashes[i]);
    }
    return text + "] 0 d\n";
}

void fill_colour_operator(Content& content, const std::array<double, 3>& rgb) {
    content.number(rgb[0]).number(rgb[1]).number(rgb[2]).text("rg\n");
}

void stroke_colour_operator(Content& content, const std::array<double, 3>& rgb) {
    content.number(rgb[0]).number(rgb[1]).number(rgb[2]).text("RG\n");
}

// Starts at the right-hand middle and goes through top, left and bottom back to the start, when x0
// < x1 and y0 < y1. For the box 0 0 10 20 the centre is 5 10 and the radii are 5 and 10, so the
// path starts at 10 10 and the first curve ends at 5 20.
void ellipse_path(Content& content, double x0, double y0, double x1, double y1) {
    // The share of the radius by which each control point lies along the tangent, which makes a
    // cubic segment follow a quarter ellipse closely.
    constexpr double k = 0.55228475;
    const double cx = (x0 + x1) / 2;
    const double cy = (y0 + y1) / 2;
    const double rx = (x1 - x0) / 2;
    const double ry = (y1 - y0) / 2;
    content.point({cx + rx, cy}).text("m\n");
    content.point({cx + rx, cy + k * ry}).point({cx + k * rx, cy + ry}).point({cx, cy + ry});
    content.text("c\n");
    content.point({cx - k * rx, cy + ry}).point({cx - rx, cy + k * ry}).point({cx - rx, cy});
    content.text("c\n");
    content.point({cx - rx, cy - k * ry}).point({cx - k * rx, cy - ry}).point({cx, cy - ry});
    content.text("c\n");
    content.point({cx + k * rx, cy - ry}).point({cx + rx, cy - k * ry}).point({cx + rx, cy});
    content.text("c\nh\n");
}

// No widths and no font file are written, so the name should be one of the standard fonts a PDF
// viewer supplies itself.
cos::Dictionary standard_font_dict(std::string_view base_font) {
    cos::Dictionary font;
    cos::dict_set(font, "Type", cos::name_object("Font"));
    cos::dict_set(font, "Subtype", cos::name_object("Type1"));
    cos::dict_set(font, "BaseFont", cos::name_object(base_font));
    cos::dict_set(font, "Encoding", cos::name_object("WinAnsiEncoding"));
    return font;
}

cos::Stream make_form_xobject(const std::array<double, 4>& bbox, cos::Dictionary resources,
                              std::string_view content) {
    cos::Dictionary dict;
    dict.entries.reserve(7);  // the entries below, /Matrix and /Filter
    cos::dict_set(dict, "Type", cos::name_object("XObject"));
    cos::dict_set(dict, "Subtype", cos::name_object("Form"));
    cos::dict_set(dict, "FormType", cos::Object::integer(1));
    cos::Array box;
    box.reserve(bbox.size());
    for (double v : bbox) box.push_back(cos::Object::real(v));
    cos::dict_set(dict, "BBox", cos::Object(std::move(box)));
    cos::dict_set(dict, "Resources", cos::Object(std::move(resources)));
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(content.data());
    // zlib's fastest level: on streams of a few hundred bytes its output is
    // 1-2 % longer than the default level's, for less searching.
    return cos::new_flate_stream(std::move(dict), std::span(bytes, content.size()), 1);
}

}  // namespace ts::annot
