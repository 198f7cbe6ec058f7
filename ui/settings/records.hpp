#pragma once
// The records held in the App that the settings record saves: recent files,
// the session to reopen, comment styles, combine-tool columns, digital IDs,
// stamps, Action Wizard actions and signature graphics.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/signature_image.hpp"
#include "ui/settings/session_record.hpp"

namespace ts::ui {

struct RecentFile {
    std::string name;
    std::string path;
    std::uint64_t pages = 0;
    std::uint64_t size = 0;
    friend bool operator==(const RecentFile&, const RecentFile&) = default;
};

using Rgb01 = std::array<double, 3>;  // red, green, blue from 0 to 1

// The comment tools, in their stored order.
inline constexpr std::array<std::string_view, 19> kCommentToolIds = {
    "comment.note",      "comment.freetext", "comment.highlight", "comment.underline",
    "comment.strikeout", "comment.squiggly", "comment.ink",       "comment.line",
    "comment.arrow",     "comment.square",   "comment.circle",    "comment.polygon",
    "comment.polyline",  "comment.cloud",    "comment.callout",   "comment.caret",
    "comment.replace",   "comment.attach",   "comment.eraser"};

struct CommentStyleEntry {
    std::uint8_t tool = 0;  // index into kCommentToolIds
    Rgb01 color{};
    double opacity = 1.0;  // 0.1 to 1.0
    double width = 1.0;    // 0.5 (0 for free text and callouts) to 12
    std::optional<Rgb01> fill;
    friend bool operator==(const CommentStyleEntry&, const CommentStyleEntry&) = default;
};

// The combine tool's file-table columns: name, pages, size, modified, warnings.
inline constexpr std::array<std::string_view, 5> kCombineColumnNames = {"name", "pages", "size",
                                                                        "modified", "warnings"};
// Each column's least width, and the most any column takes, in points.
inline constexpr std::array<float, 5> kCombineColumnMinimumWidths = {120.0f, 110.0f, 60.0f, 80.0f,
                                                                     100.0f};
inline constexpr float kCombineColumnMaximumWidth = 4000.0f;
struct CombineColumns {
    std::array<std::uint8_t, 5> order{0, 1, 2, 3, 4};
    std::optional<std::array<float, 5>> widths;
    friend bool operator==(const CombineColumns&, const CombineColumns&) = default;
};

struct DigitalIdEntry {
    std::string path;  // "windows:" or "keychain:" for system-store identities
    std::string name;
    std::string issuer;
    std::string email;
    std::string expires;
    std::optional<std::string> unusable;
    friend bool operator==(const DigitalIdEntry&, const DigitalIdEntry&) = default;
};

struct CustomStamp {
    std::string category;
    std::string name;
    std::string file;
    std::uint64_t page = 0;
    std::vector<std::uint8_t> data;
    friend bool operator==(const CustomStamp&, const CustomStamp&) = default;
};

// Stamp and signature pictures are refused above 4 MiB.
inline constexpr std::size_t kMaxPictureBytes = 4u << 20;
// Every custom stamp stays in memory and is written at each autosave.
inline constexpr std::size_t kMaxCustomStamps = 1000;

// A drawn signature: strokes of points in pad units (x and y divided by the
// pad's width, y growing upward).
using Strokes = std::vector<std::vector<std::array<float, 2>>>;

// The saved signature or initials: drawn strokes, a typed text, or a
// picture. Pictures share their buffers between copies.
struct DrawnGraphic {
    Strokes strokes;
};
struct TypedGraphic {
    std::string text;
};
struct ImageGraphic {
    engine::SignatureImage picture;
};
using SignGraphic = std::variant<DrawnGraphic, TypedGraphic, ImageGraphic>;

// Same variant and contents; floats compare as floats (a NaN equals
// nothing) and a picture's buffers match when shared or byte-equal.
bool sign_graphic_eq(const SignGraphic& a, const SignGraphic& b);
bool operator==(const DrawnGraphic& a, const DrawnGraphic& b);
bool operator==(const TypedGraphic& a, const TypedGraphic& b);
bool operator==(const ImageGraphic& a, const ImageGraphic& b);

// The graphic of digital signature appearances.
struct SignatureGraphicChoice {
    enum class Kind : std::uint8_t { Name, FillSign, Image } kind = Kind::Name;
    engine::SignatureImage picture;  // for Image
};
// Same kind; an Image's pictures match as ImageGraphic's do.
bool operator==(const SignatureGraphicChoice& a, const SignatureGraphicChoice& b);

}  // namespace ts::ui
