/*
 * Decides which annotations of a page go with a redaction, rewrites the page's /Annots without
 * them, and deletes the form fields whose widgets went. remove_annotations_under_marks records its
 * choices in a Removals, remove_replies extends that record along the links from reply_links, and
 * is_dropped reads it when the kept array is built. A removed widget only puts its field's name in
 * fields_to_delete, looked up in a FieldWidgetIndex built beforehand. delete_collected_fields then
 * deletes those fields in one call.
 */
#include "redact/annotation_pass.hpp"

#include <algorithm>
#include <deque>
#include <unordered_map>
#include <utility>

#include "forms/field_deletion.hpp"
#include "forms/field_tree.hpp"
#include "redact/redaction_marks.hpp"
#include "redact/resource_dictionaries.hpp"

namespace ts::redact {
namespace {

// The comparison is strict, so rectangles that share only an edge do not overlap: with one ending
// at x = 200 and the other starting there, 200 < 200 is false. It expects x0 <= x1 and y0 <= y1.
bool overlaps(const cos::Rect& a, const cos::Rect& m) {
    return std::max(a.x0, m.x0) < std::min(a.x1, m.x1) &&
           std::max(a.y0, m.y0) < std::min(a.y1, m.y1);
}

// The removal list of one page: positions in /Annots, and the identifiers of
// the annotations stored as objects (the targets of replies and pop-ups).
struct Removals {
    explicit Removals(std::size_t count) : positions(count, false) {}

    // One flag for each entry of /Annots. An annotation written in place has no identifier, so
    // this is the only record of its removal.
    std::vector<bool> positions;
    ObjectIdSet set;
    // The same identifiers as `set`, in order of removal; remove_replies starts its walk from
    // them.
    std::vector<ObjectId> order;

    // True only when an annotation is removed for the first time, so callers can count on it. If
    // one object is listed at positions 2 and 5, the second call still flags position 5 but
    // returns false.
    bool add(std::size_t position, const std::optional<ObjectId>& id) {
        if (positions[position]) return false;
        positions[position] = true;
        // The same object listed twice is one annotation.
        if (!id) return true;
        if (!set.insert(*id).second) return false;
        order.push_back(*id);
        return true;
    }
};

// Matching is by object identifier, not by rectangle, so a pending mark lying exactly on an
// applied one is not taken for it.
bool is_applied_mark(const PageGroup& group, ObjectId id) {
    return std::any_of(group.marks.begin(), group.marks.end(),
                       [&](const RedactionMark& mark) { return mark.annotation == id; });
}

// Replies at any depth, one walk from each removed annotation to the
// annotations that answer it.
void remove_replies(std::span<const PageAnnotation> annotations, std::span<const ReplyLink> links,
                    Removals& removals, RedactionReport& report) {
    // Grouping the links by target first lets the walk find the answers to each annotation with
    // one lookup, wherever in /Annots they are listed.
    std::unordered_map<ObjectId, std::vector<std::size_t>, ObjectIdHash> replies;
    for (const ReplyLink& link : links) replies[link.target].push_back(link.annotation);
    std::deque<ObjectId> pending(removals.order.begin(), removals.order.end());
    while (!pending.empty()) {
        const ObjectId target = pending.front();
        pending.pop_front();
        const auto found = replies.find(target);
        if (found == replies.end()) continue;
        for (const std::size_t reply : found->second) {
            const std::optional<ObjectId>& id = annotations[reply].id;
            // This also ends the walk when replies form a ring: an annotation already removed is
            // not queued again.
            if (!removals.add(reply, id)) continue;
            ++report.annotations_removed;
            // A reply without an identifier cannot be the target of a reference, so the walk has
            // nothing to follow from it.
            if (id) pending.push_back(*id);
        }
    }
}

// Reads the finished removal record, so it must run after remove_replies. The /Parent test is what
// takes a pop-up along with its comment, and it also reaches pop-ups of removed replies.
bool is_dropped(const PageAnnotation& annotation, std::size_t position, const Removals& removals) {
    if (removals.positions[position]) return true;
    if (annotation.id && removals.set.contains(*annotation.id)) return true;
    const cos::Dictionary* dict = annotation.dict();
    if (dict == nullptr) return false;
    const cos::Object* parent = cos::dict_get(*dict, "Parent");
    return parent != nullptr && parent->as_ref() != nullptr &&
           removals.set.contains(*parent->as_ref());
}

}  // namespace

FieldWidgetIndex::FieldWidgetIndex(std::initializer_list<FieldWidgetEntry> entries) {
    for (const FieldWidgetEntry& entry : entries) add(entry);
}

void FieldWidgetIndex::add(FieldWidgetEntry entry) {
    // The index is taken before the push, so it is the position the new entry gets. try_emplace
    // leaves an existing key alone: after (30, box) and (30, twin), widget 30 still answers "box".
    first_.try_emplace(entry.widget, entries_.size());
    entries_.push_back(std::move(entry));
}

// The pointer leads into entries_, so a later add may invalidate it.
const std::string* FieldWidgetIndex::field_of(ObjectId widget) const {
    const auto found = first_.find(widget);
    return found == first_.end() ? nullptr : &entries_[found->second].field;
}

FieldWidgetIndex field_widget_index(const forms::FormFields& fields) {
    FieldWidgetIndex index;
    for (const forms::FormField& field : fields.fields) {
        for (const forms::FieldWidget& widget : field.widgets)
            index.add({widget.object, field.name});
    }
    return index;
}

std::vector<ReplyLink> reply_links(std::span<const PageAnnotation> annotations) {
    std::vector<ReplyLink> links;
    for (std::size_t position = 0; position < annotations.size(); ++position) {
        const cos::Dictionary* annotation = annotations[position].dict();
        if (annotation == nullptr) continue;
        const cos::Object* subtype = cos::dict_get(*annotation, "Subtype");
        if (subtype != nullptr && subtype->is_name("Widget")) continue;
        const cos::Object* target = cos::dict_get(*annotation, "IRT");
        // Only a reference can be matched with a removed object; a string or an in-place
        // dictionary under /IRT gives no link.
        if (target == nullptr || target->as_ref() == nullptr) continue;
        links.push_back({position, *target->as_ref()});
    }
    return links;
}

// Annotations written in place in /Annots are judged like those stored as
// objects: a comment under a mark goes whichever way it is stored.
RedactResult<void> remove_annotations_under_marks(cos::Document& document, ObjectId page,
                                                  const PageGroup& group,
                                                  std::span<const cos::Rect> mark_rects,
                                                  const FieldWidgetIndex& widgets,
                                                  FieldsToDelete& fields_to_delete,
                                                  RedactionReport& report) {
    // Keeps the page object alive while page_dict points into it.
    const cos::SharedObject stored = cos::get_object(document, page.number);
    const cos::Dictionary* page_dict = dictionary_of(*stored);
    const std::vector<PageAnnotation> annotations =
        page_dict ? read_page_annotations(document, *page_dict) : std::vector<PageAnnotation>{};

    Removals removals(annotations.size());
    for (std::size_t position = 0; position < annotations.size(); ++position) {
        const PageAnnotation& entry = annotations[position];
        const cos::Dictionary* annotation = entry.dict();
        if (annotation == nullptr) continue;
        const cos::Object* subtype = cos::dict_get(*annotation, "Subtype");
        // A pop-up goes only with its parent; a Redact annotation only when
        // it is one of the marks applied now.
        if (subtype != nullptr && subtype->is_name("Popup")) continue;
        if (subtype != nullptr && subtype->is_name("Redact")) {
            if (entry.id && is_applied_mark(group, *entry.id)) removals.add(position, entry.id);
            continue;
        }
        const std::optional<cos::Rect> rect =
            read_annotation_rect(document, cos::dict_get(*annotation, "Rect"));
        if (!rect) continue;
        if (std::none_of(mark_rects.begin(), mark_rects.end(),
                         [&](const cos::Rect& mark) { return overlaps(*rect, mark); })) {
            continue;
        }
        // A second listing of the same object is flagged for removal, but its field and the count
        // are left alone.
        if (!removals.add(position, entry.id)) continue;
        if (subtype != nullptr && subtype->is_name("Widget")) {
            // Widgets are not counted as annotations; they show up in the report through the
            // fields deleted later.
            const std::string* field = entry.id ? widgets.field_of(*entry.id) : nullptr;
            if (field != nullptr) fields_to_delete.add(*field);
        } else {
            ++report.annotations_removed;
        }
    }
    // Runs once every direct removal is known, since the walk starts from all of them. Applied
    // marks are among them, so replies to a mark go too.
    remove_replies(annotations, reply_links(annotations), removals, report);

    cos::Array kept;
    for (std::size_t position = 0; position < annotations.size(); ++position) {
        if (!is_dropped(annotations[position], position, removals)) {
            kept.push_back(annotations[position].element);
        }
    }
    // The change is made on a copy and stored with set_object, as the object from get_object is
    // shared.
    cos::Object page_object = cos::clone_object(*cos::get_object(document, page.number));
    cos::Dictionary* dict = dictionary_of(page_object);
    if (dict == nullptr) return std::unexpected(cos::PdfError::not_dictionary(page));
    // The page gets a direct array even if /Annots was a reference to one, and no /Annots at all
    // when nothing is left.
    if (kept.empty()) {
        cos::dict_remove(*dict, "Annots");
    } else {
        cos::dict_set(*dict, "Annots", cos::Object(std::move(kept)));
    }
    cos::set_object(document, page.number, page.generation, std::move(page_object));
    return {};
}

RedactResult<void> delete_collected_fields(cos::Document& document,
                                           std::span<const std::string> names,
                                           RedactionReport& report) {
    // All at once: a page of many widgets under a mark must not read the
    // whole form again for each of its fields.
    auto deleted = forms::delete_fields(document, names);
    if (!deleted) return std::unexpected(RedactError::Form{deleted.error()});
    // Counts what was really deleted, not the names asked for: "box", "gone already", "box" adds
    // one.
    report.fields_removed += deleted->size();
    return {};
}

}  // namespace ts::redact
