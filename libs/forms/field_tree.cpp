/*
 * Turns a document's form into a flat list of FormField records. read_field_tree first maps the
 * pages, so that a widget's page and position can be looked up, then walks the /Fields entries
 * recursively, passing inherited entries down by value. A second pass over the page annotations
 * picks up fields that /Fields does not reach and radio buttons their group does not list; tab
 * order is numbered last, when the widgets are all known. Object reads are logged and split by
 * entry, so that reread_field_entry can later read one entry again with the same context.
 */
#include "forms/field_tree.hpp"

#include <cmath>
#include <limits>
#include <memory>
#include <unordered_map>

#include "base/cancel_scope.hpp"
#include "base/id_table.hpp"
#include "base/white_space.hpp"
#include "cos/page_tree.hpp"
#include "cos/read_log.hpp"
#include "cos/resolve_in_place.hpp"
#include "forms/action_script.hpp"
#include "forms/af_scripts.hpp"
#include "forms/appearance_basics.hpp"
#include "forms/button_action.hpp"
#include "forms/field_tree_reading.hpp"
#include "forms/names.hpp"
#include "forms/read_helpers.hpp"
#include "forms/stream_texts.hpp"
#include "forms/tab_order.hpp"

namespace ts::forms {

namespace {

// Used when neither the field, its ancestors nor the form gives a /DA. Font size 0 means that the
// size is chosen to fit the widget.
constexpr std::string_view kDefaultDa = "/Helv 0 Tf 0 g";
// Caps the memory reserved from the length of /Fields, a number the file controls. A longer list
// still fits; the vector then grows as usual.
constexpr std::size_t kFieldsReserveHint = 1 << 20;
// Kid references looked at in one reading. Fields may share one /Kids array
// by reference, so without a bound a small file could make every field read
// every widget of every other: past it, further kids count as absent.
constexpr std::size_t kMaxKidVisits = 1'000'000;

// State shared by the functions of one reading. `annot_positions` runs parallel to `fields`, and
// each row parallel to that field's widgets, so they must grow together. `document` and `context`
// are references and must outlive the reading. Both callers initialise the members by position, so
// their order matters.
struct Reading {
    const cos::Document& document;
    const FieldTreeContext& context;
    ReferenceSet read;
    std::vector<FormField> fields;
    std::vector<std::vector<std::size_t>> annot_positions;  // per field, per widget
    StreamTexts streams;
    std::size_t kid_visits_left = kMaxKidVisits;
};

std::optional<std::string> text_entry(const cos::Dictionary& dict, std::string_view key) {
    const cos::Object* value = cos::dict_get(dict, key);
    return value ? object_text(*value) : std::nullopt;
}

// Lays a dictionary's own entries over the state inherited from its parent; an absent entry leaves
// the inherited one. Names join with a dot: prefix "a" and /T (b) give "a.b", an empty prefix
// gives "b", and a node without /T adds nothing.
void inherit(Inherited& state, const cos::SharedObject& owner, const cos::Dictionary& dict) {
    if (auto t = text_entry(dict, "T")) {
        state.prefix = state.prefix.empty() ? std::move(*t) : state.prefix + "." + *t;
    }
    if (auto type = cos::dict_get_name(dict, "FT")) state.field_type = std::string(*type);
    if (const cos::Object* ff = cos::dict_get(dict, "Ff")) {
        const auto flags = cos::object_to_int(*ff);
        // Flags that are negative or above 4294967295 are passed over, so the inherited flags stay
        // in force instead of a truncated number.
        if (flags && *flags >= 0 && *flags <= std::numeric_limits<std::uint32_t>::max()) {
            state.flags = static_cast<std::uint32_t>(*flags);
        }
    }
    if (const cos::Object* v = cos::dict_get(dict, "V")) {
        // `value` is a bare pointer into the owner's dictionary. The owner is held with it so that
        // the pointer stays valid in descendants, after the call that loaded the object has
        // returned.
        state.value_owner = owner;
        state.value = v;
    }
    if (const cos::Object* dv = cos::dict_get(dict, "DV")) {
        state.default_owner = owner;
        state.default_value = dv;
    }
    if (auto da = text_entry(dict, "DA")) state.default_appearance = std::move(*da);
    if (const cos::Object* q = cos::dict_get(dict, "Q")) {
        if (auto quadding = cos::object_to_int(*q)) state.quadding = *quadding;
    }
    if (const cos::Object* max_len = cos::dict_get(dict, "MaxLen")) {
        if (auto n = cos::object_to_int(*max_len)) {
            // A negative limit removes an inherited one, while an entry that is no integer leaves
            // it in place.
            if (*n < 0) {
                state.max_len.reset();
            } else {
                state.max_len = static_cast<std::uint64_t>(*n);
            }
        }
    }
}

// A missing or malformed /Rect gives a zero rectangle, so the widget is still kept. The corners
// are put in order: [110 170 10 150] becomes {10, 150, 110, 170}. Infinite coordinates pass
// through, so users of the rectangle have to test for them.
std::array<double, 4> read_widget_rect(const cos::Document& document, const cos::Dictionary& dict) {
    const cos::Object* rect = cos::dict_get(dict, "Rect");
    if (!rect) return {0, 0, 0, 0};
    cos::SharedObject resolved = cos::resolve_object(document, *rect);
    const cos::Array* items = resolved->as_array();
    if (!items || items->size() != 4) return {0, 0, 0, 0};
    std::array<double, 4> v{};
    for (std::size_t i = 0; i < 4; ++i) {
        const auto n = (*items)[i].as_number();
        if (!n) return {0, 0, 0, 0};
        v[i] = *n;
    }
    // fmin and fmax pass over a NaN in favour of the other corner.
    return {std::fmin(v[0], v[2]), std::fmin(v[1], v[3]), std::fmax(v[0], v[2]),
            std::fmax(v[1], v[3])};
}

// The on state is the first key of the /N dictionary that is not Off: with the keys Off and Yes it
// is "Yes". A button without /AP, or with Off alone, has none.
std::optional<std::string> read_on_state(const cos::Document& document,
                                         const cos::Dictionary& dict) {
    const cos::Object* ap = cos::dict_get(dict, "AP");
    if (!ap) return std::nullopt;
    const auto ap_dict = cos::resolve_dict(document, *ap);
    const cos::Object* n = ap_dict ? cos::dict_get(*ap_dict, "N") : nullptr;
    if (!n) return std::nullopt;
    cos::SharedObject normal = cos::resolve_object(document, *n);
    const cos::Dictionary* states = dictionary_of(*normal);
    if (!states) return std::nullopt;
    for (const cos::DictEntry& entry : states->entries) {
        if (entry.key != "Off") return name_bytes_to_string(entry.key);
    }
    return std::nullopt;
}

// Gives nothing when the object is no dictionary, and the caller then drops the widget.
// `annot_position` is written only when a page lists the widget; otherwise the caller's starting
// value stands.
std::optional<FieldWidget> read_widget(Reading& reading, cos::Reference ref, FieldKind kind,
                                       std::string_view default_da,
                                       const cos::Dictionary& field_dict,
                                       std::size_t& annot_position) {
    const cos::Document& document = reading.document;
    cos::SharedObject object = cos::get_object(document, ref.number);
    const cos::Dictionary* dict = dictionary_of(*object);
    if (!dict) return std::nullopt;
    FieldWidget widget;
    widget.object = ref;
    if (const WidgetPlace* place = reading.context.places.find(ref.number, ref.generation)) {
        widget.page = place->page;
        annot_position = place->annot_index;
    }
    widget.rect = read_widget_rect(document, *dict);
    if (auto as = cos::dict_get_name(*dict, "AS"))
        widget.appearance_state = name_bytes_to_string(*as);
    if (kind == FieldKind::CheckBox || kind == FieldKind::Radio) {
        widget.on_state = read_on_state(document, *dict);
    }
    if (kind == FieldKind::PushButton) {
        if (const cos::Object* mk = cos::dict_get(*dict, "MK")) {
            if (auto mk_dict = cos::resolve_dict(document, *mk)) {
                const cos::Object* ca = cos::dict_get(*mk_dict, "CA");
                if (const cos::PdfString* s = ca ? ca->as_string() : nullptr) {
                    widget.caption = cos::decode_text_string(s->bytes);
                }
            }
        }
    }
    if (kind == FieldKind::List) {
        // The layout needs both dictionaries: a field with separate widgets keeps its choices in
        // `field_dict`, while the rectangle belongs to the widget.
        widget.list_layout = list_box_layout(document, default_da, &field_dict, *dict);
    }
    widget.rotation = widget_rotation(document, *dict);
    std::int64_t flags = 0;
    if (const cos::Object* f = cos::dict_get(*dict, "F"))
        flags = cos::object_to_int(*f).value_or(0);
    // Annotation flag 2 is Hidden and 32 is NoView; either one keeps the widget off the screen.
    // 128 is Locked. The common /F 4, print only, sets neither `hidden` nor `locked`.
    widget.hidden = (flags & 2) || (flags & 32);
    widget.locked = (flags & 128) != 0;
    return widget;
}

// A pair [(a) (Apple)] gives export value "a" and label "Apple"; a plain (x) serves as both. Items
// that can't be read are left out, so an index into the result need not equal the item's index in
// /Opt.
std::vector<FieldOption> read_options(const cos::Document& document, const cos::Dictionary& dict) {
    std::vector<FieldOption> options;
    const cos::Object* opt = cos::dict_get(dict, "Opt");
    if (!opt) return options;
    cos::SharedObject resolved = cos::resolve_object(document, *opt);
    const cos::Array* items = resolved->as_array();
    if (!items) return options;
    for (const cos::Object& item : *items) {
        cos::SharedObject value = cos::resolve_object(document, item);
        if (const cos::Array* pair = value->as_array()) {
            if (pair->size() < 2) continue;
            auto export_value = object_text(*cos::resolve_object(document, (*pair)[0]));
            auto label = object_text(*cos::resolve_object(document, (*pair)[1]));
            if (export_value && label)
                options.push_back({std::move(*export_value), std::move(*label)});
        } else if (auto text = object_text(*value)) {
            options.push_back({*text, *text});
        }
    }
    return options;
}

// ASCII white space is passed over bytewise first: a script of megabytes of
// blanks is then not decoded character by character.
bool is_blank(std::string_view script) {
    const std::size_t first = script.find_first_not_of(" \t\n\v\f\r");
    if (first == std::string_view::npos) return true;
    return base::trim_white_space(script.substr(first)).empty();
}

// Sorts the field's scripts into two groups: those the parsers recognise become a format, range or
// calculation, and others are kept as text with their event name. Events are recorded in the order
// format, keystroke, validate, calculate.
FieldActions read_actions(Reading& reading, const cos::Dictionary& dict,
                          std::span<const cos::Reference> widgets) {
    const cos::Document& document = reading.document;
    FieldActions actions;
    // Read in place: the form is read after every edit, and copying every
    // field's action dictionaries showed in the cost of filling forms.
    cos::SharedObject aa_holder;
    // Points into `dict`, `aa_holder` or the widget loaded below and owns nothing, so the holders
    // are declared at function level and live as long as the lambdas that read through it.
    const cos::Dictionary* aa = nullptr;
    if (const cos::Object* own = cos::dict_get(dict, "AA")) {
        const cos::Object* target = resolved(document, *own, aa_holder);
        aa = target ? dictionary_of(*target) : nullptr;
    }
    cos::SharedObject widget;
    // Falls back to the widget's own /AA only when the field has one widget; with several, their
    // dictionaries are not consulted. For a merged field the widget is the field itself, so the
    // lookup finds the same entry.
    if (!aa && widgets.size() == 1) {
        widget = cos::get_object(document, widgets.front().number);
        if (const cos::Dictionary* widget_dict = widget ? dictionary_of(*widget) : nullptr) {
            if (const cos::Object* w_aa = cos::dict_get(*widget_dict, "AA")) {
                const cos::Object* target = resolved(document, *w_aa, aa_holder);
                aa = target ? dictionary_of(*target) : nullptr;
            }
        }
    }
    if (!aa) return actions;
    auto script_of = [&](std::string_view key) -> std::optional<std::string> {
        const cos::Object* action = cos::dict_get(*aa, key);
        if (!action) return std::nullopt;
        return action_script_text(document, *action, reading.streams);
    };
    // A blank script leaves its slot empty and records no event, so it counts as no script at all.
    auto keep = [&](std::optional<std::string>& slot, std::string script, const char* event) {
        if (is_blank(script)) return;
        slot = std::move(script);
        actions.script_events.emplace_back(event);
    };
    if (auto script = script_of("F")) {
        if (auto format = parse_af_action(*script)) {
            actions.format = std::move(*format);
        } else {
            keep(actions.format_script, std::move(*script), "format");
        }
    }
    // Reached when the format action is absent, or is a script the parser does not know. Of the
    // recognised keystroke actions only a mask is taken over as the format; an unrecognised one is
    // kept as text. With a known format the keystroke action is not looked at.
    if (actions.format.is_none()) {
        if (auto script = script_of("K")) {
            if (auto format = parse_af_action(*script)) {
                if (std::holds_alternative<FieldFormat::Mask>(format->value)) {
                    actions.format = std::move(*format);
                }
            } else {
                keep(actions.keystroke_script, std::move(*script), "keystroke");
            }
        }
    }
    if (auto script = script_of("V")) {
        if (auto range = parse_range_validate(*script)) {
            actions.range = *range;
        } else {
            keep(actions.validate_script, std::move(*script), "validate");
        }
    }
    if (auto script = script_of("C")) {
        if (auto calculation = parse_calculate_action(*script)) {
            actions.calculation = std::move(*calculation);
        } else {
            keep(actions.calculate_script, std::move(*script), "calculate");
        }
    }
    return actions;
}

// Kid references of a field dictionary, within the reading's kid budget.
std::vector<cos::Reference> kid_refs(Reading& reading, const cos::Dictionary& dict) {
    const cos::Document& document = reading.document;
    std::vector<cos::Reference> kids;
    const cos::Object* value = cos::dict_get(dict, "Kids");
    if (!value) return kids;
    cos::SharedObject resolved = cos::resolve_object(document, *value);
    if (const cos::Array* items = resolved->as_array()) {
        for (const cos::Object& item : *items) {
            // Once the budget is spent the remaining kids are dropped, and the reading is reported
            // as incomplete. Items that are no references are skipped and cost nothing.
            if (reading.kid_visits_left == 0) break;
            if (const cos::Reference* ref = item.as_ref()) {
                kids.push_back(*ref);
                --reading.kid_visits_left;
            }
        }
    }
    return kids;
}

// Reads one node of the field tree and its named descendants. A node with named kids is a
// container and gets no record of its own, except a radio group with unnamed buttons. Otherwise
// the node becomes one field, with itself or its kids as widgets.
void read_field(Reading& reading, cos::Reference ref, const Inherited& parent, std::size_t depth) {
    if (depth > kMaxFieldDepth) return;
    // An object is read as a field once per reading. This ends cycles in /Kids and keeps a field
    // that is reachable by two routes from appearing twice.
    if (!reading.read.insert(ref).second) return;
    const cos::Document& document = reading.document;
    cos::SharedObject object = cos::get_object(document, ref.number);
    const cos::Dictionary* dict = dictionary_of(*object);
    if (!dict) return;

    // A copy, so that entries of this node reach its descendants but not its siblings.
    Inherited state = parent;
    inherit(state, object, *dict);

    const std::uint32_t flags = state.flags.value_or(0);
    const auto kind = field_kind(state.field_type, flags);
    const std::vector<cos::Reference> kids = kid_refs(reading, *dict);
    std::vector<cos::Reference> named_kids;
    std::vector<cos::Reference> plain_widgets;
    const std::optional<std::string> own_name =
        kind == FieldKind::Radio ? text_entry(*dict, "T") : std::nullopt;
    for (const cos::Reference& kid : kids) {
        cos::SharedObject kid_object = cos::get_object(document, kid.number);
        const cos::Dictionary* kid_dict = dictionary_of(*kid_object);
        // A radio button that repeats its group's /T is a button of the
        // group, not a field of its own named "R.R".
        const bool repeats_group_name = kid_dict && own_name &&
                                        !cos::dict_contains(*kid_dict, "Kids") &&
                                        text_entry(*kid_dict, "T") == own_name;
        if (kid_dict && cos::dict_contains(*kid_dict, "T") && !repeats_group_name) {
            named_kids.push_back(kid);
        } else if (kid_dict && !cos::dict_contains(*kid_dict, "Kids")) {
            plain_widgets.push_back(kid);
        }
    }
    std::vector<cos::Reference> widget_refs;
    if (!named_kids.empty()) {
        // Kids are read before the node's own record is added, so a radio group that is kept comes
        // after its named kids in the list. It also means that no recursion can grow the vector
        // while a reference into it is held.
        for (const cos::Reference& kid : named_kids) read_field(reading, kid, state, depth + 1);
        // The buttons of a radio group without names of their own are still
        // choices of the group: the group keeps them as its widgets.
        if (kind != FieldKind::Radio || plain_widgets.empty()) return;
        widget_refs = std::move(plain_widgets);
    } else if (cos::dict_contains(*dict, "Rect")) {
        // A node with its own /Rect and no named kids is field and widget in one dictionary.
        widget_refs.push_back(ref);
    } else {
        widget_refs = kids;
    }
    // No known field type was found on the node or above it, so there is nothing to record.
    if (!kind) return;
    // Built in place: a form may hold hundreds of thousands of records.
    FormField& field = reading.fields.emplace_back();
    // `field` refers into the vector. That holds to the end of the function only because nothing
    // below adds another field.
    field.actions = read_actions(reading, *dict, widget_refs);
    if (kind == FieldKind::PushButton) {
        field.button_action = read_button_action(document, *dict, widget_refs,
                                                 reading.context.pages, reading.streams);
    }
    field.name = state.prefix;
    field.kind = *kind;
    field.flags = flags;
    field.default_appearance = state.default_appearance.value_or(std::string(kDefaultDa));
    std::vector<std::size_t> positions;
    for (const cos::Reference& widget_ref : widget_refs) {
        // The position is stored only together with its widget. A kid that is no dictionary is
        // skipped in both lists, which keeps their indices matched.
        std::size_t position = 0;
        if (auto widget = read_widget(reading, widget_ref, *kind, field.default_appearance, *dict,
                                      position)) {
            field.widgets.push_back(std::move(*widget));
            positions.push_back(position);
        }
    }
    field.options = read_options(document, *dict);
    field.value = field_value_texts(document, state.value, reading.streams);
    field.default_value = field_value_texts(document, state.default_value, reading.streams);
    field.quadding = state.quadding.value_or(0);
    field.max_len = state.max_len;
    if (const cos::Object* tu = cos::dict_get(*dict, "TU")) {
        field.tooltip = object_text_or(document, std::nullopt, *tu);
    }
    field.object = ref;
    // There must be no return between adding the record and this line, or the rows would no longer
    // line up with the fields.
    reading.annot_positions.push_back(std::move(positions));
}

// The form's own /DA and /Q are the outermost defaults; the state built here is the parent of each
// top-level field. Without a form it stays empty.
Inherited root_state(const std::optional<cos::Dictionary>& acroform) {
    Inherited root;
    if (!acroform) return root;
    root.default_appearance = text_entry(*acroform, "DA");
    if (const cos::Object* q = cos::dict_get(*acroform, "Q"))
        root.quadding = cos::object_to_int(*q);
    return root;
}

// Fills the context's page lists, which are indexed by page number, and the table from widget
// reference to its page and place in /Annots.
void map_pages(const cos::Document& document, FieldTreeContext& context) {
    const std::shared_ptr<const std::vector<cos::PageEntry>> shared = cos::shared_pages(document);
    context.page_list = shared;
    const std::vector<cos::PageEntry>& pages = *shared;
    context.pages.reserve(pages.size());
    for (std::size_t p = 0; p < pages.size(); ++p) {
        const cos::Dictionary& page = pages[p].dict;
        // Noted as read: the page list may come from an earlier walk that
        // this reading never loads the pages for.
        cos::ObjectReadLog::note(pages[p].number);
        context.pages.push_back({pages[p].number, pages[p].generation});
        const auto tabs = cos::dict_get_name(page, "Tabs");
        // Other /Tabs values, and a missing entry, fall back to the order of the annotations.
        context.page_orders.push_back(tabs == "R"   ? PageTabs::Rows
                                      : tabs == "C" ? PageTabs::Columns
                                                    : PageTabs::Annotations);
        std::vector<cos::Reference> annots;
        if (const cos::Object* value = cos::dict_get(page, "Annots")) {
            // A page's own array is read where it is, not copied.
            cos::SharedObject held;
            if (const cos::Array* items =
                    cos::resolve_in_place(document, *value, held).as_array()) {
                annots.reserve(items->size());
                for (std::size_t i = 0; i < items->size(); ++i) {
                    const cos::Reference* ref = (*items)[i].as_ref();
                    // Annotations written directly in the array are skipped, but `i` still counts
                    // them. In /Annots [<< >> 5 0 R], object 5 has annotation index 1 although it
                    // is first in the page's list of references.
                    if (!ref) continue;
                    annots.push_back(*ref);
                    // The first listing wins: a widget found on two pages belongs to the earlier
                    // one.
                    context.places.try_emplace(ref->number, ref->generation, WidgetPlace{p, i});
                }
            }
        }
        // Added even when the page has no annotations, so that the index stays the page number.
        context.page_annots.push_back(std::move(annots));
    }
}

// Tells whether an annotation is a widget with some tie to a field: a type, a name or a parent. It
// does not check whether a field was already read; the caller does that before calling.
bool is_unlisted_widget(const cos::Document& document, const cos::Reference& ref) {
    cos::SharedObject object = cos::get_object(document, ref.number);
    const cos::Dictionary* dict = object->as_dict();
    if (!dict) return false;
    const cos::Object* subtype = cos::dict_get(*dict, "Subtype");
    if (!subtype || !subtype->is_name("Widget")) return false;
    return cos::dict_contains(*dict, "FT") || cos::dict_contains(*dict, "T") ||
           cos::dict_contains(*dict, "Parent");
}

// Radio fields by their object, and the widgets they already hold; brought
// up to date with the fields read since, each time an orphan is met.
struct RadioGroups {
    // Holds indices and not pointers, because the list of fields goes on growing while unlisted
    // fields are read.
    std::unordered_map<cos::Reference, std::size_t, ReferenceHash> fields;
    ReferenceSet widgets;
    // Fields below this index are already entered, so repeated updates together pass over the list
    // once.
    std::size_t scanned = 0;

    void update(const std::vector<FormField>& list) {
        for (; scanned < list.size(); ++scanned) {
            if (list[scanned].kind != FieldKind::Radio) continue;
            fields.try_emplace(list[scanned].object, scanned);
            for (const FieldWidget& w : list[scanned].widgets) widgets.insert(w.object);
        }
    }
};

// A radio button without /T whose group does not list it in /Kids: it is
// still one of the group's choices.
void join_radio_group(Reading& reading, RadioGroups& groups, const cos::Reference& ref) {
    cos::SharedObject object = cos::get_object(reading.document, ref.number);
    const cos::Dictionary* dict = dictionary_of(*object);
    // A button with its own /T is a field in its own right, and one with /Kids is no plain widget,
    // so neither joins.
    if (!dict || cos::dict_contains(*dict, "T") || cos::dict_contains(*dict, "Kids")) return;
    const cos::Object* parent = cos::dict_get(*dict, "Parent");
    const cos::Reference* group = parent ? parent->as_ref() : nullptr;
    if (!group) return;
    groups.update(reading.fields);
    const auto found = groups.fields.find(*group);
    // The insert fails when the group already holds the button, whether from its /Kids or from an
    // earlier page listing the same annotation. This keeps the button from being added twice.
    if (found == groups.fields.end() || !groups.widgets.insert(ref).second) return;
    FormField& field = reading.fields[found->second];
    cos::SharedObject group_object = cos::get_object(reading.document, group->number);
    const cos::Dictionary* group_dict = dictionary_of(*group_object);
    if (!group_dict) return;
    std::size_t position = 0;
    if (auto widget = read_widget(reading, ref, field.kind, field.default_appearance, *group_dict,
                                  position)) {
        field.widgets.push_back(std::move(*widget));
        // The field's row of positions must grow with its widgets, as the tab order is numbered
        // from both.
        reading.annot_positions[found->second].push_back(position);
    }
}

}  // namespace

// Reads the whole form. Besides the fields, the result tells which of them each /Fields entry
// produced and which objects were read for it, and keeps the page context for later rereads.
FieldTreeReading read_field_tree(const cos::Document& document) {
    FieldTreeReading result;
    auto context = std::make_shared<FieldTreeContext>();
    // Opened before the pages are mapped, so that reads made for pages and for the form dictionary
    // are logged as well.
    cos::ObjectReadLog log;
    map_pages(document, *context);
    const std::optional<cos::Dictionary> acroform = find_acroform(document);
    context->root = root_state(acroform);
    result.context = context;
    Reading reading{document, *context, {}, {}, {}, StreamTexts(), kMaxKidVisits};
    std::vector<std::pair<std::size_t, std::size_t>> entry_logs;  // spans of log.numbers()
    if (acroform) {
        if (const cos::Object* fields = cos::dict_get(*acroform, "Fields")) {
            cos::SharedObject resolved = cos::resolve_object(document, *fields);
            if (const cos::Array* items = resolved->as_array()) {
                // A hint only: an entry may hold no field or many.
                reading.fields.reserve(std::min<std::size_t>(items->size(), kFieldsReserveHint));
                for (const cos::Object& item : *items) {
                    // An open that is given up stops here; its caller drops
                    // the partial list.
                    if (base::cancel_requested()) break;
                    const cos::Reference* ref = item.as_ref();
                    if (!ref) continue;
                    FieldTreeEntry& entry = result.entries.emplace_back();
                    entry.ref = *ref;
                    // The entry's fields are the half-open range from `first` to `end`: an entry
                    // that adds two fields to a list of three gets 3 and 5, and one that adds none
                    // gets an empty range.
                    entry.first = reading.fields.size();
                    const std::size_t logged = log.numbers().size();
                    read_field(reading, *ref, context->root, 0);
                    entry.end = reading.fields.size();
                    entry_logs.emplace_back(logged, log.numbers().size());
                }
            }
        }
    }
    // Fields from here on were found through page annotations and belong to no entry.
    const std::size_t listed = reading.fields.size();
    RadioGroups radio;
    // Pages may list the same annotations; each one that is no widget of an
    // unlisted field is loaded once, not once per listing.
    base::IdSet not_unlisted;
    for (const std::vector<cos::Reference>& annots : context->page_annots) {
        if (base::cancel_requested()) break;
        for (const cos::Reference& ref : annots) {
            if (not_unlisted.contains(ref.number, ref.generation) || reading.read.contains(ref))
                continue;
            if (!is_unlisted_widget(document, ref)) {
                not_unlisted.insert(ref.number, ref.generation);
                continue;
            }
            // An annotation whose topmost field is still unread brings in that whole field.
            // Otherwise it may be a button that its radio group does not list.
            if (auto top =
                    unlisted_field_root(document, ref.number, ref.generation, reading.read)) {
                read_field(reading, *top, context->root, 0);
            } else {
                join_radio_group(reading, radio, ref);
            }
        }
    }
    // Must follow both passes, because the second one can still add fields, and widgets to fields
    // already read.
    number_tab_order(reading.fields, context->page_orders, reading.annot_positions);
    // A budget that was used up exactly also counts as incomplete, since it can't be told whether
    // kids were dropped.
    result.complete = !base::cancel_requested() && reading.kid_visits_left > 0;
    const std::vector<std::uint32_t>& numbers = log.numbers();
    std::size_t outside = 0;
    // Splits the log: reads within an entry's span go to that entry, and the gaps before, between
    // and after go to `other_reads`. With ten reads and the spans 2 to 5 and 5 to 9, the entries
    // get reads 2-4 and 5-8, and the rest are 0, 1 and 9.
    for (std::size_t e = 0; e < result.entries.size(); ++e) {
        const auto [from, to] = entry_logs[e];
        result.other_reads.insert(result.other_reads.end(), numbers.begin() + outside,
                                  numbers.begin() + from);
        result.entries[e].reads.assign(numbers.begin() + from, numbers.begin() + to);
        outside = to;
    }
    result.other_reads.insert(result.other_reads.end(), numbers.begin() + outside, numbers.end());
    // Counted before the next line moves the list away.
    result.form.unlisted_count = reading.fields.size() - listed;
    result.form.fields = std::move(reading.fields);
    return result;
}

// Reads one entry as the full reading does, but with the page map and root state of `context`,
// which must still match the document. It makes no pass over the pages and numbers no tab order,
// so unlisted radio buttons are not joined here. `reads` is replaced, not extended.
std::vector<FormField> reread_field_entry(const cos::Document& document,
                                          const FieldTreeContext& context, cos::Reference entry,
                                          std::vector<std::uint32_t>& reads, bool& complete) {
    cos::ObjectReadLog log;
    Reading reading{document, context, {}, {}, {}, StreamTexts(), kMaxKidVisits};
    read_field(reading, entry, context.root, 0);
    complete = !base::cancel_requested() && reading.kid_visits_left > 0;
    reads = log.numbers();
    // The move is needed: `fields` is a member of a local, so a plain return would copy the list.
    return std::move(reading.fields);
}

}  // namespace ts::forms
