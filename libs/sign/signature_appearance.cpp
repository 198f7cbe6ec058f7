/*
 * Builds the PDF form XObject that displays a signature, with a graphic or the signer's name in
 * large type on the left and detail lines on the right. build_signature_appearance checks the
 * texts, draws the graphic into an Area, adds the text and wraps the operators in a compressed
 * stream. Coordinates start at the lower left corner of the box, with y pointing up. Checks come
 * before the step that adds image objects to the document, so a refused text or graphic adds none.
 * A box no more than 1 unit wide or high skips all this and gets an empty stream.
 */
#include "sign/signature_appearance.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "annot/shape_appearance.hpp"
#include "base/utf8.hpp"
#include "cos/stream.hpp"
#include "fonts/standard_fonts.hpp"
#include "fonts/text_width.hpp"
#include "fonts/win_ansi.hpp"
#include "sign/certificate_texts.hpp"
#include "sign/sign_pdf.hpp"

namespace ts::sign {

namespace {

bool writable(char32_t c) {
    // Tab, line feed and carriage return are let through by name, whether or not WinAnsi has a
    // code for them.
    return c == U'\t' || c == U'\n' || c == U'\r' || fonts::win_ansi_code(c).has_value();
}

std::optional<char32_t> first_unwritable(std::string_view text) {
    for (char32_t c : base::code_points(text)) {
        if (!writable(c)) return c;
    }
    return std::nullopt;
}

SignError graphic_error(std::string_view fault) {
    return SignError::signing(fmt::format("the signature graphic {}", fault));
}

std::string_view label_text(const SignatureLabels& labels, std::string_view key) {
    if (key == "signed_by") return labels.signed_by;
    if (key == "distinguished_name") return labels.distinguished_name;
    if (key == "reason") return labels.reason;
    if (key == "location") return labels.location;
    // Any key not matched above gets the date label, so a misspelt or new key would silently be
    // treated as the date.
    return labels.date;
}

bool present(const std::optional<std::string>& text) { return text && !text->empty(); }

// Tests only what will be shown, so a character that can't be written in a hidden reason doesn't
// stop the signing. The first hit is reported, in the order name, subject, reason, location, then
// labels.
SignResult<void> check_texts(const std::string& name, const std::string& subject,
                             const SignOptions& o) {
    // All rows are built before any is tested, so an absent reason or location has to supply an
    // empty text here instead of being dereferenced.
    const std::pair<bool, std::pair<std::string_view, std::string_view>> values[] = {
        {o.show_name, {name, "the signer's name"}},
        {o.show_distinguished_name, {subject, "the certificate's subject"}},
        {o.show_reason && o.reason, {o.reason ? std::string_view(*o.reason) : "", "the reason"}},
        {o.show_location && o.location,
         {o.location ? std::string_view(*o.location) : "", "the location"}},
    };
    for (const auto& [used, value] : values) {
        if (!used) continue;
        if (const auto c = first_unwritable(value.first)) {
            const std::string place = fmt::format("{} of the visible signature", value.second);
            return std::unexpected(SignError::unsupported(
                fmt::format("{}; sign without a visible appearance, or leave {} out of it",
                            fonts::unencodable_char_message(*c, place), value.second)));
        }
    }
    if (!o.show_labels) return {};
    // These conditions mirror those in text_lines: a label is printed with its value, and an empty
    // reason or location prints neither. Change both together.
    const std::pair<bool, std::string_view> labels[] = {
        {o.show_name, "signed_by"},
        {o.show_distinguished_name, "distinguished_name"},
        {o.show_reason && present(o.reason), "reason"},
        {o.show_location && present(o.location), "location"},
        {o.show_date, "date"},
    };
    for (const auto& [used, key] : labels) {
        if (!used) continue;
        if (const auto c = first_unwritable(label_text(o.labels, key))) {
            const std::string place = fmt::format("the {} label of the visible signature", key);
            return std::unexpected(SignError::unsupported(fmt::format(
                "{}; pass that label in Western European characters, or leave the labels out of "
                "the visible signature",
                fonts::unencodable_char_message(*c, place))));
        }
    }
    return {};
}

// Gives the unwrapped lines in display order. The signed_by label gets a line of its own, while
// the other labels are put directly in front of their value.
std::vector<std::string> text_lines(const std::string& name, const std::string& subject,
                                    const SignOptions& o) {
    std::vector<std::string> lines;
    const auto with_label = [&](std::string_view label, std::string_view value) {
        lines.push_back(o.show_labels ? fmt::format("{}{}", label, value) : std::string(value));
    };
    if (o.show_name) {
        lines.push_back(o.show_labels ? o.labels.signed_by : std::string());
        lines.push_back(name);
    }
    if (o.show_distinguished_name) with_label(o.labels.distinguished_name, subject);
    if (o.show_reason && present(o.reason)) with_label(o.labels.reason, *o.reason);
    if (o.show_location && present(o.location)) with_label(o.labels.location, *o.location);
    if (o.show_date) with_label(o.labels.date, format_signature_date(o.date));
    // Removes the placeholder pushed when labels are off, and an empty name. If nothing remains,
    // the caller gives a graphic the full width.
    std::erase_if(lines, [](const std::string& line) { return line.empty(); });
    return lines;
}

// Bounding box that starts inside out, at plus and minus infinity, so the first finite point sets
// all four sides.
struct Box {
    double min_x = std::numeric_limits<double>::infinity();
    double min_y = std::numeric_limits<double>::infinity();
    double max_x = -std::numeric_limits<double>::infinity();
    double max_y = -std::numeric_limits<double>::infinity();
    bool any = false;
    bool non_finite = false;

    void add(GraphicPoint p) {
        // std::min and std::max keep their first argument when the second is NaN, so such a point
        // would vanish from the bounds without this flag.
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) non_finite = true;
        min_x = std::min(min_x, p.x);
        min_y = std::min(min_y, p.y);
        max_x = std::max(max_x, p.x);
        max_y = std::max(max_y, p.y);
        any = true;
    }
};

// Gives width and height for scaling, or the reason why there are none. Bad points are tested
// first, because a box with NaN may still look normal.
SignResult<std::pair<double, double>> box_size(const Box& box) {
    if (box.non_finite) return std::unexpected(graphic_error("has a point that isn't a number"));
    if (!box.any) return std::unexpected(graphic_error("is empty"));
    const double w = box.max_x - box.min_x;
    const double h = box.max_y - box.min_y;
    // Finite corners can still overflow when subtracted: 1e308 minus -1e308 is infinite.
    if (!std::isfinite(w) || !std::isfinite(h))
        return std::unexpected(graphic_error("is too large"));
    // The floor keeps the callers from dividing by zero. A level line has height 0, becomes 1e-9
    // high, and its width then decides the scale.
    return std::pair{std::max(w, 1e-9), std::max(h, 1e-9)};
}

template <class Lists>
SignResult<void> check_point_count(const Lists& lists) {
    // Counts input points, including those of outlines that are later skipped. The curve segments
    // made from strokes don't count.
    std::size_t count = 0;
    for (const auto& list : lists) count += list.size();
    if (count > kMaxGraphicPoints) {
        return std::unexpected(
            graphic_error(fmt::format("has {} points; at most {}", count, kMaxGraphicPoints)));
    }
    return {};
}

annot::Point to_annot(GraphicPoint p) { return {p.x, p.y}; }
GraphicPoint from_annot(annot::Point p) { return {p.x, p.y}; }

// Room for the graphic after the margin m is taken off each side. Drawing code works from 0 to gw
// and gh and adds m at the end.
struct Area {
    double gw = 0, gh = 0, m = 0;
};

SignResult<std::string> draw_strokes(const graphic::Strokes& g, const Area& a) {
    if (auto ok = check_point_count(g.strokes); !ok) return std::unexpected(ok.error());
    std::vector<std::vector<annot::CubicSegment>> paths;
    Box box;
    for (const auto& stroke : g.strokes) {
        std::vector<annot::Point> points;
        for (GraphicPoint p : stroke) {
            points.push_back(to_annot(p));
            box.add(p);
        }
        // One entry per stroke, even an empty one, because the drawing loop below finds the curves
        // of stroke i at paths[i].
        paths.push_back(annot::smooth_stroke(points));
        for (const annot::CubicSegment& s : paths.back()) {
            // Control points can lie outside the drawn points, and a Bezier curve stays within the
            // hull of its end and control points. Including them keeps the curves inside the area.
            box.add(from_annot(s.c1));
            box.add(from_annot(s.c2));
        }
    }
    const auto size = box_size(box);
    if (!size) return std::unexpected(size.error());
    const auto [bw, bh] = *size;
    // The pen is 1% of the scale that fits the drawing, held between 0.3 and 4. A 1 by 1 drawing
    // in a 100 by 40 area has scale 40 and gets a 0.4 pen.
    const double lw = std::clamp(std::min(a.gw / bw, a.gh / bh) * 0.01, 0.3, 4.0);
    // Half the pen width sticks out on each side of a path, so one full width is taken off before
    // the final scale is set. With the 0.4 pen, 100 by 40 becomes 99.6 by 39.6 and the scale 39.6.
    const double gw = std::max(a.gw - lw, 0.0), gh = std::max(a.gh - lw, 0.0);
    const double s = std::min(gw / bw, gh / bh);
    // Centres the drawing in the leftover room, then moves it by half a pen and the margin. In the
    // same example x starts at (99.6 - 39.6) / 2 + 0.2 = 30.2 plus m.
    const GraphicPoint offset{(gw - bw * s) * 0.5 + lw * 0.5 + a.m,
                              (gh - bh * s) * 0.5 + lw * 0.5 + a.m};
    const GraphicPoint min{box.min_x, box.min_y};
    const auto point = [&](GraphicPoint p) { return format_graphic_point(p, min, s, offset); };
    std::string out = fmt::format("q 0 G {} w 1 J 1 j\n", format_appearance_number(lw));
    for (std::size_t i = 0; i < g.strokes.size(); ++i) {
        const auto& stroke = g.strokes[i];
        if (stroke.empty()) continue;
        out += fmt::format("{} m\n", point(stroke[0]));
        // A line to its own starting point, with the round caps set by 1 J, paints a dot.
        if (stroke.size() == 1) out += fmt::format("{} l\n", point(stroke[0]));
        for (const annot::CubicSegment& seg : paths[i]) {
            out += fmt::format("{} {} {} c\n", point(from_annot(seg.c1)), point(from_annot(seg.c2)),
                               point(from_annot(seg.end)));
        }
        out += "S\n";
    }
    return out + "Q\n";
}

SignResult<std::string> draw_outlines(const graphic::Outlines& g, const Area& a) {
    // Fewer than three points enclose no area. Such outlines are left out of the box too, so a
    // stray point doesn't shrink the rest.
    const auto drawn = [](const auto& outline) { return outline.size() >= 3; };
    if (std::none_of(g.outlines.begin(), g.outlines.end(), drawn)) {
        return std::unexpected(graphic_error("has no outline that encloses anything"));
    }
    if (auto ok = check_point_count(g.outlines); !ok) return std::unexpected(ok.error());
    Box box;
    for (const auto& outline : g.outlines) {
        if (drawn(outline)) {
            for (GraphicPoint p : outline) box.add(p);
        }
    }
    const auto size = box_size(box);
    if (!size) return std::unexpected(size.error());
    const auto [bw, bh] = *size;
    const double s = std::min(a.gw / bw, a.gh / bh);
    const GraphicPoint offset{(a.gw - bw * s) * 0.5 + a.m, (a.gh - bh * s) * 0.5 + a.m};
    const GraphicPoint min{box.min_x, box.min_y};
    std::string out = "q 0 g\n";
    for (const auto& outline : g.outlines) {
        if (!drawn(outline)) continue;
        for (std::size_t i = 0; i < outline.size(); ++i) {
            out += fmt::format("{} {}\n", format_graphic_point(outline[i], min, s, offset),
                               i == 0 ? "m" : "l");
        }
        out += "h\n";
    }
    // One even-odd fill covers all outlines together, so an outline inside another cuts a hole
    // whatever their directions. Filling each by itself would paint the hole over.
    return out + "f*\nQ\n";
}

// Adds the image, and a mask if needed, to the document and registers it as Im1 in resources. The
// returned operators work only with those resources.
SignResult<std::string> draw_image(cos::Document& document, const graphic::Image& g, const Area& a,
                                   cos::Dictionary& resources) {
    // Widened before multiplying, as the product of two 32-bit sides may not fit in 32 bits.
    const std::uint64_t pixels = std::uint64_t{g.width} * g.height;
    if (g.width == 0 || g.height == 0 || g.width > kMaxImageSide || g.height > kMaxImageSide ||
        pixels > kMaxImagePixels) {
        return std::unexpected(graphic_error(
            fmt::format("image is {} x {} pixels; at most {} per side and 16 megapixels", g.width,
                        g.height, kMaxImageSide)));
    }
    // Comes after the limits, so the buffers below have a bounded size, and before the copy loop,
    // which indexes the pixels without checks.
    if (!g.rgba || g.rgba->size() != pixels * 4) {
        return std::unexpected(graphic_error("image's pixels don't match its size"));
    }
    // A PDF image keeps colour and transparency apart, so four bytes per pixel are split into
    // three RGB bytes and one alpha byte.
    std::vector<std::uint8_t> rgb(pixels * 3);
    std::vector<std::uint8_t> alpha(pixels);
    bool translucent = false;
    for (std::uint64_t i = 0; i < pixels; ++i) {
        std::copy_n(g.rgba->begin() + static_cast<std::ptrdiff_t>(i * 4), 3,
                    rgb.begin() + static_cast<std::ptrdiff_t>(i * 3));
        alpha[i] = (*g.rgba)[i * 4 + 3];
        translucent = translucent || alpha[i] != 255;
    }
    cos::Dictionary image = image_xobject_dictionary(g.width, g.height, "DeviceRGB");
    // Fully opaque images get no mask. Otherwise the mask is added first, because the image
    // dictionary needs its object number.
    if (translucent) {
        const std::uint32_t mask = cos::add_object(
            document, cos::Object(cos::new_flate_stream(
                          image_xobject_dictionary(g.width, g.height, "DeviceGray"), alpha)));
        cos::dict_set(image, "SMask", cos::Object(cos::Reference{mask, 0}));
    }
    const std::uint32_t picture =
        cos::add_object(document, cos::Object(cos::new_flate_stream(std::move(image), rgb)));
    cos::Dictionary xobjects;
    cos::dict_set(xobjects, "Im1", cos::Object(cos::Reference{picture, 0}));
    cos::dict_set(resources, "XObject", cos::Object(std::move(xobjects)));
    const double s =
        std::min(a.gw / std::max<double>(g.width, 1e-9), a.gh / std::max<double>(g.height, 1e-9));
    const double dw = g.width * s, dh = g.height * s;
    // An image XObject fills the unit square, so the matrix scales it to dw by dh and moves it to
    // the centre of the area.
    return fmt::format("q {} 0 0 {} {} {} cm /Im1 Do Q\n", format_appearance_number(dw),
                       format_appearance_number(dh),
                       format_appearance_number((a.gw - dw) * 0.5 + a.m),
                       format_appearance_number((a.gh - dh) * 0.5 + a.m));
}

// Tm sets an absolute position, so each line stands by itself and the order of calls has no effect
// on placement. It must be used between BT and ET.
std::string show_line(double size, double x, double y, const std::string& line) {
    return fmt::format("/Helv {} Tf 1 0 0 1 {} {} Tm {} Tj\n", format_appearance_number(size),
                       format_appearance_number(x), format_appearance_number(y),
                       fonts::literal_string(fonts::encode_win_ansi(line)));
}

std::vector<std::string> wrap_all(const std::vector<std::string>& lines, double size,
                                  double width) {
    std::vector<std::string> wrapped;
    for (const std::string& line : lines) {
        for (std::string& part : fonts::wrap_text_helvetica(line, size, width)) {
            wrapped.push_back(std::move(part));
        }
    }
    return wrapped;
}

// Sets the name in the left half of the box, as large as width, height and the 36 unit cap allow
// but not below 4, and centred vertically.
std::string name_block(const std::string& name, double w, double h, double m) {
    const std::string bytes = fonts::encode_win_ansi(name);
    const auto widths = fonts::standard_font_widths(fonts::StandardFont::Helvetica);
    double units = 0;
    for (unsigned char c : bytes) units += widths[c];
    // Widths are in thousandths of the font size, so em is the width of the name at size 1. The
    // floor avoids dividing by zero for an empty name.
    const double em = std::max(units / 1000.0, 0.01);
    const double avail = std::max(w / 2 - 2 * m, 1.0);
    // With w 200, h 50 and m 3, avail is 94. A name 5 em wide gets min(18.8, 20, 36) = 18.8. At
    // the lower limit of 4 a long name has to wrap.
    const double size = std::max(std::min({avail / em, 0.4 * h, 36.0}), 4.0);
    const std::vector<std::string> lines = fonts::wrap_text_helvetica(name, size, avail);
    // Puts the first baseline so that the block is centred. One line of size 18.8 in a height of
    // 50 gives (20.68 + 50) / 2 - 15.98 = 19.36.
    double y = (static_cast<double>(lines.size()) * size * 1.1 + h) * 0.5 - 0.85 * size;
    std::string out;
    for (const std::string& line : lines) {
        out += show_line(size, m, y, line);
        y -= 1.1 * size;
    }
    return out;
}

std::string text_block(const std::vector<std::string>& lines, double h, double m, double tx,
                       double tw) {
    // First guess from the unwrapped line count, at most 12; counting at least one line avoids a
    // division by zero.
    double size =
        std::min(h / (static_cast<double>(std::max<std::size_t>(lines.size(), 1)) * 1.15), 12.0);
    std::vector<std::string> wrapped = wrap_all(lines, size, tw);
    // Wrapping can add lines, so each smaller size is wrapped again. Five short lines with h 50
    // and m 3 start at 8.70 and shrink to 7.83 and 7.04, where 40.5 fits into 44. Shrinking stops
    // once the size is 3 or less, even if the text is still too tall.
    while (size > 3 && static_cast<double>(wrapped.size()) * size * 1.15 > h - 2 * m) {
        size *= 0.9;
        wrapped = wrap_all(lines, size, tw);
    }
    double y = h - m - 0.9 * size;
    std::string out;
    for (const std::string& line : wrapped) {
        out += show_line(size, tx, y, line);
        y -= 1.15 * size;
    }
    return out;
}

// Returns a fixed "00" for a field that is missing or incomplete, so a short date still gives a
// full line. The slice counts bytes and could split a character, hence the UTF-8 test.
std::string_view cut(std::string_view text, std::size_t from, std::size_t count) {
    if (text.size() < from + count) return "00";
    const std::string_view part = text.substr(from, count);
    if (!base::is_valid_utf8(part)) return "00";
    return part;
}

}  // namespace

SignatureLabels default_signature_labels() {
    // Four labels end in a space because the value follows on the same line; the first stands on a
    // line of its own.
    return {"Digitally signed by", "DN: ", "Reason: ", "Location: ", "Date: "};
}

// Checks all five labels whether or not they will be shown, and returns the first bad one with its
// key. check_texts tests only the labels in use.
std::optional<UnwritableLabel> check_appearance_labels(const SignatureLabels& labels) {
    for (std::string_view key : {"signed_by", "distinguished_name", "reason", "location", "date"}) {
        if (const auto c = first_unwritable(label_text(labels, key))) {
            return UnwritableLabel{std::string(key), *c};
        }
    }
    return std::nullopt;
}

// Reorders nothing, only adds separators: D:20240102030405Z becomes 2024.01.02 03:04:05 Z.
std::string format_signature_date(std::string_view date) {
    if (date.starts_with("D:")) date.remove_prefix(2);
    std::string offset;
    // The 14 digits end at index 13, so anything from index 14 on is the offset and is copied as
    // it stands, apart from Z.
    if (date.size() >= 15) {
        offset = date[14] == 'Z' ? " Z" : fmt::format(" {}", date.substr(14));
    }
    return fmt::format("{}.{}.{} {}:{}:{}{}", cut(date, 0, 4), cut(date, 4, 2), cut(date, 6, 2),
                       cut(date, 8, 2), cut(date, 10, 2), cut(date, 12, 2), offset);
}

std::string format_appearance_number(double value) {
    // Two decimals, then trailing zeros, then the dot. The dot stops the first loop, so 100.00
    // becomes 100 and not 1, and 0.00 becomes 0.
    std::string text = fmt::format("{:.2f}", value);
    while (text.ends_with('0')) text.pop_back();
    while (text.ends_with('.')) text.pop_back();
    return text;
}

std::string format_graphic_point(GraphicPoint p, GraphicPoint min, double scale,
                                 GraphicPoint offset) {
    // Moves the lower corner to the origin before scaling. The offset is already in output units
    // and so is added last.
    return fmt::format("{} {}", format_appearance_number((p.x - min.x) * scale + offset.x),
                       format_appearance_number((p.y - min.y) * scale + offset.y));
}

// Shared by the colour image and its mask, which differ only in colour space. Both store 8 bits
// per component.
cos::Dictionary image_xobject_dictionary(std::uint32_t width, std::uint32_t height,
                                         std::string_view colour_space) {
    cos::Dictionary dict;
    cos::dict_set(dict, "Type", cos::name_object("XObject"));
    cos::dict_set(dict, "Subtype", cos::name_object("Image"));
    cos::dict_set(dict, "Width", cos::Object::integer(width));
    cos::dict_set(dict, "Height", cos::Object::integer(height));
    cos::dict_set(dict, "ColorSpace", cos::name_object(colour_space));
    cos::dict_set(dict, "BitsPerComponent", cos::Object::integer(8));
    return dict;
}

SignResult<cos::Stream> build_signature_appearance(cos::Document& document, const Rect& rect,
                                                   const std::string& name,
                                                   const Certificate& certificate,
                                                   const SignOptions& options) {
    const double w = std::max(rect[2] - rect[0], 0.0);
    const double h = std::max(rect[3] - rect[1], 0.0);
    const bool visible = w > 1 && h > 1;
    // The margin is 6% of the height, held between 1 and 6: a height of 50 gives 3.
    const double m = std::clamp(0.06 * h, 1.0, 6.0);
    const std::string subject = format_distinguished_name(certificate.subject);

    cos::Dictionary font;
    cos::dict_set(font, "Type", cos::name_object("Font"));
    cos::dict_set(font, "Subtype", cos::name_object("Type1"));
    cos::dict_set(font, "BaseFont", cos::name_object("Helvetica"));
    cos::dict_set(font, "Encoding", cos::name_object("WinAnsiEncoding"));
    cos::Dictionary fonts_dict;
    cos::dict_set(fonts_dict, "Helv", cos::Object(std::move(font)));
    cos::Dictionary resources;
    cos::dict_set(resources, "Font", cos::Object(std::move(fonts_dict)));

    std::string content;
    if (visible) {
        if (auto checked = check_texts(name, subject, options); !checked) {
            return std::unexpected(checked.error());
        }
        const std::vector<std::string> lines = text_lines(name, subject, options);
        const bool has_graphic = !std::holds_alternative<graphic::NoGraphic>(options.graphic);
        // A graphic shares the box with text only if there are lines to show; alone it may use the
        // full width.
        const double box_width = has_graphic && !lines.empty() ? w / 2 : w;
        const Area area{std::max(box_width - 2 * m, 0.0), std::max(h - 2 * m, 0.0), m};
        // Text moves to the right half when a graphic or the large name takes the left one.
        const double tx = has_graphic || options.show_name ? w / 2 + m : m;
        const double tw = std::max(w - tx - m, 1.0);

        // Has to run before resources is moved into the form dictionary, since drawing an image
        // adds an entry to it.
        SignResult<std::string> drawn = std::visit(
            [&](const auto& g) -> SignResult<std::string> {
                using G = std::decay_t<decltype(g)>;
                if constexpr (std::is_same_v<G, graphic::Strokes>) return draw_strokes(g, area);
                if constexpr (std::is_same_v<G, graphic::Outlines>) return draw_outlines(g, area);
                if constexpr (std::is_same_v<G, graphic::Image>) {
                    return draw_image(document, g, area, resources);
                }
                return std::string();
            },
            options.graphic);
        if (!drawn) return std::unexpected(drawn.error());
        // The graphic comes first because path and image operators may not stand inside a BT and
        // ET text object.
        content = *drawn + "BT\n0 g\n";
        if (!has_graphic && options.show_name) content += name_block(name, w, h, m);
        content += text_block(lines, h, m, tx, tw) + "ET\n";
    }

    cos::Dictionary dict;
    cos::dict_set(dict, "Type", cos::name_object("XObject"));
    cos::dict_set(dict, "Subtype", cos::name_object("Form"));
    cos::dict_set(dict, "BBox",
                  cos::Object(cos::Array{cos::Object::real(0), cos::Object::real(0),
                                         cos::Object::real(w), cos::Object::real(h)}));
    cos::dict_set(dict, "Resources", cos::Object(std::move(resources)));
    return cos::new_flate_stream(
        std::move(dict),
        std::span(reinterpret_cast<const std::uint8_t*>(content.data()), content.size()));
}

}  // namespace ts::sign
