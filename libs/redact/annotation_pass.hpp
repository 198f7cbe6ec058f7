#pragma once
// The annotations and form fields a redaction takes with it: the applied
// marks, whatever overlaps a mark (widgets included), every reply to a
// removed annotation and the pop-ups of removed ones; the fields of removed
// widgets are deleted whole once every page is done.
#include <initializer_list>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "cos/document.hpp"
#include "forms/field_model.hpp"
#include "redact/overlay.hpp"
#include "redact/redact_error.hpp"
#include "redact/redaction_context.hpp"
#include "redact/redaction_marks.hpp"

namespace ts::redact {

struct FieldWidgetEntry {
    ObjectId widget;
    std::string field;  // the field's full name
};

// Every widget of every field, fields in tree order, with the first entry
// of each widget found by a hash lookup.
class FieldWidgetIndex {
  public:
    FieldWidgetIndex() = default;
    FieldWidgetIndex(std::initializer_list<FieldWidgetEntry> entries);

    void add(FieldWidgetEntry entry);
    // The field of the widget's first entry; null when it has none.
    const std::string* field_of(ObjectId widget) const;

    std::size_t size() const { return entries_.size(); }
    const FieldWidgetEntry& operator[](std::size_t i) const { return entries_[i]; }

  private:
    std::vector<FieldWidgetEntry> entries_;
    std::unordered_map<ObjectId, std::size_t, ObjectIdHash> first_;
};

FieldWidgetIndex field_widget_index(const forms::FormFields& fields);

// The full names of the fields whose widgets left their pages, in the
// order first met, each once.
struct FieldsToDelete {
    std::vector<std::string> names;
    std::unordered_set<std::string> noted;

    void add(const std::string& name) {
        if (noted.insert(name).second) names.push_back(name);
    }
};

// An annotation that replies (/IRT) to another: its position in /Annots.
struct ReplyLink {
    std::size_t annotation;
    ObjectId target;

    friend bool operator==(const ReplyLink&, const ReplyLink&) = default;
};

// In /Annots order; widgets are never replies.
std::vector<ReplyLink> reply_links(std::span<const PageAnnotation> annotations);

// One page, right after its content was rewritten. `fields_to_delete`
// collects the full names of the fields whose widgets left the page.
RedactResult<void> remove_annotations_under_marks(cos::Document& document, ObjectId page,
                                                  const PageGroup& group,
                                                  std::span<const cos::Rect> mark_rects,
                                                  const FieldWidgetIndex& widgets,
                                                  FieldsToDelete& fields_to_delete,
                                                  RedactionReport& report);

// After the last page: each collected field that still exists is deleted.
RedactResult<void> delete_collected_fields(cos::Document& document,
                                           std::span<const std::string> names,
                                           RedactionReport& report);

}  // namespace ts::redact
