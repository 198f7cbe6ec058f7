/*
 * Narrows the redraw after an edit to the pages it touched. Some edits carry their page and are
 * simply asked for it; edits of form fields are told by their type, and their pages come from
 * comparing the fields before and after. A page found either way can then be invalidated in its
 * tab, where pictures are kept but marked stale, and tiles, texts and errors are dropped. Nothing
 * here renders or applies an edit; the caller joins the steps.
 */
#include "ui/editing/edit_redraw.hpp"

#include <string_view>
#include <unordered_map>

#include "base/overloaded.hpp"
#include "ui/canvas/page_selection.hpp"
#include "ui/editing/field_equality.hpp"

namespace ts::ui {

namespace {

namespace edits = engine::edits;

// A widget without a page adds nothing, and the set keeps one entry for a page that holds several
// widgets.
void add_widget_pages(std::set<std::uint64_t>& pages, const forms::FormField& field) {
    for (const forms::FieldWidget& widget : field.widgets) {
        if (widget.page) pages.insert(*widget.page);
    }
}

}  // namespace

void invalidate_page(DocumentTab& tab, std::uint64_t page) {
    PageCaches& caches = tab.caches;
    // The old image stays in the cache and is only marked, so it remains at hand until a new one
    // replaces it. Thumbnails are treated the same way below.
    if (auto image = caches.page_images.find(page); image != caches.page_images.end())
        image->second.stale = true;
    if (caches.thumbnails.contains(page)) caches.stale_thumbnails.insert(page);
    // A page can have several tiles and the key holds more than the page, so all tiles are looked
    // at. The texture is queued for release before its entry goes, because the entry holds the
    // handle.
    std::erase_if(caches.page_tiles, [&](const auto& tile) {
        if (tile.first.page != page) return false;
        caches.textures_to_release.push_back(tile.second.texture);
        return true;
    });
    caches.page_texts.erase(page);
    // Forgetting a failure lets the page be tried again, since the edit may have changed what made
    // it fail.
    caches.failed_pages.erase(page);
    caches.text_errors.erase(page);
    caches.pending_since.erase(page);
    // The selection refers to the page text dropped above. One on another page is kept.
    if (tab.view.text_selection && tab.view.text_selection->page == page)
        tab.view.text_selection.reset();
    // Matches are forgotten for the whole tab, not just for this page.
    forget_find_matches(tab);
}

// Empty means that the edit carries no single page, not that it changes none: RotatePages takes a
// list of pages and ends in the catch-all.
std::optional<std::uint64_t> edited_page(const engine::DocumentEdit& edit) {
    // The generic lambda is picked only when no exact type matches. A new kind of edit with a page
    // therefore compiles without a line of its own, but gives no page until it has one.
    return std::visit(
        base::Overloaded{
            [](const edits::AddComment& e) -> std::optional<std::uint64_t> {
                return e.comment.page;
            },
            [](const edits::DeleteComment& e) -> std::optional<std::uint64_t> { return e.page; },
            [](const edits::EditComment& e) -> std::optional<std::uint64_t> { return e.page; },
            [](const edits::Reply& e) -> std::optional<std::uint64_t> { return e.page; },
            [](const edits::SetStatus& e) -> std::optional<std::uint64_t> { return e.page; },
            [](const edits::MoveComment& e) -> std::optional<std::uint64_t> { return e.page; },
            [](const edits::ResizeComment& e) -> std::optional<std::uint64_t> { return e.page; },
            [](const edits::SetCommentProperties& e) -> std::optional<std::uint64_t> {
                return e.page;
            },
            [](const edits::SetFillColour& e) -> std::optional<std::uint64_t> { return e.page; },
            [](const edits::SetFontSize& e) -> std::optional<std::uint64_t> { return e.page; },
            [](const edits::SetNoteProperties& e) -> std::optional<std::uint64_t> {
                return e.page;
            },
            [](const edits::EditLiveText& e) -> std::optional<std::uint64_t> { return e.page; },
            [](const edits::EditParagraphText& e) -> std::optional<std::uint64_t> {
                return e.page;
            },
            [](const edits::ImageOperation& e) -> std::optional<std::uint64_t> { return e.page; },
            [](const edits::MoveObjects& e) -> std::optional<std::uint64_t> { return e.page; },
            [](const edits::AddText& e) -> std::optional<std::uint64_t> { return e.page; },
            [](const edits::AddImage& e) -> std::optional<std::uint64_t> { return e.page; },
            [](const edits::EditAddedItem& e) -> std::optional<std::uint64_t> { return e.page; },
            [](const edits::DeleteAddedItem& e) -> std::optional<std::uint64_t> { return e.page; },
            [](const edits::ReplaceAddedImage& e) -> std::optional<std::uint64_t> {
                return e.page;
            },
            [](const auto&) -> std::optional<std::uint64_t> { return std::nullopt; },
        },
        edit.kind);
}

// Running a script counts as a field edit because it can change field values.
bool is_field_edit(const engine::DocumentEdit& edit) {
    return edit.as<edits::FillField>() || edit.as<edits::ClearForm>() ||
           edit.as<edits::AddField>() || edit.as<edits::SetFieldProperties>() ||
           edit.as<edits::SetFieldImage>() || edit.as<edits::DuplicateField>() ||
           edit.as<edits::DeleteField>() || edit.as<edits::SetFieldScript>() ||
           edit.as<edits::RunJavaScript>();
}

// `pages` gathers where a changed field was or is; `names` holds only fields that are new or have
// a new value. A field that merely moved adds its pages but not its name.
FieldChanges changed_fields(std::span<const forms::FormField> before,
                            std::span<const forms::FormField> after) {
    // Forms with thousands of fields are paired by name in one pass each.
    std::unordered_map<std::string_view, const forms::FormField*> old_by_name;
    old_by_name.reserve(before.size());
    // The keys are views of the names in `before`, so that list must stay in place during the
    // call. If a name occurs twice, the first field is kept.
    for (const forms::FormField& field : before) old_by_name.try_emplace(field.name, &field);
    std::unordered_map<std::string_view, bool> new_names;
    new_names.reserve(after.size());

    FieldChanges changes;
    for (const forms::FormField& field : after) {
        new_names.try_emplace(field.name, true);
        const auto old = old_by_name.find(field.name);
        if (old == old_by_name.end()) {
            add_widget_pages(changes.pages, field);
            changes.names.insert(field.name);
        } else if (!fields_equal(*old->second, field)) {
            // Both sides are needed: a widget moved from page 2 to page 5 has to vanish from 2 and
            // appear on 5.
            add_widget_pages(changes.pages, *old->second);
            add_widget_pages(changes.pages, field);
            if (old->second->value != field.value) changes.names.insert(field.name);
        }
    }
    for (const forms::FormField& field : before) {
        // A removed field has only its old widgets to go by. Its pages are redrawn, but its name
        // is not reported.
        if (!new_names.contains(field.name)) add_widget_pages(changes.pages, field);
    }
    return changes;
}

}  // namespace ts::ui
