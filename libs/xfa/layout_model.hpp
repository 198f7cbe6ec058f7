#pragma once
// What the XFA pagination produces: pages of drawing items (filled
// rectangles, lines, text, pictures and fields) in page points, origin at
// the page's top-left corner and y growing downwards.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "xfa/template_model.hpp"
#include "xfa/text_block.hpp"

namespace ts::xfa {

namespace field_kind {
struct Text {};
struct Password {};
struct ChoiceOption {
    std::string save_value;
    std::string display_text;
    friend bool operator==(const ChoiceOption&, const ChoiceOption&) = default;
};
struct Choice {
    std::vector<ChoiceOption> options;
    bool list_box = false;
    bool multi_select = false;
    bool text_entry = false;
};
struct Signature {};
struct Image {};
struct Date {
    std::string date_format;
};
struct CheckBox {
    std::string on_value;
    bool round = false;
};
struct Radio {
    std::string group_name;
    std::string export_value;
    bool round = false;
};
struct Button {
    std::string label;
};
}  // namespace field_kind

using FieldKind = std::variant<field_kind::Text, field_kind::Password, field_kind::Choice,
                               field_kind::Signature, field_kind::Image, field_kind::Date,
                               field_kind::CheckBox, field_kind::Radio, field_kind::Button>;

namespace button_action {
struct ResetForm {};
struct Print {};
struct SaveAs {};
struct OpenUrl {
    std::string url;
};
struct Script {
    std::string text;
};
struct None {};
}  // namespace button_action

using ButtonAction =
    std::variant<button_action::ResetForm, button_action::Print, button_action::SaveAs,
                 button_action::OpenUrl, button_action::Script, button_action::None>;

struct WidgetAppearance {
    bool has_border = false;
    XfaColor border_colour;
    bool has_background = false;
    XfaColor background_colour;
    double border_width = 0;
    std::uint8_t border_style = 0;  // 0 none, 1 solid, 2 underline
};

// One field as the page drawing turns it into an AcroForm field and widget.
struct FieldBox {
    FieldKind kind;
    double x = 0, y = 0, w = 0, h = 0;  // the widget box
    std::string name;                   // unique in the form
    std::string som_path;
    std::optional<std::string> value;
    std::optional<std::string> default_value;
    std::optional<std::string> tool_tip;
    ButtonAction action = button_action::None{};
    std::vector<std::string> states;
    XfaColor colour;
    StandardFamily family = StandardFamily::Helvetica;
    std::string typeface;  // the template's; the value is drawn in it when it can be
    bool bold = false;
    bool italic = false;
    bool underline = false;
    double size = 10;
    std::uint8_t h_align = 0;
    std::optional<std::uint64_t> max_chars;
    bool multi_line = false;
    bool read_only = false;
    WidgetAppearance appearance;
};

using SharedPictureBytes = std::shared_ptr<const std::vector<std::uint8_t>>;

namespace page_item {
struct FilledRect {
    double x = 0, y = 0, w = 0, h = 0;
    XfaColor colour;
};
struct Line {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    double width = 1;
    XfaColor colour;
    bool dashed = false;
};
struct Text {
    std::string text;  // one line
    double size = 10;
    XfaColor colour;
    StandardFamily family = StandardFamily::Helvetica;
    bool bold = false;
    bool italic = false;
    double x = 0;          // left end of the baseline
    double y = 0;          // the baseline
    std::string typeface;  // the template's; the page draws it when it can
};
struct Picture {
    std::string content_type;  // empty for a picture from the form's data
    SharedPictureBytes bytes;  // never changed once placed
    double x = 0, y = 0, w = 0, h = 0;
};
// Held apart so that the many small items stay small.
struct Field {
    std::unique_ptr<FieldBox> box;
};
}  // namespace page_item

using PageItem = std::variant<page_item::FilledRect, page_item::Line, page_item::Text,
                              page_item::Picture, page_item::Field>;

struct LaidOutPage {
    std::vector<PageItem> items;  // in drawing order
    double width = 612;
    double height = 792;
};

class TextFaces;

struct LaidOutForm {
    std::vector<LaidOutPage> pages;
    std::vector<std::string> warnings;  // each once, at most 100
    std::uint64_t field_count = 0;
    // The faces the layout measured text with, for the pages to draw it with.
    std::shared_ptr<TextFaces> text_faces{};
};

// Stands where a text shows the total page count until pagination ends.
inline constexpr std::string_view kPageCountMark = "\xEE\x80\x80";  // U+E000

}  // namespace ts::xfa
