/*
 * Adds one form field to an open PDF document. create_field checks the page, rectangle, name and
 * export value while nothing has been written, then gives the page an object if it has none, makes
 * sure there is an AcroForm and stores the widget. Every kind but a radio button becomes one
 * dictionary that is field and widget at once; a radio button is a bare widget under a group
 * field, new or existing. Either way the result is reachable from both the AcroForm's field tree
 * and the page's /Annots before its appearance is regenerated.
 */
#include "forms/field_creation.hpp"

#include <fmt/format.h>

#include <cmath>
#include <utility>

#include "base/overloaded.hpp"
#include "base/white_space.hpp"
#include "cos/page_tree.hpp"
#include "forms/acroform_setup.hpp"
#include "forms/check_appearance.hpp"
#include "forms/dictionary_change.hpp"
#include "forms/field_regeneration.hpp"
#include "forms/field_tree.hpp"
#include "forms/field_writers.hpp"
#include "forms/read_helpers.hpp"
#include "forms/reference_lists.hpp"

namespace ts::forms {

namespace {

using NewKind = NewFieldKind;

// Bits of the field flags /Ff, which the PDF standard counts from 1: 4096 is bit 13 and 65536 is
// bit 17. The meaning of a bit depends on the field type, so each is used only beside its matching
// /FT.
constexpr std::int64_t kMultiline = 4096;
constexpr std::int64_t kPushbutton = 65536;
constexpr std::int64_t kCombo = 131072;
constexpr std::int64_t kEdit = 262144;
constexpr std::int64_t kMultiSelect = 2097152;
// 32768 + 16384. The second bit keeps a click on the selected button from clearing the whole
// group.
constexpr std::int64_t kRadioGroup = 49152;  // Radio + NoToggleToOff

// There is one arm per kind and no catch-all, so a kind added to the variant does not compile here
// until it has a base name. A radio button is named after its group, hence "Group".
std::string_view name_base(const NewKind& kind) {
    return std::visit(base::Overloaded{
                          [](const NewKind::Text&) { return "Text"; },
                          [](const NewKind::Date&) { return "Date"; },
                          [](const NewKind::CheckBox&) { return "Check Box"; },
                          [](const NewKind::Radio&) { return "Group"; },
                          [](const NewKind::Dropdown&) { return "Dropdown"; },
                          [](const NewKind::ListBox&) { return "List Box"; },
                          [](const NewKind::Button&) { return "Button"; },
                          [](const NewKind::Image&) { return "Image"; },
                          [](const NewKind::Signature&) { return "Signature"; },
                      },
                      kind.value);
}

void set(cos::Dictionary& dict, std::string_view key, cos::Object value) {
    cos::dict_set(dict, key, std::move(value));
}
void set_name(cos::Dictionary& dict, std::string_view key, std::string_view value) {
    set(dict, key, cos::Object::name(value));
}
void set_int(cos::Dictionary& dict, std::string_view key, std::int64_t value) {
    set(dict, key, cos::Object::integer(value));
}

// Options keep their order and their duplicates. Each is stored as a single string, so the shown
// text is also the export value; no options give an empty /Opt array.
cos::Array option_array(const std::vector<std::string>& options) {
    cos::Array items;
    for (const std::string& option : options) items.push_back(text_string_value(option));
    return items;
}

// The entries every kind starts from. The push-button kinds replace /MK afterwards, so
// add_field_entries has to run on the finished widget and not before it.
cos::Dictionary widget_dictionary(const std::array<double, 4>& rect, cos::Reference page) {
    cos::Dictionary widget;
    set_name(widget, "Type", "Annot");
    set_name(widget, "Subtype", "Widget");
    cos::Array box;
    for (const double v : rect) box.push_back(cos::Object::real(v));
    set(widget, "Rect", cos::Object(std::move(box)));
    set(widget, "P", cos::Object(page));
    // Annotation flag bit 3, Print: without it the field would show on screen but be missing on
    // paper.
    set_int(widget, "F", 4);
    cos::Dictionary mk;
    set(mk, "BC", cos::Object(rgb_array(0.55, 0.55, 0.55)));
    set(mk, "BG", cos::Object(rgb_array(1, 1, 1)));
    set(widget, "MK", cos::Object(std::move(mk)));
    cos::Dictionary border;
    set_int(border, "W", 1);
    set_name(border, "S", "S");
    set(widget, "BS", cos::Object(std::move(border)));
    return widget;
}

// The field entries of every kind but a radio button, after the widget's.
void add_field_entries(cos::Dictionary& dict, const NewKind& kind) {
    // The radio arm is empty because type, flags and default appearance sit on the group, from
    // which its widgets inherit them.
    std::visit(base::Overloaded{
                   [&](const NewKind::Text& text) {
                       set_name(dict, "FT", "Tx");
                       // A font size of 0 asks for automatic sizing; the two choice kinds below
                       // fix it at 12.
                       dict_set_string(dict, "DA", "/Helv 0 Tf 0 g");
                       if (text.multiline) set_int(dict, "Ff", kMultiline);
                   },
                   [&](const NewKind::Date&) {
                       set_name(dict, "FT", "Tx");
                       dict_set_string(dict, "DA", "/Helv 0 Tf 0 g");
                       // /F formats a value for display and /K checks it while it is typed. Both
                       // call AFDate functions that the viewer has to supply; without scripting
                       // this is an ordinary text field.
                       cos::Dictionary actions;
                       set(actions, "F",
                           cos::Object(javascript_action("AFDate_FormatEx(\"mm/dd/yyyy\");")));
                       set(actions, "K",
                           cos::Object(javascript_action("AFDate_KeystrokeEx(\"mm/dd/yyyy\");")));
                       set(dict, "AA", cos::Object(std::move(actions)));
                   },
                   [&](const NewKind::CheckBox&) {
                       set_name(dict, "FT", "Btn");
                       // /V is the value of the field and /AS the state its widget shows. They
                       // have to agree, and a new box starts clear in both.
                       set_name(dict, "V", "Off");
                       set_name(dict, "AS", "Off");
                       dict_set_string(dict, "DA", "/ZaDb 0 Tf 0 g");
                   },
                   [&](const NewKind::Dropdown& dropdown) {
                       set_name(dict, "FT", "Ch");
                       dict_set_string(dict, "DA", "/Helv 12 Tf 0 g");
                       // An editable dropdown gets 131072 + 262144 = 393216. The Edit bit has a
                       // meaning only together with Combo, so a list box never carries it.
                       set_int(dict, "Ff", kCombo + (dropdown.editable ? kEdit : 0));
                       set(dict, "Opt", cos::Object(option_array(dropdown.options)));
                   },
                   [&](const NewKind::ListBox& list) {
                       set_name(dict, "FT", "Ch");
                       dict_set_string(dict, "DA", "/Helv 12 Tf 0 g");
                       // Single selection writes an explicit 0, whereas a single-line text field
                       // leaves /Ff out; both mean that no flag is set.
                       set_int(dict, "Ff", list.multi_select ? kMultiSelect : 0);
                       set(dict, "Opt", cos::Object(option_array(list.options)));
                   },
                   [&](const NewKind::Button& button) {
                       set_name(dict, "FT", "Btn");
                       set_int(dict, "Ff", kPushbutton);
                       dict_set_string(dict, "DA", "/Helv 0 Tf 0 g");
                       // This replaces the whole /MK from widget_dictionary, so the border colour
                       // has to be repeated to survive.
                       cos::Dictionary mk;
                       set(mk, "BC", cos::Object(rgb_array(0.55, 0.55, 0.55)));
                       set(mk, "BG", cos::Object(rgb_array(0.86, 0.86, 0.86)));
                       set(mk, "CA", text_string_value(button.caption));
                       set(dict, "MK", cos::Object(std::move(mk)));
                   },
                   [&](const NewKind::Image&) {
                       set_name(dict, "FT", "Btn");
                       set_int(dict, "Ff", kPushbutton);
                       dict_set_string(dict, "DA", "/Helv 0 Tf 0 g");
                       cos::Dictionary mk;
                       // /TP 1 shows the icon alone, without a caption. The new /MK has no
                       // colours, so the border and background colours set earlier are gone.
                       set_int(mk, "TP", 1);
                       set(dict, "MK", cos::Object(std::move(mk)));
                       set(dict, "A",
                           cos::Object(javascript_action("event.target.buttonImportIcon();")));
                   },
                   [&](const NewKind::Signature&) { set_name(dict, "FT", "Sig"); },
                   [](const NewKind::Radio&) {},
               },
               kind.value);
}

// The field that all buttons of one group share. It has no rectangle or page of its own; /V Off
// means that no button is selected, and /Kids starts empty because store_radio links the first
// button afterwards.
cos::Dictionary radio_group(std::string_view name) {
    cos::Dictionary group;
    set_name(group, "FT", "Btn");
    set_int(group, "Ff", kRadioGroup);
    set(group, "T", text_string_value(name));
    set_name(group, "V", "Off");
    dict_set_string(group, "DA", "/ZaDb 0 Tf 0 g");
    set(group, "Kids", cos::Object(cos::Array{}));
    return group;
}

// The first field with exactly this full name wins. The pointer leads into `form` and is valid
// only as long as that is.
const FormField* field_with_name(const FormFields& form, std::string_view name) {
    for (const FormField& field : form.fields) {
        if (field.name == name) return &field;
    }
    return nullptr;
}

// The name steps: the given (or group) name trimmed, else the first free
// default name of the kind.
std::expected<std::string, FormError> chosen_name(const FormFields& form, const NewKind& kind,
                                                  std::optional<std::string_view> given) {
    const auto* radio = std::get_if<NewKind::Radio>(&kind.value);
    // An explicit name goes before the group's name. One that is blank after trimming counts as
    // not given, so "   " for a list box ends as List Box1. A period is refused because it
    // separates the parts of a full name in the field tree.
    if (!given && radio && radio->group) given = *radio->group;
    if (given) {
        const std::string_view trimmed = base::trim_white_space(*given);
        if (trimmed.find('.') != std::string_view::npos) {
            return refuse("field names can't contain a period");
        }
        if (!trimmed.empty()) return std::string(trimmed);
    }
    // At most one candidate per field is taken, so this ends.
    for (std::uint64_t n = 1;; ++n) {
        // With the fields Text1 and Text2.a the first two numbers are taken, the second one by a
        // parent, and Text3 is returned.
        if (auto name = default_field_name_candidate(form.fields, name_base(kind), n)) {
            return *std::move(name);
        }
    }
}

// The widget is stored first because the links need its number, which also goes back through
// `widget_number` so that create_field can list it on the page. An existing group just gains a
// kid; a new one is stored and entered in the AcroForm before the two are linked.
std::expected<void, FormError> store_radio(cos::Document& document, cos::Dictionary widget,
                                           const NewKind::Radio& radio, const FormField* group,
                                           std::string_view name, cos::Reference acroform,
                                           std::size_t page_index,
                                           const std::array<double, 4>& rect,
                                           std::uint32_t& widget_number) {
    set_name(widget, "AS", "Off");
    widget_number = cos::add_object(document, std::move(widget));
    cos::Reference group_ref;
    if (group) {
        group_ref = group->object;
    } else {
        group_ref = {cos::add_object(document, radio_group(name)), 0};
        if (auto added = add_field_to_acroform(document, acroform, group_ref.number); !added) {
            return added;
        }
    }
    // The link has to run both ways: the widget inherits /FT, /Ff and /DA through /Parent, and the
    // group reaches its buttons through /Kids.
    if (auto parent = set_parent_reference(document, widget_number, group_ref); !parent) {
        return parent;
    }
    if (auto kid = add_kid_reference(document, group_ref, widget_number); !kid) return kid;
    // Describes the widget from the values at hand instead of reading it back from the document.
    // The export value becomes the name of its on state.
    FieldWidget placed;
    placed.object = {widget_number, 0};
    placed.page = page_index;
    placed.rect = rect;
    return set_appearance_dictionary(
        document, widget_number,
        build_check_appearance(document, placed, FieldKind::Radio, radio.export_value));
}

}  // namespace

bool field_name_taken(const std::vector<FormField>& fields, std::string_view name) {
    for (const FormField& field : fields) {
        const std::string_view full = field.name;
        if (full == name) return true;
        // The period after the prefix is what makes it a parent: Text2 is taken by Text2.a, but
        // Text is not taken by Text1.
        if (full.size() > name.size() && full.starts_with(name) && full[name.size()] == '.') {
            return true;
        }
    }
    return false;
}

std::optional<std::string> default_field_name_candidate(const std::vector<FormField>& fields,
                                                        std::string_view base, std::uint64_t n) {
    std::string name = fmt::format("{}{}", base, n);
    if (field_name_taken(fields, name)) return std::nullopt;
    return name;
}

cos::Dictionary javascript_action(std::string_view script) {
    cos::Dictionary action;
    set_name(action, "S", "JavaScript");
    dict_set_string(action, "JS", script);
    return action;
}

cos::Array rgb_array(double r, double g, double b) {
    return {cos::Object::real(r), cos::Object::real(g), cos::Object::real(b)};
}

std::expected<void, FormError> add_field_to_acroform(cos::Document& document,
                                                     cos::Reference acroform, std::uint32_t field) {
    const cos::SharedObject stored = cos::get_object(document, acroform.number);
    const cos::Dictionary* dict = dictionary_of(*stored);
    cos::Array fields;
    // The entries are copied out before the AcroForm is changed, so no pointer into the stored
    // object is needed during the write. A missing /Fields, or one that is not an array, counts as
    // empty.
    if (const cos::Object* entry = dict ? cos::dict_get(*dict, "Fields") : nullptr) {
        cos::SharedObject holder;
        const cos::Object* list = resolved(document, *entry, holder);
        if (const cos::Array* items = list ? list->as_array() : nullptr) fields = *items;
    }
    fields.push_back(cos::Object(cos::Reference{field, 0}));
    return change_dictionary(document, acroform, [&](cos::Dictionary& d) {
        cos::dict_set(d, "Fields", cos::Object(std::move(fields)));
    });
}

std::expected<std::string, FormError> create_field(cos::Document& document, std::size_t page_index,
                                                   const std::array<double, 4>& rectangle,
                                                   const NewFieldKind& kind,
                                                   std::optional<std::string_view> given_name) {
    std::vector<cos::Reference> pages = page_ref_list(document);
    // The index counts from 0 and the message from 1: index 1 in a document of one page reports
    // page 2.
    if (page_index >= pages.size()) {
        return refuse(fmt::format("page {} does not exist", page_index + 1));
    }
    const std::array<double, 4> rect{
        std::min(rectangle[0], rectangle[2]), std::min(rectangle[1], rectangle[3]),
        std::max(rectangle[0], rectangle[2]), std::max(rectangle[1], rectangle[3])};
    // NaN needs its own test, because every comparison with it is false and it would pass the size
    // check. std::min and std::max return their first argument when either is NaN, so a NaN in the
    // second corner instead gives a side of length 0, which the size check refuses.
    for (const double v : rect) {
        if (!std::isfinite(v)) return refuse("the field is too small");
    }
    // Exactly 4 is enough: a height from 696 to 700 passes and 3.99 does not.
    if (rect[2] - rect[0] < 4 || rect[3] - rect[1] < 4) return refuse("the field is too small");

    const FormFields form = read_form_fields(document);
    auto name = chosen_name(form, kind, given_name);
    if (!name) return std::unexpected(name.error());
    const auto* radio = std::get_if<NewKind::Radio>(&kind.value);
    const FormField* group = nullptr;
    // Only an existing radio field can be joined. A group name that belongs to another kind of
    // field leaves `group` null and is then refused as taken.
    if (radio && radio->group) {
        const FormField* found = field_with_name(form, *radio->group);
        if (found && found->kind == FieldKind::Radio) group = found;
    }
    // A name that is also a parent of other fields would make one full name
    // both a field and a branch of the tree.
    if (!group && field_name_taken(form.fields, *name)) {
        return refuse(fmt::format("a field named {} already exists", *name));
    }
    if (radio) {
        // Off is the state name PDF reserves for a button that is not selected, so an on state
        // could not share it. The comparison is exact, and "off" is accepted.
        if (base::trim_white_space(radio->export_value).empty() || radio->export_value == "Off") {
            return refuse("a radio button needs an export value other than Off");
        }
    }

    // The widget is listed in the page's /Annots: a page written into /Kids
    // is given an object of its own first.
    if (pages[page_index].number == 0) {
        const std::uint64_t chosen[] = {page_index};
        cos::pages_with_objects(document, chosen);
        // The list has to be read again, since the old entry still holds number 0 and would end up
        // in the widget's /P.
        pages = page_ref_list(document);
    }
    auto acroform = ensure_acroform(document);
    if (!acroform) return std::unexpected(acroform.error());
    cos::Dictionary widget = widget_dictionary(rect, pages[page_index]);
    std::uint32_t widget_number = 0;
    if (radio) {
        if (auto stored = store_radio(document, std::move(widget), *radio, group, *name, *acroform,
                                      page_index, rect, widget_number);
            !stored) {
            return std::unexpected(stored.error());
        }
    } else {
        // Field and widget are one dictionary here, so the same object number goes into /Fields
        // and into the page's /Annots.
        add_field_entries(widget, kind);
        set(widget, "T", text_string_value(*name));
        widget_number = cos::add_object(document, std::move(widget));
        if (auto added = add_field_to_acroform(document, *acroform, widget_number); !added) {
            return std::unexpected(added.error());
        }
    }
    if (auto listed = add_widget_to_page(document, pages[page_index], widget_number); !listed) {
        return std::unexpected(listed.error());
    }
    // A joined group keeps the name it was found under, even when another name was given.
    const std::string full_name = group ? *radio->group : *name;
    // This takes the field by its full name, so it has to come after the field is linked into the
    // AcroForm.
    if (auto drawn = regenerate_field_appearance(document, full_name); !drawn) {
        return std::unexpected(drawn.error());
    }
    return full_name;
}

}  // namespace ts::forms
