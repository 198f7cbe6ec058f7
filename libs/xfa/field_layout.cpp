/*
 * Turns one XFA field and the box it was given into page items. The border and caption come first,
 * and what the caption leaves over becomes either a widget, placed as a FieldBox, or plain text
 * for barcodes, non-interactive fields and text longer than a page. A widget's value comes from
 * the data if there is any and from the template otherwise. kind_of settles the widget's kind and
 * may rewrite both value and rectangle, so the FieldBox takes them after that call. Unreadable
 * pictures and unknown kinds add a warning to the state, while a failed placing step ends the
 * layout and is returned.
 */
#include "xfa/field_layout.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "base/base64.hpp"
#include "base/white_space.hpp"
#include "xfa/content_measure.hpp"
#include "xfa/date_picture.hpp"
#include "xfa/field_values.hpp"
#include "xfa/form_pictures.hpp"
#include "xfa/node_placing.hpp"
#include "xfa/pagination.hpp"
#include "xfa/sibling_indices.hpp"

namespace ts::xfa {

namespace {

// Base64 characters at or above this count decode to more than 32 MB.
constexpr std::size_t kDataPictureCharLimit = 44'739'245;

// Caps a caption's extent at the room there is. std::min would hand back a NaN in its first
// argument, because comparisons with NaN are false, so such an extent is tested first and takes
// the whole room.
double min_or_other(double r, double other) { return std::isnan(r) ? other : std::min(r, other); }

// Margins wider than the box give an empty box, not a negative size: 40 wide with margins of 30
// and 20 becomes 0 wide. The top left corner still moves by the full left and top margins.
LayoutRect inset_box(LayoutRect box, const XfaInsets& m) {
    return {box.x + m.left, box.y + m.top, std::max(box.w - m.left - m.right, 0.0),
            std::max(box.h - m.top - m.bottom, 0.0)};
}

std::string trimmed_copy(std::string_view text) {
    return std::string(base::trim_white_space(text));
}

// Blankness is tested on a trimmed copy, but the item is returned as the template spells it. A
// missing or blank item gives "1", so the on value is never empty. The kind, the shown value and
// the state list of a check box all take it from here and therefore agree.
std::string on_value_of(const XfaField& field) {
    if (!field.display_items.empty() && !trimmed_copy(field.display_items.front()).empty()) {
        return field.display_items.front();
    }
    return "1";
}

// The data's picture for an image field, or none with its warning added.
std::optional<std::vector<std::uint8_t>> data_picture(LayoutState& state, const XfaField& field,
                                                      const std::string& container_path,
                                                      std::uint64_t occurrence) {
    // An unnamed field is looked up as "field", the name lay_out_field also uses for its path and
    // its value.
    const auto text =
        state.child_data_text(container_path, field.props.name.value_or("field"), occurrence);
    // Every empty result from this function lets the caller fall back to the template's image.
    // Missing or empty text does so without a warning.
    if (!text || text->empty()) return std::nullopt;
    const std::string label = field.props.name.value_or("an image field");
    std::string packed;
    packed.reserve(text->size());
    // Base64 text is often wrapped over several lines, so white space is dropped before the length
    // is compared and the text decoded.
    for (const char c : *text) {
        if (c != ' ' && c != '\t' && c != '\n' && c != '\f' && c != '\r') packed += c;
    }
    // Stands before the decoding, so that no buffer is made for a picture that will be refused.
    // Four characters carry three bytes, which puts the limit at about 33.55 million bytes.
    if (packed.size() >= kDataPictureCharLimit) {
        add_layout_warning(state,
                           fmt::format("{}: the picture in the data is larger than 32 MB and is "
                                       "left out",
                                       label));
        return std::nullopt;
    }
    auto bytes = base::base64_decode(packed);
    if (!bytes) {
        add_layout_warning(
            state,
            fmt::format("{}: the data holds no readable picture (not base64) and is left out",
                        label));
        return std::nullopt;
    }
    // The bytes decide, as no content type comes with the data; lay_out_field passes an empty type
    // on for such a picture.
    if (!is_jpeg_picture(*bytes) && !is_png_picture(*bytes) && !is_gif_picture(*bytes)) {
        add_layout_warning(
            state,
            fmt::format("{}: the picture in the data is not a JPEG, PNG or GIF and is left out",
                        label));
        return std::nullopt;
    }
    return bytes;
}

// The value text of a field that shows its value without a widget.
std::string shown_value_text(LayoutState& state, const XfaField& field,
                             const std::string& container_path, std::uint64_t occurrence) {
    // White space counts as text here: data of just spaces is returned in place of the template's
    // value. The widget path in lay_out_field trims first and falls back to the template.
    if (state.data != nullptr) {
        auto text =
            state.child_data_text(container_path, field.props.name.value_or("field"), occurrence);
        if (text && !text->empty()) return *text;
    }
    return value_text(field.value).value_or("");
}

// The field must have a caption; lay_out_field calls this after measure_caption has reported a
// placement. An invisible caption draws nothing and counts as success, though its room has already
// been taken from the widget.
LayoutResult draw_caption(LayoutState& state, const XfaField& field, LayoutRect box,
                          const StyleContext& style) {
    const XfaCaption& caption = *field.caption;
    if (caption.presence != XfaPresence::Visible) return {};
    const StyleContext font = apply_font_and_para(style, caption.font, caption.para);
    return place_draw_text(state, caption.value, box, font, paragraph_format(font));
}

// Besides choosing the kind this adjusts two arguments in place: widget shrinks to a square for
// check buttons, and shown becomes the value as the widget stores it. lay_out_field passes one
// variable as both value and shown, so value must not be read once shown has been assigned.
FieldKind kind_of(const XfaField& field, const std::optional<std::string>& value, bool from_data,
                  const std::optional<GroupContext>& group, LayoutRect& widget,
                  std::optional<std::string>& shown, const StyleContext& style) {
    switch (field.ui_kind) {
        case XfaUiKind::PasswordEdit:
            return field_kind::Password{};
        case XfaUiKind::ChoiceList: {
            field_kind::Choice choice;
            // Save and display items are paired by position, and the save list may be shorter.
            // Display items First and Second with the single save item 1 give the options (1,
            // First) and (Second, Second).
            for (std::size_t i = 0; i < field.display_items.size(); ++i) {
                const std::string& display = field.display_items[i];
                choice.options.push_back(
                    {i < field.save_items.size() ? field.save_items[i] : display, display});
            }
            choice.list_box = field.open_list;
            choice.multi_select = field.multi_select;
            choice.text_entry = field.text_entry;
            if (shown) shown = choice_values_to_save(field, *shown);
            return choice;
        }
        case XfaUiKind::DateTimeEdit: {
            field_kind::Date date{date_format_of_picture(field.ui_picture)};
            if (shown) shown = format_date_value(*shown, from_data, date.date_format);
            return date;
        }
        case XfaUiKind::CheckButton: {
            double side = field.check_size.value_or(10.0);
            // The square may not exceed the box, where a side under 1 counts as 1. A size of 30 in
            // a box 40 by 20 gives 20. A negative size ends as 0 on the next line, and
            // lay_out_field then places no widget.
            side = std::min({side, std::max(widget.w, 1.0), std::max(widget.h, 1.0)});
            side = std::max(side, 0.0);
            const double x = widget.x + field.ui_margin.left;
            double y = widget.y + field.ui_margin.top;
            // With neither alignment the square sits below the top margin. Centring ignores the
            // margins: a square of 10 in a box 20 high starts 5 below the box's top. Bottom
            // alignment keeps the bottom margin free.
            if (style.v_align == 1) y = widget.y + (widget.h - side) / 2;
            if (style.v_align == 2) y = widget.y + widget.h - side - field.ui_margin.bottom;
            widget = {x, y, side, side};
            const std::string on = on_value_of(field);
            if (group) {
                // In a group the selection alone decides and the field's own value is not looked
                // at. No value means off, here and for the check box below.
                shown = group->selected ? std::optional(on) : std::nullopt;
                return field_kind::Radio{group->group_name, group->export_value, field.round_shape};
            }
            shown = value && checkbox_value_is_on(*value, on) ? std::optional(on) : std::nullopt;
            return field_kind::CheckBox{on, field.round_shape};
        }
        case XfaUiKind::Button: {
            // A button keeps no value, even if the data or the template has one. Its caption text
            // becomes the label, which is empty without such a text.
            shown = std::nullopt;
            std::string label;
            if (field.caption) label = value_text(field.caption->value).value_or("");
            return field_kind::Button{std::move(label)};
        }
        case XfaUiKind::Signature:
            return field_kind::Signature{};
        case XfaUiKind::ImageEdit:
            return field_kind::Image{};
        default:
            return field_kind::Text{};
    }
}

}  // namespace

// Reduces four separately styled edges to the one colour, width and style a widget has. Without a
// border, check_defaults gives a black frame on white, and other widgets get the default
// appearance. A border that is not visible contributes neither edges nor fill.
WidgetAppearance widget_border(const std::optional<XfaBorder>& border, bool check_defaults) {
    WidgetAppearance out;
    if (!border) {
        if (check_defaults) {
            out.has_border = true;
            out.border_colour = {0, 0, 0};
            out.has_background = true;
            out.background_colour = {1, 1, 1};
            out.border_width = 0.5;
            out.border_style = 1;
        }
        return out;
    }
    const bool visible = border->presence == XfaPresence::Visible;
    bool drawn[4] = {};
    for (int i = 0; i < 4; ++i) {
        const XfaEdge& edge = border->edges[i];
        drawn[i] = visible && edge.thickness > 0 && edge.presence == XfaPresence::Visible;
    }
    const bool any = drawn[0] || drawn[1] || drawn[2] || drawn[3];
    // Style 2 is kept for edge 2 drawn alone. Edges 2 and 3 together give 1, as does any set with
    // edge 0 or 1 in it, and no edge at all gives 0.
    if (!drawn[0] && !drawn[1]) {
        out.border_style = !any ? 0 : drawn[3] ? 1 : 2;
    } else {
        out.border_style = 1;
    }
    out.has_border = any;
    out.border_width = 0.5;
    // The first drawn edge speaks for all: edges 2 and 3 with thicknesses 3 and 4 give a width of
    // 3. With no edge drawn the 0.5 set above stays.
    for (int i = 0; i < 4; ++i) {
        if (!drawn[i]) continue;
        out.border_colour = border->edges[i].color;
        out.border_width = border->edges[i].thickness;
        break;
    }
    out.border_width = std::clamp(out.border_width, 0.1, 12.0);
    // The fill does not depend on the edges, so a visible border with all its edges hidden still
    // gives a background.
    if (visible && border->fill) {
        out.has_background = true;
        out.background_colour = *border->fill;
    }
    return out;
}

// The picture may be bare or wrapped, as in date{DD/MM/YYYY}. It is translated whole or replaced
// by yyyy-mm-dd, never in part: date{EEE, D MMM} becomes "ddd, d mmm", while date{HH:MM} falls
// back because H is not among the accepted characters.
std::string date_format_of_picture(const std::optional<std::string>& picture) {
    if (!picture) return "yyyy-mm-dd";
    std::string_view text = *picture;
    const std::size_t open = text.find('{');
    if (open != std::string_view::npos) {
        const std::size_t close = text.find('}', open + 1);
        // Without a closing brace the text keeps its opening one, which the character check below
        // then refuses.
        if (close != std::string_view::npos) text = text.substr(open + 1, close - open - 1);
    }
    std::string format = trimmed_copy(text);
    if (format.empty()) return "yyyy-mm-dd";
    for (char& c : format) {
        if (std::string_view("YMDEJ ,-./:").find(c) == std::string_view::npos) {
            return "yyyy-mm-dd";
        }
        // Has to precede the lower-casing, which would otherwise turn E into e.
        if (c == 'E') c = 'd';
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
    }
    return format;
}

std::string format_date_value(const std::string& value, bool from_data,
                              const std::string& date_format) {
    // With dd/mm/yyyy, 2024-03-05 from the data becomes 05/03/2024, while a template default stays
    // as it is written.
    return from_data ? format_date_by_picture(value, date_format) : value;
}

// Recognises an action by known pieces of text in the first click script, without parsing it. The
// order of the tests matters: a script of several statements is kept as a Script before any piece
// is looked for, so a reset followed by other work is not cut down to the reset. What matches
// nothing is kept as a Script too, with its source untrimmed.
ButtonAction button_action_of(const XfaField& field) {
    const auto click = std::ranges::find_if(
        field.events, [](const XfaScript& script) { return script.label == "click"; });
    if (click == field.events.end()) return button_action::None{};
    std::string_view body = base::trim_white_space(click->source);
    if (body.empty()) return button_action::None{};
    while (body.ends_with(';')) body.remove_suffix(1);
    const auto has = [&](std::string_view part) {
        return body.find(part) != std::string_view::npos;
    };
    // The trailing semicolons are gone by now, so "app.launchURL('x');;" passes on to the tests
    // below, while "a = 1; b = 2" stays a script.
    if (has(";") || has("\n")) return button_action::Script{click->source};
    if (has("resetData")) return button_action::ResetForm{};
    if (has("host.print") || has("execMenuItem(\"Print\")")) return button_action::Print{};
    if (has("SaveAs") || has("execMenuItem(\"Save\")")) return button_action::SaveAs{};
    if (const auto call = find_launch_call(body)) {
        const std::string_view after = body.substr(*call + 10);
        // The address runs to the next quote of the same sort as the opening one, so an apostrophe
        // inside double quotes belongs to it. If either quote is missing, the button does nothing.
        const QuoteOffset open = offset_of_first_quote(after);
        if (!open.found) return button_action::None{};
        const std::string_view rest = after.substr(open.offset + 1);
        const std::size_t close = rest.find(after[open.offset]);
        if (close == std::string_view::npos) return button_action::None{};
        return button_action::OpenUrl{std::string(rest.substr(0, close))};
    }
    return button_action::Script{click->source};
}

// An empty result means success, even when nothing was placed. The same occurrence goes into the
// field's path and into its data lookups.
LayoutResult lay_out_field(LayoutState& state, const XfaField& field, LayoutRect box,
                           const StyleContext& style, const std::optional<GroupContext>& group,
                           std::uint64_t occurrence) {
    // A button's border goes into its widget's appearance further down, so drawing it here as well
    // would show it twice.
    if (field.props.border && field.ui_kind != XfaUiKind::Button) {
        if (auto drawn = draw_box(state, field.props.border, box); !drawn) return drawn;
    }
    const StyleContext own = resolve_style(field.props, style);
    const LayoutRect inner = inset_box(box, field.props.margin);
    const std::string som_path =
        extend_som_path(style.som_path, field.props.name.value_or("field"), occurrence);

    LayoutRect widget = inner;
    const CaptionMeasure caption = measure_caption(state, field, inner.w, own);
    if (caption.placement != CaptionPlacement::None) {
        // A negative extent counts as 0. One that is not a number gives the caption the whole box
        // and leaves the rest NaN or 0 in size, so a text field then fails the size test at the
        // end and gets no widget.
        const double r =
            std::isnan(caption.extent) ? caption.extent : std::max(caption.extent, 0.0);
        const double w = inner.w, h = inner.h;
        LayoutRect caption_box = inner;
        switch (caption.placement) {
            case CaptionPlacement::Left:
                caption_box.w = min_or_other(r, w);
                widget = {inner.x + r, inner.y, w - r, h};
                break;
            case CaptionPlacement::Right:
                // In a box 200 wide at x 36, an extent of 50 puts the caption at 186 and leaves
                // the widget 150 from x 36.
                caption_box = {inner.x + w - min_or_other(r, w), inner.y, min_or_other(r, w), h};
                widget = {inner.x, inner.y, w - r, h};
                break;
            case CaptionPlacement::Top:
                caption_box.h = min_or_other(r, h);
                widget = {inner.x, inner.y + r, w, std::max(0.0, h - r)};
                break;
            case CaptionPlacement::Bottom:
                caption_box = {inner.x, inner.y + h - min_or_other(r, h), w, min_or_other(r, h)};
                widget = {inner.x, inner.y, w, std::max(0.0, h - r)};
                break;
            case CaptionPlacement::None:
                break;
        }
        if (auto drawn = draw_caption(state, field, caption_box, own); !drawn) return drawn;
    }
    // This box is for content drawn on the page. The widget takes the box without these margins,
    // and kind_of uses them to position check buttons.
    const LayoutRect ui = inset_box(widget, field.ui_margin);

    if (field.ui_kind == XfaUiKind::ImageEdit) {
        const auto from_data = state.data != nullptr
                                   ? data_picture(state, field, style.som_path, occurrence)
                                   : std::nullopt;
        LayoutResult placed;
        if (from_data) {
            placed = place_picture(state, *from_data, nullptr, "", ui);
        } else if (const auto* image = std::get_if<XfaImage>(&field.value)) {
            placed = place_picture(state, image->data, &image->data, image->content_type, ui);
        }
        if (!placed) return placed;
    }

    if (field.ui_kind == XfaUiKind::Barcode) {
        add_layout_warning(state, "barcode fields show their value as text, not as bars");
        const std::string text = shown_value_text(state, field, style.som_path, occurrence);
        if (trimmed_copy(text).empty()) return {};
        ParagraphFormat format = paragraph_format(own);
        format.h_align = 1;
        return place_draw_text(state, XfaValue{text}, ui, own, format);
    }
    if (field.ui_kind == XfaUiKind::Other) {
        add_layout_warning(state, "a field of an unknown kind is left blank");
        return {};
    }
    // Draws the template's value even where the data has one for this field. Buttons stay widgets
    // whatever their access.
    if (field.access == XfaAccess::NonInteractive && field.ui_kind != XfaUiKind::Button) {
        return place_draw_text(state, field.value, ui, own, paragraph_format(own));
    }
    // Text in a box taller than the page area is drawn as lines instead of becoming a widget. The
    // 0.01 keeps rounding from tipping a box that just fits, and 792 serves as the height while
    // there is no page. Without text the field still becomes a widget.
    if (field.multi_line && field.ui_kind == XfaUiKind::TextEdit && !field.props.h) {
        const double area_height = state.has_page() ? state.content.h : 792;
        if (box.h > area_height + 0.01) {
            const std::string text = shown_value_text(state, field, style.som_path, occurrence);
            if (!text.empty()) {
                add_layout_warning(
                    state, fmt::format("{}: its text is longer than a page; it is shown across "
                                       "pages and can't be edited here",
                                       field.props.name.value_or("a text field")));
                ParagraphFormat format;
                format.h_align = own.h_align;
                const TextBlockLayout layout = lay_out_text_block(
                    paragraphs_from_plain_text(text),
                    TextBox{ui.x + 2, ui.y + 2, std::max(ui.w - 4, 0.0), std::max(ui.h - 4, 0.0)},
                    format, text_block_style(state, own), embedded_text_resolver(state));
                return place_text_lines(state, layout.runs);
            }
        }
    }

    FieldBox out;
    // Asked for after the early returns, so fields drawn as text take no name from the state.
    out.name = unique_field_name(state, field.props.name.value_or("field"));
    out.som_path = som_path;
    std::optional<std::string> data_value;
    if (state.data != nullptr) {
        if (auto text = state.child_data_text(style.som_path, field.props.name.value_or("field"),
                                              occurrence)) {
            std::string t = trimmed_copy(*text);
            // Blank data counts as none: the default is shown, and a date is then not reformatted
            // as a data value.
            if (!t.empty()) data_value = std::move(t);
        }
    }
    std::optional<std::string> default_value;
    if (auto text = value_text(field.value)) {
        std::string saved = choice_values_to_save(field, trimmed_copy(*text));
        if (!saved.empty()) default_value = std::move(saved);
    }
    std::optional<std::string> value = data_value ? data_value : default_value;
    // Taken before kind_of runs, so its changes to value do not reach the default.
    out.default_value = default_value;
    out.read_only = field.access == XfaAccess::ReadOnly || field.access == XfaAccess::Protected;
    out.tool_tip = field.tooltip;
    if (group && group->tool_tip) out.tool_tip = group->tool_tip;

    const bool captioned_button = field.ui_kind == XfaUiKind::Button && field.caption;
    const StyleContext font =
        captioned_button ? apply_font_and_para(own, field.caption->font, field.caption->para) : own;
    const TextBlockStyle block = text_block_style(state, font);
    out.colour = block.colour;
    out.family = block.family;
    out.typeface = block.typeface;
    out.bold = block.bold;
    out.italic = block.italic;
    out.underline = block.underline;
    out.size = block.size;
    out.h_align = font.h_align;
    out.max_chars = field.max_chars;
    out.multi_line = field.multi_line;

    LayoutRect widget_box = widget;
    // Has to run before value and widget_box are copied into the FieldBox, as it may change both.
    out.kind = kind_of(field, value, data_value.has_value(), group, widget_box, value, own);
    out.value = value;
    switch (field.ui_kind) {
        case XfaUiKind::CheckButton:
            out.appearance = widget_border(field.ui_border, true);
            if (group) {
                out.states = {group->export_value};
            } else {
                out.states = {on_value_of(field),
                              field.display_items.size() > 1 ? field.display_items[1] : ""};
            }
            break;
        case XfaUiKind::Button:
            out.appearance = widget_border(field.props.border, false);
            out.action = button_action_of(field);
            break;
        case XfaUiKind::ImageEdit:
            break;
        default:
            out.appearance = widget_border(field.ui_border, false);
    }
    out.x = widget_box.x;
    out.y = widget_box.y;
    out.w = widget_box.w;
    out.h = widget_box.h;
    // A widget smaller than 1 either way is dropped without a warning, for instance when a top
    // caption of 40 in a field 20 high leaves a height of 0. Such a field is not counted.
    if (out.w >= 1.0 && out.h >= 1.0) {
        ++state.fields_made;
        return place_item(state, page_item::Field{std::make_unique<FieldBox>(std::move(out))});
    }
    return {};
}

}  // namespace ts::xfa
