/*
 * Gathers text into located units for the assistant, or gives a refusal sentence instead. The
 * selection path checks copy permission, then tries the kinds of selection in a fixed order and
 * answers from the first that applies. The page path walks a prepared page list and looks at a
 * cancel flag between pages. The thread bodies wrap either outcome in one message. Page numbers
 * are zero-based in the state and raised by one in the locations.
 */
#include "ui/local_ai/content_snapshots.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <variant>

#include "base/white_space.hpp"
#include "engine/permission_queries.hpp"
#include "text/text_queries.hpp"
#include "ui/canvas/page_selection.hpp"
#include "ui/canvas/tab_state.hpp"
#include "ui/editing/editing_tab_record.hpp"
#include "ui/prepare/prepare_state.hpp"

namespace ts::ui {

namespace {

// A UTF-8 continuation byte masks to 0x80. In "caf\xc3\xa9" offset 3 holds 0xC3, a lead byte, and
// passes; offset 4 holds 0xA9 and fails. An offset past the end is false without reading a byte.
bool on_character_boundary(std::string_view text, std::size_t at) {
    return at == 0 || at == text.size() ||
           (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80);
}

// The text of the paragraph open in the editor: its selected range when it
// has one (which must still lie on character boundaries of its text).
std::expected<std::string_view, std::string> text_object_text(const TextEditSession& object) {
    const std::string_view text = object.text;
    if (!object.selection) return text;
    const auto [start, end] = *object.selection;
    if (start > end || end > text.size() || !on_character_boundary(text, start) ||
        !on_character_boundary(text, end))
        return std::unexpected(std::string("The text selection changed. Select it again."));
    // The checks above give start <= end, so the unsigned difference cannot wrap. The result is a
    // view into the session's text and must be used before that text changes.
    return text.substr(start, end - start);
}

// The text of the added item the selection holds: the `index`-th item of
// its page, when it is a text box.
std::optional<std::string> added_item_text(const engine::Session& session,
                                           const AddedItemRef& ref) {
    const edit::AddedItems* listed = session.added_items_cache.if_ready();
    if (!listed) return std::nullopt;
    // Counts the items of ref.page alone, not list positions. With items on pages 0, 1 and 1, the
    // reference {1, 1} skips the first, passes the second while seen is 0, and stops at the third.
    std::uint64_t seen = 0;
    for (const edit::AddedItem& item : listed->items) {
        if (item.page != ref.page) continue;
        if (seen++ != ref.item_index) continue;
        if (const auto* text = std::get_if<edit::AddedText>(&item.content)) return text->text;
        return std::nullopt;
    }
    return std::nullopt;
}

// Bounds the loop over a selection: of 5000 selected boxes the first 2000 are looked at, with or
// without a label.
constexpr std::size_t kMaxExaminedObjects = 2000;

// The selection's page text as shown, white space collapsed; none while
// the page's text is not extracted.
std::optional<std::string> shown_page_text(const DocumentTab& tab, std::uint64_t page) {
    const auto cached = tab.caches.page_texts.find(page);
    if (cached == tab.caches.page_texts.end() || !cached->second) return std::nullopt;
    const render::PageText& text = *cached->second;
    // Labels go through the same collapsing before they are searched for here, so differing line
    // breaks or runs of spaces do not hide a match.
    return base::normalize_whitespace(text::join_text_runs(text, 0, text.size()));
}

// The texts of the selected page objects. A text region's text comes from
// the content stream, which may draw it differently or not at all, so it
// must be found in the page's shown text; an added text box's text is its
// own.
SnapshotResult object_snapshot(const DocumentTab& tab, local_ai::ContentSnapshot snapshot) {
    const ObjectSelection& selection = tool_record<EditingTabRecord>(tab).object_selection;
    const std::optional<std::string> page_text = shown_page_text(tab, selection.selection_page);
    const std::size_t count = std::min(selection.selected_boxes.size(), kMaxExaminedObjects);
    for (std::size_t i = 0; i < count; ++i) {
        const PageObjectBox& object = selection.selected_boxes[i];
        // Objects without a label are passed over, so a selection of pictures alone gives a
        // snapshot without units, not a refusal.
        if (!object.label) continue;
        if (object.source != edit::ObjectSource::AddedItem) {
            const std::string collapsed = base::normalize_whitespace(*object.label);
            // One unverified region refuses the whole selection. The empty label needs its own
            // test, because find of an empty string succeeds at position 0.
            if (!page_text || collapsed.empty() || page_text->find(collapsed) == std::string::npos)
                return std::unexpected(
                    std::string("This object has no verified displayed text. Select its visible "
                                "text instead."));
        }
        const std::string location =
            fmt::format("Page {} / selected {} {}", selection.selection_page + 1, object.kind,
                        object.index + 1);
        // The label goes in as it was, not in its collapsed form. When add_text returns false the
        // loop ends and the units gathered so far are kept.
        if (!local_ai::add_text(snapshot, location, *object.label)) break;
    }
    return snapshot;
}

std::string_view page_scope_label(std::uint64_t scope) {
    if (scope == 1) return "Current PDF page snapshot";
    if (scope == 2) return "Selected PDF pages snapshot";
    return "PDF text snapshot";
}

}  // namespace

local_ai::ContentSnapshot new_content_snapshot(std::string_view label) {
    local_ai::ContentSnapshot snapshot;
    snapshot.label = local_ai::clean_text(label);
    return snapshot;
}

bool copying_permitted(const engine::Session& session) {
    return engine::check_copy_permission(session).has_value();
}

std::string copy_refusal_text() {
    return engine::EngineError::with_text(engine::EngineError::Kind::NotPermitted,
                                          "copying text and images")
        .message();
}

SnapshotResult local_ai_selection_snapshot(const engine::Session& session, const DocumentTab& tab) {
    const EditingTabRecord& record = tool_record<EditingTabRecord>(tab);
    // Asked before any look at the selection, so a file that forbids copying gives the same
    // sentence whatever is selected.
    if (!copying_permitted(session)) return std::unexpected(copy_refusal_text());
    local_ai::ContentSnapshot snapshot = new_content_snapshot(kSelectionLabel);
    if (tool_record<PrepareState>(tab).selected)
        return std::unexpected(std::string("Select readable text from the form before asking."));
    const ObjectSelection& objects = record.object_selection;
    if (!objects.selected_boxes.empty()) {
        // The boxes carry the edit count they were made at; a differing count means they may
        // describe content that has since changed. This comes before the active check, so stale
        // boxes refuse even when inactive, while current but inactive ones fall through to the
        // sources below.
        if (objects.document_stamp != session.edit_count)
            return std::unexpected(std::string("The document changed. Select the object again."));
        if (objects.selection_active) return object_snapshot(tab, std::move(snapshot));
    }
    if (record.image_selection.mode != ImageMode::NothingSelected)
        return std::unexpected(std::string(kNoImageText));
    if (record.text_edit) {
        const auto text = text_object_text(*record.text_edit);
        if (!text) return std::unexpected(text.error());
        local_ai::add_text(
            snapshot, fmt::format("Page {} / selected text object", record.text_edit->page + 1),
            *text);
        return snapshot;
    }
    if (record.selected_added_item) {
        const AddedItemRef& ref = *record.selected_added_item;
        if (const auto text = added_item_text(session, ref))
            local_ai::add_text(snapshot, fmt::format("Page {} / selected added text", ref.page + 1),
                               *text);
        // A picture or a vanished item ends here with no units; it does not fall back to the
        // page's text selection.
        return snapshot;
    }
    const std::optional<std::string> text = selected_text(tab);
    if (!text) return std::unexpected(std::string("Select readable text or a text object first."));
    const auto quads = selection_quads(tab, tab.pages);
    // The quads tell which page the selection is on, which need not be the page in view; the
    // current page serves when there are none.
    const std::uint64_t page = quads ? quads->first : tab.view.current_page;
    local_ai::add_text(snapshot, fmt::format("Page {} / text selection", page + 1), *text);
    return snapshot;
}

SnapshotResult page_text_snapshot(const PageTextPages& job, const std::atomic<bool>& cancel) {
    local_ai::ContentSnapshot snapshot = new_content_snapshot(page_scope_label(job.scope));
    // Set before the loop, so the mark is there even when reading stops early.
    snapshot.truncated = job.truncated;
    // One renderer for all the pages: the document is parsed once.
    engine::PagePictureSource source = engine::page_picture_source(job.document);
    for (const std::uint64_t page : job.pages) {
        // Looked at once per page: a cancel takes effect before the next page, and the texts
        // already gathered are dropped.
        if (cancel.load()) return std::unexpected(std::string("Preview cancelled."));
        auto text = engine::page_plain_text(source, page);
        if (!text) return std::unexpected(std::move(text.error()));
        if (!local_ai::add_text(snapshot, fmt::format("Page {}", page + 1), *text)) break;
    }
    return snapshot;
}

void run_selection_worker(local_ai::WorkerSender sender, SnapshotResult ready) {
    sender.send(local_ai::ContentReady{std::move(ready)});
}

void run_image_worker(local_ai::WorkerSender sender, std::optional<std::string> refusal) {
    sender.send(local_ai::ContentReady{
        std::unexpected(refusal ? std::move(*refusal) : std::string(kNoImageText))});
}

void run_page_text_worker(local_ai::WorkerSender sender, PageTextJob job,
                          const std::atomic<bool>& cancel) {
    // A job that failed while being prepared still sends its message, so the receiver gets an
    // answer in either case.
    if (!job) {
        sender.send(local_ai::ContentReady{std::unexpected(std::move(job.error()))});
        return;
    }
    sender.send(local_ai::ContentReady{page_text_snapshot(*job, cancel)});
}

}  // namespace ts::ui
