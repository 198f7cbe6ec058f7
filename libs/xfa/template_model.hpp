#pragma once
// The parsed XFA template: a tree of container nodes under the root
// subform, with the page areas they are laid out on. Lengths are points,
// already converted and clamped; texts are UTF-8. Plain data: the parser
// builds it, readers walk it, a caller that must change it copies it.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace ts::xfa {

struct XfaColor {
    double r = 0;
    double g = 0;
    double b = 0;
    friend bool operator==(const XfaColor&, const XfaColor&) = default;
};

enum class XfaPresence : std::uint8_t { Visible, Invisible, Hidden, Inactive };
enum class XfaStroke : std::uint8_t { Solid, Dashed, Dotted, ThreeD };
enum class XfaHAlign : std::uint8_t { Left, Center, Right, Justify, Unset };
enum class XfaVAlign : std::uint8_t { Top, Middle, Bottom, Unset };

struct XfaEdge {
    double thickness = 0.5;
    XfaColor color;
    XfaPresence presence = XfaPresence::Visible;
    XfaStroke stroke = XfaStroke::Solid;
    friend bool operator==(const XfaEdge&, const XfaEdge&) = default;
};

struct XfaBorder {
    std::optional<XfaColor> fill;
    XfaEdge edges[4];  // top, right, bottom, left
    XfaPresence presence = XfaPresence::Visible;
};

struct XfaInsets {
    double top = 0;
    double right = 0;
    double bottom = 0;
    double left = 0;
};

struct XfaFont {
    std::optional<std::string> typeface;
    std::optional<double> size;
    std::optional<bool> bold;
    std::optional<bool> italic;
    std::optional<bool> underline;
    std::optional<XfaColor> color;
};

struct XfaPara {
    XfaHAlign h_align = XfaHAlign::Unset;
    XfaVAlign v_align = XfaVAlign::Unset;
    std::optional<double> line_height;
    std::optional<double> margin_left;
    std::optional<double> margin_right;
    std::optional<double> space_above;
    std::optional<double> space_below;
    std::optional<double> text_indent;
};

// What every container node carries.
struct XfaCommon {
    std::optional<double> x, y, w, h;
    std::optional<double> min_w, max_w, min_h, max_h;
    XfaFont font;
    XfaPara para;
    std::optional<XfaBorder> border;
    std::optional<std::string> name;  // an empty attribute is no name
    std::optional<std::string> id;
    double anchor_x = 0;  // fractions of width and height where x, y lies
    double anchor_y = 0;
    XfaInsets margin;
    std::uint32_t col_span = 1;  // 1 to 64
    XfaPresence presence = XfaPresence::Visible;
};

struct RichStyle {
    std::optional<double> size;
    std::optional<bool> bold;
    std::optional<bool> italic;
    std::optional<bool> underline;
};

struct RichRun : RichStyle {
    std::string text;
    std::optional<std::string> embed;  // a field shown inside the text
};

struct RichParagraph {
    std::vector<RichRun> runs;
    XfaHAlign h_align = XfaHAlign::Unset;
};

struct XfaImage {
    std::string content_type;
    std::vector<std::uint8_t> data;
};

struct XfaLine {
    XfaEdge edge;
    bool rising = false;
};

struct XfaRectangle {
    XfaBorder border;
};

// No value, plain text, rich text, a picture, a line or a rectangle.
using XfaValue = std::variant<std::monostate, std::string, std::vector<RichParagraph>, XfaImage,
                              XfaLine, XfaRectangle>;

enum class XfaUiKind : std::uint8_t {
    TextEdit,
    NumericEdit,
    DateTimeEdit,
    CheckButton,
    ChoiceList,
    Button,
    Signature,
    ImageEdit,
    Barcode,
    PasswordEdit,
    Other
};
enum class XfaAccess : std::uint8_t { Open, ReadOnly, Protected, NonInteractive };
enum class XfaCaptionPlacement : std::uint8_t { Left, Right, Top, Bottom, Inline };

struct XfaCaption {
    XfaCaptionPlacement placement = XfaCaptionPlacement::Left;
    std::optional<double> reserve;
    XfaPresence presence = XfaPresence::Visible;
    XfaValue value;
    XfaFont font;
    XfaPara para;
};

struct XfaScript {
    std::string label;  // the event's activity, "calculate" or "validate"
    std::string source;
    bool formcalc = true;
};

struct XfaField {
    XfaCommon props;
    XfaUiKind ui_kind = XfaUiKind::TextEdit;
    std::optional<XfaBorder> ui_border;
    XfaInsets ui_margin;
    std::optional<double> check_size;
    bool round_shape = false;
    bool multi_line = false;
    XfaValue value;
    bool numeric = false;
    std::optional<std::uint64_t> max_chars;
    std::vector<std::string> display_items;
    std::vector<std::string> save_items;
    bool open_list = false;
    bool multi_select = false;
    bool text_entry = false;
    std::optional<XfaCaption> caption;
    std::optional<std::string> tooltip;
    XfaAccess access = XfaAccess::Open;
    // The picture dates are shown in: the format picture, else the ui one.
    std::optional<std::string> ui_picture;
    std::vector<XfaScript> events;
    std::optional<XfaScript> calculate;
    std::optional<XfaScript> validate;
    std::optional<std::string> validation_message;
};

enum class ContainerLayout : std::uint8_t { Position, Tb, LrTb, RlTb, Table, Row };

struct XfaContentArea {
    double x = 0;
    double y = 0;
    double w = 0;
    double h = 0;
};

struct XfaNode;

struct XfaPageArea {
    std::optional<std::uint64_t> occur_max;     // none: unbounded
    std::vector<XfaContentArea> content_areas;  // never empty
    std::vector<XfaNode> children;              // drawn on every page
    std::optional<std::string> name;
    double width = 612;
    double height = 792;
    std::uint64_t occur_min = 0;
};

struct XfaSubform {
    XfaCommon props;
    std::optional<std::uint64_t> occur_max = 1;  // none: unbounded
    std::uint64_t occur_min = 1;
    std::uint64_t occur_initial = 1;
    std::vector<XfaNode> children;
    std::vector<XfaScript> events;
    std::vector<double> column_widths;
    std::optional<std::vector<XfaPageArea>> page_set;
    std::optional<std::string> overflow_leader;
    bool break_before = false;
    bool break_after = false;
    ContainerLayout layout = ContainerLayout::Position;
};

// How many instances of the subform there are: as many as the data holds
// when `in_data` counts some, else its initial count; held within its min
// and max, so a min of 0 without data gives none.
std::uint64_t subform_occurrences(const XfaSubform& subform, std::optional<std::uint64_t> in_data);

struct XfaArea {
    XfaCommon props;
    std::vector<XfaNode> children;
};

struct XfaDraw {
    XfaCommon props;
    XfaValue value;
};

struct XfaExclGroup {
    XfaCommon props;
    std::vector<XfaField> fields;
    std::vector<XfaScript> events;
    std::optional<std::string> tooltip;
    ContainerLayout layout = ContainerLayout::Position;
};

enum class XfaNodeKind : std::uint8_t { Subform, Area, Field, Draw, ExclGroup };

// One container; it owns its record and, through it, its children. Copies
// are deep.
struct XfaNode {
    std::variant<XfaSubform, XfaArea, XfaField, XfaDraw, XfaExclGroup> record;

    XfaNodeKind kind() const { return static_cast<XfaNodeKind>(record.index()); }
    const XfaCommon& props() const;
    XfaCommon& props();
};

enum class PageNumberKind : std::uint8_t { PageNumber, PageCount };

struct PageNumberField {
    std::string id;
    PageNumberKind kind = PageNumberKind::PageNumber;
};

struct XfaTemplate {
    XfaSubform root;
    std::vector<PageNumberField> page_number_fields;
    std::vector<std::string> warnings;  // content a reader left out
};

}  // namespace ts::xfa
