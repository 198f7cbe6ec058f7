#pragma once
// What every appearance stream shares: numbers with at most three decimals,
// a content buffer with a size cap, colours, border width and dash read from
// the annotation, and the form XObject that wraps the content.
#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "cos/object.hpp"

namespace ts::annot {

// One appearance's content may hold at most this many bytes: a small file
// can ask for far more (a cloudy polygon of many long edges), and past the
// cap the comment gets no appearance.
inline constexpr std::size_t kMaxAppearanceContent = std::size_t{4} << 20;

struct Point {
    double x = 0;
    double y = 0;
};

// Rounded to three decimals without trailing zeros; below 0.0005 in
// magnitude, and values that are not finite, are written 0.
std::string format_number(double value);

// Content text that stops growing at its cap and then reports itself full,
// so that loops over hostile counts end early.
class Content {
public:
    explicit Content(std::size_t cap = kMaxAppearanceContent) : cap_(cap) {}

    Content& text(std::string_view bytes);
    Content& number(double value);  // followed by one space
    Content& point(Point p);        // "x y "
    bool full() const { return full_; }
    std::size_t cap() const { return cap_; }
    const std::string& str() const { return text_; }

private:
    std::string text_;
    std::size_t cap_;
    bool full_ = false;
};

struct Colour {
    enum class Kind { None, Rgb, Invalid };
    Kind kind = Kind::None;
    std::array<double, 3> rgb{};

    bool is_rgb() const { return kind == Kind::Rgb; }
};

// A direct Array whose elements are all Integer or Real; none otherwise.
std::optional<std::vector<double>> number_array(const cos::Dictionary& dict, std::string_view key);
// One number gray, three RGB, four CMYK; missing or [] none; else invalid.
Colour read_colour(const cos::Dictionary& dict, std::string_view key);
// /BS /W, else the third number of /Border, else 1; negative as 0.
double appearance_border_width(const cos::Dictionary& dict);
// "[d1 d2 ...] 0 d\n" for a dashed /BS, else "".
std::string dash_operator(const cos::Dictionary& dict);

void fill_colour_operator(Content& content, const std::array<double, 3>& rgb);
void stroke_colour_operator(Content& content, const std::array<double, 3>& rgb);

// An ellipse in the box as four cubic segments, closed; no painting operator.
void ellipse_path(Content& content, double x0, double y0, double x1, double y1);

// /Type /Font /Subtype /Type1 /BaseFont /{name} /Encoding /WinAnsiEncoding.
cos::Dictionary standard_font_dict(std::string_view base_font);

// The Flate-compressed form XObject of the content.
cos::Stream make_form_xobject(const std::array<double, 4>& bbox, cos::Dictionary resources,
                              std::string_view content);

// The direct dictionary under the key, or a stream's dictionary; none for
// references and other kinds.
const cos::Dictionary* direct_dict(const cos::Dictionary& dict, std::string_view key);
// A direct Integer or Real.
std::optional<double> direct_number(const cos::Dictionary& dict, std::string_view key);

}  // namespace ts::annot
