#pragma once
// Backgrounds for in-place editing: the page saved from a copy without the
// paragraph or added item being edited, rendered by a pool of its own. The
// session's document is never changed by a preview.
#include <cstdint>
#include <deque>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "cos/object.hpp"
#include "edit/added_items.hpp"
#include "edit/page_fonts.hpp"
#include "engine/engine.hpp"
#include "render/render_request.hpp"
#include "renderpool/render_pool.hpp"

namespace ts::engine {

struct EditPreview {
    std::uint64_t page = 0;
    cos::SharedBytes bytes;
    render::RenderOptions options;
};

std::expected<EditPreview, std::string> preview_without_paragraph(const Session& session,
                                                                  std::uint64_t page,
                                                                  std::uint64_t paragraph);
// The same from a copy of the session's document the caller made, so that a
// worker thread can run it while the session changes.
std::expected<EditPreview, std::string> preview_without_paragraph(cos::Document copy,
                                                                  const render::RenderOptions& options,
                                                                  std::uint64_t page,
                                                                  std::uint64_t paragraph);
std::expected<EditPreview, std::string> preview_without_added_item(const Session& session,
                                                                   std::uint64_t page,
                                                                   std::uint64_t item);
// Only for a text item; fills the session's added-item listing if needed.
std::expected<EditPreview, std::string> preview_without_added_text(Session& session,
                                                                   std::uint64_t page,
                                                                   std::uint64_t item);

renderpool::RenderPool snapshot_render_pool(const EditPreview& preview);

// Moves the selected text blocks of the session's document itself.
std::expected<void, std::string> move_text_blocks(Session& session, std::uint64_t page,
                                                  std::span<const std::uint64_t> blocks, double dx,
                                                  double dy);

// Empty without an editable document or when the fonts can't be collected.
std::vector<edit::PageFont> page_fonts(const Session& session, std::uint64_t page);

// The next item of the page, taken out; the items passed over are dropped.
std::optional<edit::AddedItem> next_added_item_on_page(std::deque<edit::AddedItem>& items,
                                                       std::uint64_t page);

}  // namespace ts::engine
