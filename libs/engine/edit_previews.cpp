/*
 * Removes one paragraph or added item from a copy of a document and saves the copy to bytes that a
 * separate render pool can draw. The entry points that take a session copy its document and then
 * join the same path as the one that is handed a copy, which reads no session at all. On that
 * path, refused edits, failed saves and exceptions all come back as error text. Moving text blocks
 * is different: it edits the session's own document.
 */
#include "engine/edit_previews.hpp"

#include <fmt/format.h>

#include <exception>
#include <limits>

#include "cos/incremental_save.hpp"
#include "edit/added_item_edits.hpp"
#include "edit/paragraph_preview.hpp"
#include "edit/text_group_move.hpp"
#include "engine/added_items_cache.hpp"
#include "engine/session_refresh.hpp"

namespace ts::engine {
namespace {

constexpr std::string_view kUnreadable = "the document can't be read";

// Page indexes count from 0 but the text counts from 1, so index 3 reads "page 4 does not exist".
// Other errors keep their own message.
std::string edit_error_text(const edit::EditError& error) {
    if (const auto* missing = std::get_if<edit::EditError::PageNotFound>(&error.value())) {
        // The largest index is shown unchanged, because adding 1 would wrap it round to 0.
        const std::size_t shown = missing->index == std::numeric_limits<std::size_t>::max()
                                      ? missing->index
                                      : missing->index + 1;
        return fmt::format("page {} does not exist", shown);
    }
    return error.message();
}

// Copies the document, takes the thing out of the copy and saves it; the
// session is only read.
template <class Remove>
std::expected<EditPreview, std::string> preview_of_copy(cos::Document copy,
                                                        const render::RenderOptions& options,
                                                        std::uint64_t page, Remove remove) {
    // A failed removal returns before the save, so a partly edited copy is never handed out as a
    // preview.
    try {
        if (auto removed = remove(copy); !removed) {
            return std::unexpected(edit_error_text(removed.error()));
        }
        auto bytes = cos::save_update(copy, refresh_save_options());
        if (!bytes) return std::unexpected(cos::pdf_error_text(bytes.error()));
        // The options travel with the bytes because they carry the session's password, which a
        // pool needs to open the saved copy of an encrypted file.
        return EditPreview{page, cos::share_bytes(std::move(*bytes)), options};
    } catch (const std::exception& failure) {
        return std::unexpected(std::string(failure.what()));
    } catch (...) {
        return std::unexpected(std::string("unknown error"));
    }
}

// The removal runs to its end before this returns, so the callers' lambdas may capture their
// arguments by reference.
template <class Remove>
std::expected<EditPreview, std::string> preview_of(const Session& session, std::uint64_t page,
                                                   Remove remove) {
    if (!session.document) return std::unexpected(std::string(kUnreadable));
    return preview_of_copy(cos::copy_document(*session.document), session.render_options, page,
                           std::move(remove));
}

}  // namespace

std::expected<EditPreview, std::string> preview_without_paragraph(const Session& session,
                                                                  std::uint64_t page,
                                                                  std::uint64_t paragraph) {
    return preview_of(session, page, [&](cos::Document& copy) {
        return edit::remove_paragraph_for_preview(copy, page, paragraph);
    });
}

std::expected<EditPreview, std::string> preview_without_paragraph(cos::Document copy,
                                                                  const render::RenderOptions& options,
                                                                  std::uint64_t page,
                                                                  std::uint64_t paragraph) {
    // The copy is moved along, not copied again; the options are only referenced until the preview
    // stores its own.
    return preview_of_copy(std::move(copy), options, page, [&](cos::Document& document) {
        return edit::remove_paragraph_for_preview(document, page, paragraph);
    });
}

std::expected<EditPreview, std::string> preview_without_added_item(const Session& session,
                                                                   std::uint64_t page,
                                                                   std::uint64_t item) {
    return preview_of(session, page, [&](cos::Document& copy) {
        return edit::delete_added_item(copy, page, item);
    });
}

// The session isn't const because its listing may have to be filled first. The item number counts
// from 0 among the added items of this page, not of the whole document.
std::expected<EditPreview, std::string> preview_without_added_text(Session& session,
                                                                   std::uint64_t page,
                                                                   std::uint64_t item) {
    if (!session.added_items_cache) refresh_added_items(session);
    // The search below consumes its list, so it works on a duplicate and the cached listing stays
    // whole. If there is still no listing after the refresh, the duplicate is empty and the item
    // counts as not found.
    std::deque<edit::AddedItem> items;
    if (session.added_items_cache) {
        items.assign(session.added_items_cache->items.begin(),
                     session.added_items_cache->items.end());
    }
    std::optional<edit::AddedItem> found;
    // Taking item + 1 entries leaves the wanted one in `found`. For item 1 in a listing with pages
    // 1, 0, 0, the first pass drops the page 1 entry and takes the first of page 0, and the second
    // pass takes the next. A number past the end stops at the first empty result.
    for (std::uint64_t i = 0; i <= item; ++i) {
        found = next_added_item_on_page(items, page);
        if (!found) break;
    }
    if (!found || !std::holds_alternative<edit::AddedText>(found->content)) {
        return std::unexpected(std::string("the selected added item is not text"));
    }
    // The same number is used again for the removal, so the listing and the removal must count a
    // page's items in the same order.
    return preview_without_added_item(session, page, item);
}

renderpool::RenderPool snapshot_render_pool(const EditPreview& preview) {
    return renderpool::start_render_pool(preview.bytes, 1, preview.options, false);
}

// Only the document is passed on, so nothing here touches the session's undo list or dirty flag.
std::expected<void, std::string> move_text_blocks(Session& session, std::uint64_t page,
                                                  std::span<const std::uint64_t> blocks, double dx,
                                                  double dy) {
    if (!session.document) return std::unexpected(std::string(kUnreadable));
    try {
        auto moved = edit::move_text_in_selection(*session.document, page, blocks, dx, dy);
        if (!moved) return std::unexpected(edit_error_text(moved.error()));
        return {};
    } catch (const std::exception& failure) {
        return std::unexpected(std::string(failure.what()));
    } catch (...) {
        return std::unexpected(std::string("unknown error"));
    }
}

std::vector<edit::PageFont> page_fonts(const Session& session, std::uint64_t page) {
    if (!session.document) return {};
    auto fonts = edit::collect_page_fonts(*session.document, page);
    // The reason for a failure is dropped: callers get the same empty list as without a document.
    return fonts ? std::move(*fonts) : std::vector<edit::PageFont>{};
}

std::optional<edit::AddedItem> next_added_item_on_page(std::deque<edit::AddedItem>& items,
                                                       std::uint64_t page) {
    while (!items.empty()) {
        // The item is moved out first, since pop_front destroys the element at the front.
        edit::AddedItem item = std::move(items.front());
        items.pop_front();
        if (item.page == page) return item;
    }
    return std::nullopt;
}

}  // namespace ts::engine
