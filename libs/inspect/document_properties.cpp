/*
 * Fills the summary with what belongs to the document as a whole: the /Info texts, catalog flags,
 * page transitions and embedded files. Page labels, bookmarks, annotations, form fields and layers
 * are handed to their own readers. All of them write to one summary in a fixed order, and the
 * lists filled here stop at the context's list cap. Bad or absent values fall back to a default or
 * leave the field unset, so one broken entry does not stop the rest.
 */
#include "inspect/document_properties.hpp"

#include <cmath>
#include <optional>
#include <string_view>

#include "inspect/annotations.hpp"
#include "inspect/attachments.hpp"
#include "inspect/bookmark_outline.hpp"
#include "inspect/form_fields.hpp"
#include "inspect/layers.hpp"
#include "inspect/list_reserve.hpp"
#include "inspect/name_trees.hpp"
#include "inspect/object_readers.hpp"
#include "inspect/page_labels.hpp"
#include "inspect/value_readers.hpp"

namespace ts::inspect {

namespace {

void read_info(InspectContext& context, StructureSummary& summary) {
    // /Info hangs off the trailer, so these texts can be read even when the catalog cannot.
    const std::optional<ObjectView> info =
        dictionary_entry(context, context.source().trailer(), "Info");
    if (!info) return;
    summary.title = dict_text(context, *info, "Title");
    summary.author = dict_text(context, *info, "Author");
    summary.subject = dict_text(context, *info, "Subject");
    summary.keywords = dict_text(context, *info, "Keywords");
    summary.creator = dict_text(context, *info, "Creator");
    summary.producer = dict_text(context, *info, "Producer");
    summary.custom_info = custom_info_entries(context, *info, kCustomInfoEntries);
}

bool marked(InspectContext& context, ObjectView catalog) {
    const std::optional<ObjectView> mark_info = dictionary_entry(context, catalog, "MarkInfo");
    if (!mark_info) return false;
    const std::optional<ObjectView> flag = dict_entry(context, *mark_info, "Marked");
    // Only a Boolean true counts; a missing flag or a value of another kind reads as false.
    return flag && flag->kind == ObjectKind::Boolean && bool_value(context.fz(), *flag);
}

// /Dur when it is zero or positive and finite.
std::optional<float> usable_duration(InspectContext& context,
                                    const std::optional<ObjectView>& entry) {
    if (!entry) return std::nullopt;
    const ObjectView value = resolve_or_self(context, *entry);
    if (value.kind != ObjectKind::Integer && value.kind != ObjectKind::Real) return std::nullopt;
    const float duration = real_value(context.fz(), value);
    if (!std::isfinite(duration) || duration < 0.0f) return std::nullopt;
    // Negative zero passes the test above, since -0.0 < 0.0 is false; this turns it into plain
    // zero.
    return duration == 0.0f ? 0.0f : duration;
}

// No value stands for the name /None alone. A missing entry, another kind of value or an unlisted
// angle gives 0, so 90 stays 90 while 45 and 360 become 0.
std::optional<std::uint16_t> transition_direction(InspectContext& context, ObjectView trans) {
    const std::optional<ObjectView> entry = dict_entry(context, trans, "Di");
    if (!entry) return 0;
    const ObjectView value = resolve_or_self(context, *entry);
    if (value.kind == ObjectKind::Name && name_bytes(context.fz(), value) == "None")
        return std::nullopt;
    if (value.kind != ObjectKind::Integer) return 0;
    const std::int64_t degrees = integer_value(context.fz(), value);
    if (degrees == 90 || degrees == 180 || degrees == 270 || degrees == 315)
        return static_cast<std::uint16_t>(degrees);
    return 0;
}

void read_embedded_files(InspectContext& context, ObjectView catalog, StructureSummary& summary) {
    const std::optional<ObjectView> names = dictionary_entry(context, catalog, "Names");
    if (!names) return;
    if (const std::optional<ObjectView> files =
            dictionary_entry(context, *names, "EmbeddedFiles")) {
        const std::vector<NameTreePair> pairs = flatten_name_tree(context, *files);
        reserve_for(summary.attachments, pairs.size(), context.limits().list_cap);
        for (std::size_t i = 0; i < pairs.size(); ++i) {
            // The cap covers the whole list, including attachments that were there before this
            // call.
            if (summary.attachments.size() >= context.limits().list_cap) break;
            summary.attachments.push_back(
                attachment_entry(context, pairs[i].key, pairs[i].value,
                                 AttachmentLocator{AttachmentLocator::Named{pairs[i].key, i}}));
        }
    }
    // The entry's presence is enough; the scripts below it are not read. This stands outside the
    // block above, so it also works without /EmbeddedFiles.
    if (dict_entry(context, *names, "JavaScript")) summary.has_javascript = true;
}

// Looks only at the /S of the open action itself, not at actions chained after it.
bool opens_with_script(InspectContext& context, ObjectView catalog) {
    const std::optional<ObjectView> action = dictionary_entry(context, catalog, "OpenAction");
    if (!action) return false;
    const std::optional<ObjectView> kind = dict_entry(context, *action, "S");
    if (!kind) return false;
    const ObjectView name = resolve_or_self(context, *kind);
    return name.kind == ObjectKind::Name && name_bytes(context.fz(), name) == "JavaScript";
}

}  // namespace

// Adds at most one record per page, in page order. Pages with neither a usable /Dur nor a /Trans
// dictionary get none, so page_index, not the position in the list, tells which page a record
// belongs to.
void read_page_transitions(InspectContext& context, StructureSummary& summary) {
    const std::vector<PageEntries>& pages = context.page_entries();
    for (std::size_t index = 0; index < pages.size(); ++index) {
        if (summary.transitions.size() >= context.limits().list_cap) return;
        const PageEntries& page = pages[index];
        if (!page.dict) continue;
        PageTransition transition;
        transition.page_index = index;
        // How long the page is shown, from the page's own /Dur. The length of the effect is
        // transition_duration, from /D in the transition dictionary.
        transition.duration = usable_duration(context, page.dur);
        if (const std::optional<ObjectView> trans =
                page.trans ? object_dictionary(context, *page.trans) : std::nullopt) {
            const std::optional<std::string> style = dict_name_text(context, *trans, "S");
            transition.style = style ? transition_style(*style) : TransitionStyle::R;
            const std::optional<float> length = dict_number(context, *trans, "D");
            // Zero is kept as a valid length, while a missing or negative one becomes 1 second: 0
            // stays 0 and -2 gives 1.
            transition.transition_duration = length && *length >= 0.0f ? *length : 1.0f;
            // A missing name compares unequal to "V", so absent and unknown values both give
            // horizontal. The next line makes inward the default in the same way.
            transition.horizontal = dict_name_text(context, *trans, "Dm") != "V";
            transition.inward = dict_name_text(context, *trans, "M") != "O";
            transition.direction = transition_direction(context, *trans);
            const std::optional<float> scale = dict_number(context, *trans, "SS");
            // Unlike the length above, a scale of zero is refused and becomes 1.
            transition.scale = scale && *scale > 0.0f ? *scale : 1.0f;
            const std::optional<ObjectView> opaque = dict_entry(context, *trans, "B");
            const ObjectView flag = opaque ? resolve_or_self(context, *opaque) : ObjectView{};
            transition.opaque = flag.kind == ObjectKind::Boolean && bool_value(context.fz(), flag);
        } else if (transition.duration) {
            // A page with a duration but no transition dictionary still needs a record to carry
            // that duration, so the style says that there is no effect.
            transition.style = TransitionStyle::None;
            transition.direction = 0;
        } else {
            continue;
        }
        summary.transitions.push_back(transition);
    }
}

// Encryption and /Info come before the catalog is needed, so they are filled even when it fails to
// load; everything after that return depends on it. kept_fields is only passed on to the form
// field reader.
void read_document_properties(InspectContext& context, StructureSummary& summary,
                              const std::vector<InspectField>* kept_fields) {
    summary.encrypted = context.source().is_encrypted();
    read_info(context, summary);
    const SourceResult<ObjectView> catalog = context.source().catalog();
    if (!catalog) return;
    summary.marked = marked(context, *catalog);
    read_page_labels(context, *catalog, summary);
    read_bookmark_outline(context, *catalog, summary);
    collect_annotations(context, summary);
    read_page_transitions(context, summary);
    read_form_fields(context, *catalog, summary, kept_fields);
    read_layers(context, *catalog, summary);
    read_embedded_files(context, *catalog, summary);
    // Only ever sets the flag. Assigning the result directly would clear a true that the /Names
    // entry had already set.
    if (opens_with_script(context, *catalog)) summary.has_javascript = true;
}

}  // namespace ts::inspect
