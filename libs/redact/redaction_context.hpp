#pragma once
// What the redaction content interpreter is given, what it keeps while it
// walks a content, and what it hands back.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "content/operation.hpp"
#include "cos/geometry.hpp"
#include "cos/object.hpp"
#include "fonts/pdf_font.hpp"
#include "redact/marked_content_map.hpp"

namespace ts::redact {

// The counters of one Apply redactions run. The interpreter adds only to
// the glyph, image, path, form and marked-content counters.
struct RedactionReport {
    std::uint64_t marks_applied = 0;
    std::uint64_t pages_with_marks = 0;
    std::uint64_t glyphs_removed = 0;
    std::uint64_t images_removed = 0;
    std::uint64_t images_redacted = 0;
    std::uint64_t paths_removed = 0;
    std::uint64_t paths_clipped = 0;
    std::uint64_t forms_rewritten = 0;
    std::uint64_t forms_removed = 0;
    std::uint64_t annotations_removed = 0;
    std::uint64_t fields_removed = 0;
    std::uint64_t marked_content_cleaned = 0;
    std::uint64_t structure_elements_cleaned = 0;
    bool xfa_removed = false;
    // What the marks covered only in part but went whole, one line each as
    // the result names it ("form Fm1 (object 7 0) on page 1, removed whole:
    // its content could not be read"): the user did not ask for the rest.
    std::vector<std::string> removed_whole{};

    friend bool operator==(const RedactionReport&, const RedactionReport&) = default;
};

using ObjectId = cos::Reference;

struct ObjectIdHash {
    std::size_t operator()(const ObjectId& id) const noexcept {
        return std::hash<std::uint64_t>{}((std::uint64_t{id.number} << 16) | id.generation);
    }
};

using ObjectIdSet = std::unordered_set<ObjectId, ObjectIdHash>;
using SharedFont = std::shared_ptr<const fonts::PdfFont>;

// One top-level interpreter call may interpret this many operations, those
// of nested forms included, and decode this much form content: a form that
// draws another ten times, twelve levels deep, must not cost 10^12 passes.
inline constexpr std::uint64_t kInterpretedOperations = 20'000'000;
inline constexpr std::uint64_t kInterpretedFormBytes = std::uint64_t{1} << 30;

// One page (or one pass over it); shared with the forms it draws.
struct RedactionContext {
    // Sanitizing hidden text: the page's visible area.
    std::optional<cos::Rect> hidden_text_region{};
    std::vector<std::string> issued_names{};
    // The n of every "TSRedacted{n}" in issued_names, so that a page with
    // many replaced XObjects is not searched name by name.
    std::unordered_set<std::uint64_t> issued_numbers{};
    std::vector<cos::Rect> mark_rects{};  // page space, normalised
    std::reference_wrapper<RedactionReport> report;
    ObjectIdSet hidden_groups{};
    ObjectIdSet needed_hidden_groups{};
    std::unordered_map<ObjectId, bool, ObjectIdHash> visibility_cache{};
    std::unordered_map<ObjectId, bool, ObjectIdHash> xobject_oc_cache{};
    std::unordered_map<std::string, SharedFont> font_cache{};
    std::uint64_t hidden_count = 0;
    std::uint64_t form_depth = 0;
    // The forms being interpreted, outermost first. One drawn again from
    // inside itself is not drawn by viewers, so it is not looked into again:
    // a form that draws itself twice would otherwise cost 2^12 passes.
    std::vector<std::uint32_t> forms_open{};
    bool count_only = false;
    bool remove_hidden_layers = false;
    // What the current top-level call may still spend; set when it starts.
    std::uint64_t operations_left = kInterpretedOperations;
    std::uint64_t form_bytes_left = kInterpretedFormBytes;
};

RedactionContext new_redaction_context(std::vector<cos::Rect> mark_rects, bool count_only,
                                       RedactionReport& report);

struct FormStreamChange {
    ObjectId old_id;
    ObjectId new_id;
};

// A form drawn under a mark and copied with its content redacted. No
// changes when its marked content was too large to compare; the callers
// then cannot clean its tags and refuse.
struct RewrittenForm {
    std::optional<MarkedContentChanges> changes;
    FormStreamChange stream;
};

// A form a mark covers only in part that could not be looked into and so
// goes whole: `form` names it ("form Fm1 (object 7 0)"), `reason` says why.
struct FormRemovedWhole {
    std::string form;
    std::string reason;
};

// The result of one interpreter run over one content.
struct RedactedContent {
    // One per input stream: nothing when unchanged, else the new bytes.
    std::vector<std::optional<cos::Bytes>> new_streams;
    std::vector<std::pair<std::string, cos::Reference>> added_xobjects;
    // Tiling patterns copied with their cell content redacted: the caller
    // points these names of the content's /Pattern resources at the copies.
    std::vector<std::pair<std::string, cos::Reference>> redacted_patterns;
    // Patterns of paintings removed or redrawn under the marks (here or in
    // a form drawn from here): the caller drops those nothing paints with
    // any more, or their cells would stay in the file.
    std::vector<std::string> unpainted_patterns;
    std::vector<std::string> removed_xobject_names;
    std::vector<ObjectId> removed_xobjects;
    std::vector<cos::Object> removed_properties;
    std::vector<RewrittenForm> rewritten_forms;
    // Images partly under a mark whose samples cannot be edited, as a
    // message names them ("the image Im1 (object 12 0)", "an inline
    // image"): they are kept as they were, and applying marks refuses
    // rather than remove more than was marked.
    std::vector<std::string> uneditable_images;
    std::vector<FormRemovedWhole> forms_removed_whole;
    // Set when the content could not be fully examined; callers refuse then.
    std::optional<cos::PdfError> error;
    std::uint64_t found_count = 0;
    bool vertical_text = false;
    // Marks were pending over content (or a form under a mark) that could
    // not be parsed whole: what was skipped may be drawn by a viewer, so
    // nothing can be said about what lies under the marks.
    bool unreadable_content = false;
};

// Saved by "q", restored by "Q".
struct GraphicsState {
    SharedFont font;
    cos::Matrix ctm;
    double font_size = 0;
    double char_spacing = 0;
    double word_spacing = 0;
    std::int64_t render_mode = 0;
    double horizontal_scaling = 1.0;
    double leading = 0;
    double rise = 0;
    bool vertical = false;
    // The resource name of the last "Tf", for new operations that must name
    // the current font.
    std::string font_name{};
    // The "scn" / "SCN" that chose a pattern as the fill or stroke colour;
    // none while the colour is not a pattern.
    std::shared_ptr<const content::Operation> fill_pattern{};
    std::shared_ptr<const content::Operation> stroke_pattern{};
};

}  // namespace ts::redact
