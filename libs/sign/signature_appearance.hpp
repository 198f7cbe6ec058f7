#pragma once
// The normal appearance of a signature widget: an optional graphic, the
// signer's name in large type and lines of text, all in Helvetica with
// WinAnsi codes.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "cos/document.hpp"
#include "sign/certificate.hpp"
#include "sign/signature_fields.hpp"

namespace ts::sign {

struct SignatureLabels {
    std::string signed_by;
    std::string distinguished_name;
    std::string reason;
    std::string location;
    std::string date;
};

struct GraphicPoint {
    double x = 0;
    double y = 0;
};

namespace graphic {
struct Strokes {
    std::vector<std::vector<GraphicPoint>> strokes;
};
struct Outlines {
    std::vector<std::vector<GraphicPoint>> outlines;
};
struct Image {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::shared_ptr<const std::vector<std::uint8_t>> rgba;  // 4 bytes a pixel, row by row
};
struct NoGraphic {};
}  // namespace graphic

using SignatureGraphic =
    std::variant<graphic::NoGraphic, graphic::Strokes, graphic::Outlines, graphic::Image>;

inline constexpr std::size_t kMaxGraphicPoints = 300'000;
inline constexpr std::uint32_t kMaxImageSide = 8192;
inline constexpr std::uint64_t kMaxImagePixels = 16'777'216;

struct SignOptions;

SignatureLabels default_signature_labels();

struct UnwritableLabel {
    std::string key;  // "signed_by", "distinguished_name", ...
    char32_t character = 0;
    friend bool operator==(const UnwritableLabel&, const UnwritableLabel&) = default;
};
// The first label character Helvetica cannot draw, with its label's key.
std::optional<UnwritableLabel> check_appearance_labels(const SignatureLabels& labels);

// "D:20240131235959+01'00'" as "2024.01.31 23:59:59 +01'00'".
std::string format_signature_date(std::string_view date);
// Two decimals, trailing zeros and point removed.
std::string format_appearance_number(double value);
std::string format_graphic_point(GraphicPoint point, GraphicPoint minimum, double scale,
                                 GraphicPoint offset);
cos::Dictionary image_xobject_dictionary(std::uint32_t width, std::uint32_t height,
                                         std::string_view colour_space);

// The form XObject for the widget rectangle; picture objects are added to
// `document`, the signer's working copy. Invisible rectangles get empty
// content.
SignResult<cos::Stream> build_signature_appearance(cos::Document& document, const Rect& rect,
                                                   const std::string& name,
                                                   const Certificate& certificate,
                                                   const SignOptions& options);

}  // namespace ts::sign
