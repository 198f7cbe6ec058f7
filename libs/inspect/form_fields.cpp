/*
 * Lists a document's form fields and derives from them two facts for the summary: whether there
 * are scripts, and whether an XFA form needs rendering. One pass goes down from the form's /Fields
 * through /Kids, carrying name, type and flags from parent to child. A second pass starts from the
 * widgets on the pages and climbs /Parent to find root fields the form did not list. Both share
 * one walk, with its record list, visited ids and budget, so the form pass must run first for the
 * second to add just what is left.
 */
#include "inspect/form_fields.hpp"

#include <algorithm>
#include <unordered_set>

#include "base/id_table.hpp"
#include "base/utf8.hpp"
#include "cos/object.hpp"
#include "inspect/array_walk.hpp"
#include "inspect/destinations.hpp"
#include "inspect/list_reserve.hpp"
#include "inspect/object_readers.hpp"
#include "inspect/value_readers.hpp"

namespace ts::inspect {

namespace {

// Tells whether the key is there, whatever its value; nothing is resolved.
bool has(InspectContext& context, ObjectView dict, std::string_view key) {
    return dict_entry(context, dict, key).has_value();
}

// The push button bit is tested first, so a /Btn with both 65536 and 32768 set is a push button;
// with neither it is a check box. A missing type matches no comparison and ends as Other.
InspectFieldKind field_kind(const std::optional<std::string>& type, std::int64_t flags) {
    if (type == "Tx") return InspectFieldKind::Text;
    if (type == "Btn") {
        if (flags & 65536) return InspectFieldKind::PushButton;
        return flags & 32768 ? InspectFieldKind::RadioButton : InspectFieldKind::CheckBox;
    }
    if (type == "Ch")
        return flags & 131072 ? InspectFieldKind::ComboBox : InspectFieldKind::ListBox;
    if (type == "Sig") return InspectFieldKind::Signature;
    return InspectFieldKind::Other;
}

// Reads the field's own /V; a value on a parent is not inherited. Strings are decoded as PDF text
// strings, names as UTF-8, and a dictionary means something for signatures alone.
std::optional<std::string> field_value(InspectContext& context, ObjectView field,
                                       const std::optional<std::string>& type, WalkBudget& budget) {
    fz_context* ctx = context.fz();
    const std::optional<ObjectView> value = resolved_entry(context, field, "V");
    if (!value) return std::nullopt;
    switch (value->kind) {
        case ObjectKind::String: {
            const std::optional<std::string_view> bytes = context.text_bytes(*value);
            if (!bytes) return std::nullopt;
            return cos::decode_text_string(*bytes);
        }
        case ObjectKind::Name: {
            const std::optional<std::string_view> bytes = context.text_bytes(*value);
            if (!bytes) return std::nullopt;
            return base::utf8_lossy(*bytes);
        }
        case ObjectKind::Array: {
            std::string joined;
            bool first = true;
            // Elements that are not strings are skipped: `[(a) 5 (b)]` gives `a, b`. When the
            // budget runs out, what was joined so far is the value.
            for (std::size_t i = 0, n = array_length(ctx, *value); i < n && budget.take(); ++i) {
                const ObjectView element = resolve_or_self(context, array_element(ctx, *value, i));
                if (element.kind != ObjectKind::String) continue;
                const std::optional<std::string_view> bytes = context.text_bytes(element);
                if (!bytes) break;
                // Tracked by a flag and not by `joined` being empty, so an empty first string
                // keeps its separator: `[() (b)]` gives `, b`.
                if (!first) joined += ", ";
                joined += cos::decode_text_string(*bytes);
                first = false;
            }
            return joined;
        }
        case ObjectKind::Dictionary:
            if (type == "Sig") return "signed";
            return std::nullopt;
        default:
            return std::nullopt;
    }
}

// The page of a field's widget: its /P, else the first page listing the
// field or one of its widget kids.
std::optional<std::size_t> field_page(InspectContext& context, std::optional<ObjectId> field,
                                      const std::optional<ObjectView>& widget,
                                      const std::vector<ObjectView>& widget_kids) {
    if (widget) {
        // A /P that leads to no known page is not the end: the search falls through to the page
        // index.
        if (const std::optional<ObjectView> page = dict_entry(context, *widget, "P")) {
            if (const std::optional<std::size_t> index = destination_page_index(context, *page))
                return index;
        }
    }
    fz_context* ctx = context.fz();
    const AnnotationPages& pages = context.widget_page_index();
    std::optional<std::size_t> best;
    // Keeps the lowest page whatever the order of the calls: kids listed on pages 4 and 2 give 2.
    const auto consider = [&](ObjectId id) {
        const auto found = pages.find(id);
        if (found != pages.end() && (!best || found->second < *best)) best = found->second;
    };
    if (field) consider(*field);
    for (const ObjectView kid : widget_kids) {
        if (is_reference(kid)) consider(reference_id(ctx, kid));
    }
    return best;
}

// One field, already resolved; `id` when it was reached by reference.
void collect_resolved(InspectContext& context, std::optional<ObjectId> id,
                      std::optional<ObjectView> dict,
                      const std::optional<InheritedField>& inherited, FieldWalk& walk, int depth) {
    fz_context* ctx = context.fz();
    // An unreadable field leaves no record, but its id has already been marked visited by the
    // caller, so it is not tried again.
    if (!dict) return;

    InheritedField own;
    const std::string parent_name = inherited ? inherited->full_name : std::string();
    // Builds the dotted name: parent `a` and /T `b` give `a.b`. Without a /T the parent's name is
    // kept, and an empty parent name adds no leading dot.
    const std::optional<std::string> partial = dict_text(context, *dict, "T");
    if (!partial)
        own.full_name = parent_name;
    else if (parent_name.empty())
        own.full_name = *partial;
    else
        own.full_name = parent_name + "." + *partial;
    // Type and flags come from the nearest level that has them. `own` is passed to the children,
    // so a value set high up reaches a field several levels below. An /Ff that is not read as an
    // integer counts as absent.
    own.field_type = dict_name_text(context, *dict, "FT");
    if (!own.field_type && inherited) own.field_type = inherited->field_type;
    const std::optional<ObjectView> flags = dict_entry(context, *dict, "Ff");
    if (flags && flags->kind == ObjectKind::Integer)
        own.flags = integer_value(ctx, *flags);
    else if (inherited)
        own.flags = inherited->flags;

    std::vector<ObjectView> widget_kids;
    if (const std::optional<ObjectView> kids = resolved_entry(context, *dict, "Kids");
        kids && kids->kind == ObjectKind::Array) {
        std::vector<ObjectView> children;
        for (std::size_t i = 0, n = array_length(ctx, *kids); i < n; ++i) {
            // Returns without a record: with its kids half read, it is not known whether this is a
            // field or a group of fields.
            if (!walk.budget.take()) return;
            const ObjectView element = array_element(ctx, *kids, i);
            widget_kids.push_back(element);
            const std::optional<ObjectView> kid = object_dictionary(context, element);
            // A kid with a /T is a field in its own right; one without is taken as a mere widget
            // of this field.
            if (kid && has(context, *kid, "T")) children.push_back(element);
        }
        // One named kid makes this a group: it gets no record itself, and its unnamed kids are not
        // followed.
        if (!children.empty()) {
            for (const ObjectView child : children)
                collect_form_field(context, child, own, walk, depth + 1);
            return;
        }
    }

    InspectField record;
    record.kind = field_kind(own.field_type, own.flags.value_or(0));
    record.value = field_value(context, *dict, own.field_type, walk.budget);
    std::optional<ObjectView> widget;
    // Field and widget are often one dictionary, recognised by its /Rect. Otherwise the first kid
    // stands for the field and supplies the rectangle, the page and the widget's actions.
    if (has(context, *dict, "Rect"))
        widget = dict;
    else if (!widget_kids.empty())
        widget = object_dictionary(context, widget_kids.front());
    record.page_index = field_page(context, id, widget, widget_kids);
    record.has_actions = has(context, *dict, "AA") ||
                         (widget && (has(context, *widget, "AA") || has(context, *widget, "A")));
    if (widget) {
        if (const std::optional<ObjectView> rect = resolved_entry(context, *widget, "Rect"))
            record.rect = array_rect(ctx, *rect);
    }
    record.alternate_name = dict_text(context, *dict, "TU");
    // Moved out at the end, as nothing reads `own` afterwards.
    record.full_name = std::move(own.full_name);
    walk.fields.push_back(std::move(record));
}

}  // namespace

void collect_form_field(InspectContext& context, ObjectView field,
                        const std::optional<InheritedField>& inherited, FieldWalk& walk,
                        int depth) {
    // Checked before the id is marked, so a field turned away here is not recorded as visited. The
    // depth limit bounds nesting through direct dictionaries too, which have no id to remember.
    if (depth > kFieldDepth || walk.fields.size() >= context.limits().list_cap) return;
    std::optional<ObjectId> id;
    if (is_reference(field)) {
        id = reference_id(context.fz(), field);
        // Stops a /Kids entry that points back to an ancestor, and a field listed under two
        // parents.
        if (!walk.visited.insert(*id).second) return;
    }
    collect_resolved(context, id, object_dictionary(context, field), inherited, walk, depth);
}

// Climbs from a widget to the topmost field. With widget 12, parent 7 and grandparent 3 the answer
// is 3, unless 7 or 3 was visited already: then the form pass has dealt with that branch and
// nothing is returned. An unreadable dictionary on the way gives nothing either.
std::optional<ObjectId> find_widget_root_field(InspectContext& context, ObjectId widget,
                                               const FieldVisited& visited) {
    fz_context* ctx = context.fz();
    std::unordered_set<ObjectId, ObjectIdHash> chain{widget};
    ObjectId current = widget;
    while (true) {
        const SourceResult<ObjectView> dict = context.source().dictionary_by_id(current);
        if (!dict) return std::nullopt;
        const std::optional<ObjectView> parent = dict_entry(context, *dict, "Parent");
        // A /Parent that is missing or no reference ends the climb, and the dictionary reached
        // counts as the root.
        if (!parent || !is_reference(*parent)) {
            if (visited.contains(current)) return std::nullopt;
            return current;
        }
        const ObjectId parent_id = reference_id(ctx, *parent);
        // The chain holds the widget itself too, so a parent that points back to it fails to
        // insert. The size limit ends chains that are merely very long.
        if (!chain.insert(parent_id).second || chain.size() > kWidgetParentChain)
            return std::nullopt;
        if (visited.contains(parent_id)) return std::nullopt;
        current = parent_id;
    }
}

namespace {

void fields_pass(InspectContext& context, ObjectView catalog, FieldWalk& walk) {
    fz_context* ctx = context.fz();
    const std::optional<ObjectView> form_entry = dict_entry(context, catalog, "AcroForm");
    const std::optional<ObjectView> form =
        form_entry ? object_dictionary(context, *form_entry) : std::nullopt;
    if (!form) return;
    const std::optional<ObjectView> fields = resolved_entry(context, *form, "Fields");
    // A form without a usable /Fields array is not an error; the widget pass may still find its
    // fields.
    if (!fields || fields->kind != ObjectKind::Array) return;
    const std::size_t n = array_length(ctx, *fields);
    reserve_for(walk.fields, n, context.limits().list_cap);
    // Top-level fields inherit nothing. Each costs one unit of the budget, as each kid does
    // further down.
    for (std::size_t i = 0; i < n && walk.budget.take(); ++i)
        collect_form_field(context, array_element(ctx, *fields, i), std::nullopt, walk);
}

// Lists the field whose widget `element` is, unless listed or visited.
void widget_field(InspectContext& context, const ObjectView& element, FieldWalk& walk) {
    const std::optional<ObjectView> annot = object_dictionary(context, element);
    if (!annot || dict_name_text(context, *annot, "Subtype") != "Widget") return;
    // A widget with none of these keys belongs to no field.
    if (!has(context, *annot, "FT") && !has(context, *annot, "T") &&
        !has(context, *annot, "Parent"))
        return;
    // The climb starts from an object id, which a dictionary written directly into /Annots does
    // not have.
    if (!is_reference(element)) return;
    const std::optional<ObjectId> root =
        find_widget_root_field(context, reference_id(context.fz(), element), walk.visited);
    if (!root) return;
    // The order of the two tests matters: when the list is full, the root is not marked visited.
    if (walk.fields.size() >= context.limits().list_cap || !walk.visited.insert(*root).second)
        return;
    // Goes straight to `collect_resolved`, because `collect_form_field` would find the id just
    // inserted and return at once. The walk then comes down again from the root, so the widget's
    // sibling fields are listed as well.
    const SourceResult<ObjectView> field = context.source().dictionary_by_id(*root);
    collect_resolved(context, *root, field ? std::optional<ObjectView>(*field) : std::nullopt,
                     std::nullopt, walk, 0);
}

void widgets_pass(InspectContext& context, FieldWalk& walk) {
    fz_context* ctx = context.fz();
    // An /Annots array that several pages share is walked once: its widgets'
    // fields are all listed, or marked visited, the first time.
    std::unordered_set<const void*> walked;
    // An annotation that pages list again gives nothing new: its field was
    // listed or marked visited the first time, or it is no field's widget.
    base::IdSet looked_at;
    for (const PageEntries& page : context.page_entries()) {
        if (!page.annots) continue;
        const ObjectView annots = resolve_or_self(context, *page.annots);
        if (annots.kind != ObjectKind::Array) continue;
        if (!walked.insert(identity(annots)).second) continue;
        // Returning false ends the walk of this array only; the flag carries the stop on to the
        // loop over pages.
        bool spent = false;
        walk_elements(ctx, annots, [&](std::size_t, const ObjectView& element) {
            // Taken before the repeat check, so annotations seen before use up budget as well.
            if (!walk.budget.take()) {
                spent = true;
                return false;
            }
            if (is_reference(element)) {
                const ObjectId id = reference_id(ctx, element);
                if (!looked_at.insert(id.number, id.generation)) return true;
            }
            widget_field(context, element, walk);
            return true;
        });
        if (spent) return;
    }
}

}  // namespace

void read_form_fields(InspectContext& context, ObjectView catalog, StructureSummary& summary,
                      const std::vector<InspectField>* kept) {
    // Kept fields replace the list and skip both passes, but the flags below are still derived
    // from them.
    if (kept) {
        summary.form_fields = *kept;
    } else {
        // The walk appends straight to the summary's list, which is why nothing is copied back
        // afterwards.
        FieldWalk walk{summary.form_fields, {}, context.new_walk()};
        fields_pass(context, catalog, walk);
        widgets_pass(context, walk);
    }
    // Any action on a field counts, without a look at its type. The flag is only ever raised here,
    // so a script found elsewhere is not lost.
    if (std::any_of(summary.form_fields.begin(), summary.form_fields.end(),
                    [](const InspectField& field) { return field.has_actions; }))
        summary.has_javascript = true;

    // Read from the catalog, not from the form, and it takes effect only if the form has an /XFA
    // entry.
    const std::optional<ObjectView> needs = resolved_entry(context, catalog, "NeedsRendering");
    const bool needs_rendering =
        needs && needs->kind == ObjectKind::Boolean && bool_value(context.fz(), *needs);
    const std::optional<ObjectView> form_entry = dict_entry(context, catalog, "AcroForm");
    const std::optional<ObjectView> form =
        form_entry ? object_dictionary(context, *form_entry) : std::nullopt;
    // Must come after the fields are in place: an XFA form with no listed field is reported as
    // needing rendering even when the catalog does not say so. Without /XFA the value is left as
    // it was.
    if (form && has(context, *form, "XFA"))
        summary.xfa_needs_rendering = needs_rendering || summary.form_fields.empty();
}

}  // namespace ts::inspect
