/*
 * Builds the PDF dictionary of one form field from its laid-out box and adds it to the document.
 * build_xfa_widgets writes the entries shared by the field kinds, lets a visitor over field.kind
 * add the rest, and then writes what depends on the visitor's outcome: look, flags and name.
 * XfaWidgetState carries data from call to call: the list and count of top-level fields, the radio
 * groups by name, the chosen radio states and the signatures kept by path. Order matters, as
 * helper objects enter the document before the widget that refers to them.
 */
#include "xfa/xfa_widgets.hpp"

#include <algorithm>
#include <vector>

#include "base/overloaded.hpp"
#include "base/utf8.hpp"
#include "base/white_space.hpp"
#include "content/number_text.hpp"
#include "xfa/field_fonts.hpp"
#include "xfa/field_values.hpp"
#include "xfa/page_drawing.hpp"

namespace ts::xfa {

namespace {

constexpr std::int64_t kReadOnlyFlag = 1;
constexpr std::int64_t kMultilineFlag = 4096;
constexpr std::int64_t kPasswordFlag = 8192;
// The sum of two flag bits: 32768 for radio and 16384 for no toggle to off.
constexpr std::int64_t kRadioGroupFlags = 49152;  // radio, no toggle to off
constexpr std::int64_t kPushButtonFlag = 65536;
constexpr std::int64_t kComboFlag = 131072;
constexpr std::int64_t kEditFlag = 262144;
constexpr std::int64_t kMultiSelectFlag = 2097152;
constexpr std::uint64_t kMaxLengthLimit = 100'000;

cos::Object text_object(std::string_view text) {
    return cos::Object(cos::text_string_object(text));
}

// Used for DA, URI and JS, which hold syntax rather than text for people; the latter goes through
// text_object.
cos::Object literal_object(std::string_view bytes) { return cos::Object::string(bytes, false); }

cos::Array reals(std::initializer_list<double> values) {
    cos::Array out;
    for (const double value : values) out.push_back(cos::Object::real(value));
    return out;
}

// PDF colour components lie in 0 to 1, so others are pulled to the nearer end: (-0.5, 2, 0.25)
// gives [0 1 0.25].
cos::Array clamped_colour(const XfaColor& colour) {
    return reals({std::clamp(colour.r, 0.0, 1.0), std::clamp(colour.g, 0.0, 1.0),
                  std::clamp(colour.b, 0.0, 1.0)});
}

// Lines split at LF (a CR before it dropped), empty ones skipped.
std::vector<std::string_view> value_lines(std::string_view text) {
    // The views point into the caller's text, so that text must outlive the result. "a\r\n\r\nb\n"
    // gives "a" and "b".
    std::vector<std::string_view> lines;
    while (true) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A CR is dropped just where an LF follows it; one at the very end of the text, with no LF
        // after it, stays part of the line.
        if (end != std::string_view::npos && !line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (!line.empty()) lines.push_back(line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

// Finds the option positions for /I by comparing save values, not display texts. A single choice
// takes the whole value as one candidate, line breaks included. Candidates without an option are
// passed over, and with no match at all the result is nullopt, so that the caller leaves /I out.
std::optional<cos::Array> choice_indexes(const field_kind::Choice& choice, std::string_view value) {
    const std::vector<std::string_view> candidates =
        choice.multi_select ? value_lines(value) : std::vector<std::string_view>{value};
    std::vector<std::int64_t> indexes;
    for (const std::string_view candidate : candidates) {
        const auto found = std::find_if(
            choice.options.begin(), choice.options.end(),
            [&](const field_kind::ChoiceOption& option) { return option.save_value == candidate; });
        if (found != choice.options.end()) indexes.push_back(found - choice.options.begin());
    }
    // PDF wants /I in ascending order, and a repeated line would repeat its index. "b\na\nb" over
    // options a, b gives 1, 0, 1, then 0, 1, 1 after sorting, then 0, 1.
    std::sort(indexes.begin(), indexes.end());
    indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
    if (indexes.empty()) return std::nullopt;
    cos::Array out;
    for (const std::int64_t index : indexes) out.push_back(cos::Object::integer(index));
    return out;
}

cos::Object choice_options(const field_kind::Choice& choice) {
    cos::Array options;
    for (const field_kind::ChoiceOption& option : choice.options) {
        // In /Opt a plain string serves as both export value and shown text; a pair of export
        // value and shown text is needed just where the two differ.
        if (option.save_value == option.display_text) {
            options.push_back(text_object(option.save_value));
        } else {
            options.push_back(
                cos::Array{text_object(option.save_value), text_object(option.display_text)});
        }
    }
    return options;
}

// Makes the on form before the off form, which fixes their object numbers. on_state must come from
// on_state_name: that never gives "Off", so the two keys under /N stay distinct.
cos::Object on_and_off_appearances(cos::Document& document, const FieldBox& field,
                                   const std::string& on_state) {
    cos::Dictionary states;
    cos::dict_set(states, on_state, add_empty_appearance(document, field.w, field.h));
    cos::dict_set(states, "Off", add_empty_appearance(document, field.w, field.h));
    cos::Dictionary appearance;
    cos::dict_set(appearance, "N", std::move(states));
    return appearance;
}

// F formats the value for display and K runs on keystrokes. Both get the same format string, so
// what may be typed agrees with what is shown.
cos::Object date_actions(const std::string& format) {
    cos::Dictionary actions;
    cos::dict_set(actions, "F", javascript_action("AFDate_FormatEx(\"" + format + "\");"));
    cos::dict_set(actions, "K", javascript_action("AFDate_KeystrokeEx(\"" + format + "\");"));
    return actions;
}

cos::Dictionary named_action(std::string_view name) {
    cos::Dictionary action;
    cos::dict_set(action, "S", cos::Object::name("Named"));
    cos::dict_set(action, "N", cos::Object::name(name));
    return action;
}

// Writes at most one entry to the widget. Reset, print, save and URL become a PDF action under /A,
// while None leaves the widget as it was.
void set_click_action(cos::Dictionary& widget, const ButtonAction& action) {
    std::visit(
        base::Overloaded{
            [&](const button_action::ResetForm&) {
                cos::Dictionary reset;
                cos::dict_set(reset, "S", cos::Object::name("ResetForm"));
                cos::dict_set(widget, "A", std::move(reset));
            },
            [&](const button_action::Print&) { cos::dict_set(widget, "A", named_action("Print")); },
            [&](const button_action::SaveAs&) {
                cos::dict_set(widget, "A", named_action("SaveAs"));
            },
            [&](const button_action::OpenUrl& open) {
                cos::Dictionary uri;
                cos::dict_set(uri, "S", cos::Object::name("URI"));
                cos::dict_set(uri, "URI", literal_object(open.url));
                cos::dict_set(widget, "A", std::move(uri));
            },
            [&](const button_action::Script&) {
                // The script itself is not written to the PDF; this marker just records that the
                // button has one, and no /A is set.
                cos::dict_set(widget, "TSXfaClick", cos::Object::boolean(true));
            },
            [](const button_action::None&) {},
        },
        action);
}

void set_text_entries(cos::Dictionary& widget, const FieldBox& field) {
    cos::dict_set(widget, "FT", cos::Object::name("Tx"));
    if (field.max_chars) {
        // The limit is applied before the cast, so the value surely fits a signed 64-bit integer.
        // A field asking for 250000 characters gets 100000.
        cos::dict_set(widget, "MaxLen",
                      cos::Object::integer(
                          static_cast<std::int64_t>(std::min(*field.max_chars, kMaxLengthLimit))));
    }
    // Only 1 (centred) and 2 (right) are written; left is the PDF default when /Q is absent, and
    // other alignments fall back to it too.
    if (field.h_align == 1 || field.h_align == 2)
        cos::dict_set(widget, "Q", cos::Object::integer(field.h_align));
    if (field.value) cos::dict_set(widget, "V", text_object(*field.value));
    if (field.default_value) cos::dict_set(widget, "DV", text_object(*field.default_value));
}

// Cuts the last step off a button's path to get that of its group: "form1[0].Size[0].small[0]"
// gives "form1[0].Size[0]". A path without a dot is returned whole.
std::string radio_group_som(std::string_view som) {
    const std::size_t last = som.rfind('.');
    return std::string(last == std::string_view::npos ? som : som.substr(0, last));
}

// The group's parent, made when its first button is met.
RadioGroupEntry& radio_group(XfaWidgetState& state, const FieldBox& field,
                             const field_kind::Radio& radio) {
    // Later buttons of the group stop here, so the parent's DA and TSSom come from the first
    // button alone.
    if (auto found = state.radio_groups.find(radio.group_name); found != state.radio_groups.end())
        return found->second;
    cos::Dictionary parent;
    cos::dict_set(parent, "FT", cos::Object::name("Btn"));
    cos::dict_set(parent, "Ff", cos::Object::integer(kRadioGroupFlags));
    cos::dict_set(parent, "T", text_object(radio.group_name));
    // The parent starts with nothing chosen and no kids. The chosen state and the widgets are
    // gathered in the state object instead, in chosen_states and in the entry's widgets.
    cos::dict_set(parent, "V", cos::Object::name("Off"));
    cos::dict_set(parent, "DA", literal_object(default_appearance_string(field)));
    cos::dict_set(parent, "Kids", cos::Array{});
    cos::dict_set(parent, "TSSom", text_object(radio_group_som(field.som_path)));
    const cos::Reference reference{cos::add_object(state.document, std::move(parent)), 0};
    // The group is counted as one field here, once; its buttons are not added to the list later.
    state.fields.push_back(reference);
    ++state.field_count;
    return state.radio_groups.emplace(radio.group_name, RadioGroupEntry{reference, {}})
        .first->second;
}

}  // namespace

// The box starts at the origin because a form XObject has its own coordinates; the annotation's
// Rect places it on the page.
cos::Reference add_empty_appearance(cos::Document& document, double width, double height) {
    cos::Dictionary dict;
    cos::dict_set(dict, "Type", cos::Object::name("XObject"));
    cos::dict_set(dict, "Subtype", cos::Object::name("Form"));
    cos::dict_set(dict, "BBox", reals({0, 0, width, height}));
    return {cos::add_object(document, cos::Object(cos::new_stream(std::move(dict), {}))), 0};
}

// Turns a free-text value into a usable PDF name. White space is trimmed at both ends; inside,
// white space, control characters, PDF delimiters and "#", the escape sign of PDF names, become
// "_". "a b/c#d" gives "a_b_c_d".
std::string on_state_name(std::string_view on_value) {
    static constexpr std::string_view kDelimiters = "()<>[]{}/%#";
    const std::string_view trimmed = base::trim_white_space(on_value);
    std::string name;
    std::size_t pos = 0;
    while (pos < trimmed.size()) {
        const std::size_t start = pos;
        const char32_t c = base::next_code_point(trimmed, pos);
        const bool control = c <= 0x1F || (c >= 0x7F && c <= 0x9F);
        if (control || base::is_white_space(c) ||
            (c < 0x80 && kDelimiters.find(static_cast<char>(c)) != std::string_view::npos)) {
            name += '_';
        } else {
            // next_code_point has moved pos past the character, so this copies all bytes of a
            // multi-byte one.
            name.append(trimmed.substr(start, pos - start));
        }
    }
    // "Off" is reserved in PDF for the unselected state, so a value with that name, or with
    // nothing left after trimming, needs another one.
    if (name.empty() || name == "Off") return "Yes";
    return name;
}

// Size and colour come from the field in either case. Bold italic Courier at 8.25 in (1, 0, 0.5)
// gives "/CoBO 8.25 Tf 1 0 0.5 rg".
std::string default_appearance_string(const FieldBox& field,
                                      std::optional<std::string_view> font_resource) {
    const std::string_view font = font_resource.value_or(
        standard_font_resource(field.family, field.bold, field.italic).resource_name);
    return "/" + std::string(font) + " " + content::format_content_number(field.size) + " Tf " +
           format_rgb_operands(field.colour.r, field.colour.g, field.colour.b) + " rg";
}

cos::Object field_value_object(bool multiple, std::string_view text) {
    if (!multiple) return text_object(text);
    const std::vector<std::string_view> lines = value_lines(text);
    // "c\n" gives the string "c", "a\nb" an array of two. No lines at all give an empty array, not
    // an empty string.
    if (lines.size() == 1) return text_object(lines.front());
    cos::Array values;
    for (const std::string_view line : lines) values.push_back(text_object(line));
    return values;
}

cos::Dictionary javascript_action(std::string_view script) {
    cos::Dictionary action;
    cos::dict_set(action, "S", cos::Object::name("JavaScript"));
    cos::dict_set(action, "JS", literal_object(script));
    return action;
}

// Must run on the same state for all fields of a document, or the buttons of one radio group would
// get separate parents. The returned reference names the widget, also for a radio button, whose
// parent is the field entered in state.fields.
cos::Reference build_xfa_widgets(XfaWidgetState& state, const FieldBox& field, double page_height,
                                 std::uint32_t page) {
    cos::Dictionary widget;
    cos::dict_set(widget, "Type", cos::Object::name("Annot"));
    cos::dict_set(widget, "Subtype", cos::Object::name("Widget"));
    cos::dict_set(widget, "F", cos::Object::integer(4));
    cos::dict_set(widget, "P", cos::Reference{page, 0});
    // The layout measures y down from the top of the page, PDF up from the bottom. With y 36,
    // height 20 and a page of 792, the box runs from 736 to 756.
    cos::dict_set(widget, "Rect",
                  reals({field.x, page_height - (field.y + field.h), field.x + field.w,
                         page_height - field.y}));
    cos::dict_set(
        widget, "DA",
        literal_object(default_appearance_string(field, field_font_resource(state, field))));
    if (field.tool_tip) cos::dict_set(widget, "TU", text_object(*field.tool_tip));
    cos::dict_set(widget, "TSSom", text_object(field.som_path));

    const WidgetAppearance& look = field.appearance;
    const bool bordered = look.border_style != 0;
    cos::Dictionary characteristics;
    // A border colour needs both has_border and a border style other than 0; the background
    // depends on its own flag alone.
    if (look.has_border && bordered)
        cos::dict_set(characteristics, "BC", clamped_colour(look.border_colour));
    if (look.has_background)
        cos::dict_set(characteristics, "BG", clamped_colour(look.background_colour));
    cos::Dictionary border;
    // Width 0 is written out because a missing W means 1 in PDF. With a style set, 0.01 becomes
    // 0.1 and 30 becomes 12.
    cos::dict_set(border, "W",
                  cos::Object::real(bordered ? std::clamp(look.border_width, 0.1, 12.0) : 0.0));
    cos::dict_set(border, "S", cos::Object::name(look.border_style == 2 ? "U" : "S"));
    cos::dict_set(widget, "BS", std::move(border));

    std::int64_t flags = field.read_only ? kReadOnlyFlag : 0;
    // Worked out for any kind, but added just by the text, password and date cases; the same bit
    // has no such meaning for buttons or choices.
    const std::int64_t multiline = field.multi_line ? kMultilineFlag : 0;
    // Set by the radio case alone. Further down it decides whether the widget gets a name of its
    // own and where its reference is recorded.
    std::optional<RadioGroupEntry*> group;
    std::visit(
        base::Overloaded{
            [&](const field_kind::Text&) {
                set_text_entries(widget, field);
                flags |= multiline;
            },
            [&](const field_kind::Password&) {
                set_text_entries(widget, field);
                flags |= multiline | kPasswordFlag;
            },
            [&](const field_kind::Date& date) {
                set_text_entries(widget, field);
                cos::dict_set(widget, "AA", date_actions(date.date_format));
                flags |= multiline;
            },
            [&](const field_kind::Choice& choice) {
                cos::dict_set(widget, "FT", cos::Object::name("Ch"));
                cos::dict_set(widget, "Opt", choice_options(choice));
                if (field.h_align == 1 || field.h_align == 2)
                    cos::dict_set(widget, "Q", cos::Object::integer(field.h_align));
                if (field.value) {
                    cos::dict_set(widget, "V",
                                  field_value_object(choice.multi_select, *field.value));
                    if (std::optional<cos::Array> indexes = choice_indexes(choice, *field.value))
                        cos::dict_set(widget, "I", std::move(*indexes));
                }
                if (field.default_value) {
                    cos::dict_set(widget, "DV",
                                  field_value_object(choice.multi_select, *field.default_value));
                }
                // The edit flag is valid only along with the combo flag, so text_entry has no
                // effect on a list box. An editable drop-down gets 131072 + 262144 = 393216.
                if (!choice.list_box) flags |= kComboFlag | (choice.text_entry ? kEditFlag : 0);
                if (choice.multi_select) flags |= kMultiSelectFlag;
            },
            [&](const field_kind::Signature&) {
                cos::dict_set(widget, "FT", cos::Object::name("Sig"));
                const auto kept = state.kept_signatures.find(field.som_path);
                // This leaves just the visitor: an unsigned field is still finished below, with no
                // V and the flags it had.
                if (kept == state.kept_signatures.end()) return;
                cos::dict_set(widget, "V", cos::clone_object(kept->second.value));
                // Assigned, not added: a field with a kept signature is read-only whatever the
                // layout says. The clones leave the record in the state as it is.
                flags = kReadOnlyFlag;
                if (kept->second.appearance)
                    cos::dict_set(widget, "AP", cos::clone_object(*kept->second.appearance));
            },
            [&](const field_kind::Image&) {
                cos::dict_set(widget, "FT", cos::Object::name("Btn"));
                cos::dict_set(widget, "TSXfaImage", cos::Object::boolean(true));
                flags |= kPushButtonFlag;
            },
            [&](const field_kind::CheckBox& box) {
                cos::dict_set(widget, "FT", cos::Object::name("Btn"));
                const std::string on = on_state_name(box.on_value);
                // Having a value at all means checked; its text is not compared here. V and AS
                // must name the same state, or the shown mark would differ from the stored value.
                const std::string state_name = field.value ? on : "Off";
                cos::dict_set(widget, "V", cos::Object::name(state_name));
                cos::dict_set(widget, "AS", cos::Object::name(state_name));
                // A default that is not the on value leaves DV out instead of writing Off.
                if (field.default_value && checkbox_value_is_on(*field.default_value, on))
                    cos::dict_set(widget, "DV", cos::Object::name(on));
                cos::dict_set(widget, "AP", on_and_off_appearances(state.document, field, on));
                cos::Array items;
                for (const std::string& item : field.states) items.push_back(text_object(item));
                cos::dict_set(widget, "TSItems", std::move(items));
            },
            [&](const field_kind::Radio& radio) {
                // The parent has to exist before this widget, which refers to it. The pointer kept
                // in group is used after the visit, and no other group is inserted in between.
                RadioGroupEntry& entry = radio_group(state, field, radio);
                group = &entry;
                cos::dict_set(widget, "Parent", entry.parent);
                cos::dict_set(widget, "TSOn", text_object(radio.export_value));
                const std::string on = on_state_name(radio.export_value);
                cos::dict_set(widget, "AS", cos::Object::name(field.value ? on : "Off"));
                // When several buttons of a group have a value, the last one built wins.
                if (field.value) state.chosen_states.insert_or_assign(radio.group_name, on);
                cos::dict_set(widget, "AP", on_and_off_appearances(state.document, field, on));
                // Set above before the kind was known; the button takes its DA from the parent.
                cos::dict_remove(widget, "DA");
            },
            [&](const field_kind::Button& button) {
                cos::dict_set(widget, "FT", cos::Object::name("Btn"));
                cos::dict_set(characteristics, "CA", text_object(button.label));
                flags |= kPushButtonFlag;
                set_click_action(widget, field.action);
            },
        },
        field.kind);

    // Written this late because the button case adds its label to the same dictionary.
    if (!characteristics.empty()) cos::dict_set(widget, "MK", std::move(characteristics));
    if (flags != 0) cos::dict_set(widget, "Ff", cos::Object::integer(flags));
    // A kid without T is a mere widget of its parent; with one it would count as a field of its
    // own.
    if (!group) cos::dict_set(widget, "T", text_object(field.name));

    const cos::Reference reference{cos::add_object(state.document, std::move(widget)), 0};
    if (group) {
        (*group)->widgets.push_back(reference);
    } else {
        state.fields.push_back(reference);
        ++state.field_count;
    }
    return reference;
}

}  // namespace ts::xfa
