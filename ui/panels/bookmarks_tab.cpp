/*
 * Draws the Bookmarks tab, its search box and options menu, and the buttons in a side panel's
 * header. show_bookmarks_tab gathers the frame's state into a BookmarkRowsContext, bookmark_tree
 * draws the rows in view through bookmark_row, and drop_dragged_bookmark then uses the positions
 * those rows left in `drawn`. The outline itself is not edited here: user actions become a
 * navigation or BookmarkOp request in the context. Open states, kept rows and the pending expand
 * level live in the GUI memory under ids made from the document's id, so each document has its
 * own.
 */
#include "ui/panels/bookmarks_tab.hpp"

#include <imgui.h>
#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "base/white_space.hpp"
#include "ui/canvas/view_session_areas.hpp"
#include "ui/chrome/panel_label.hpp"
#include "ui/comments/comment_filter_menu.hpp"
#include "ui/comments/comments_panel_state.hpp"
#include "ui/i18n/placeholders.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/panels/empty_state.hpp"
#include "ui/panels/field_outline.hpp"
#include "ui/theme/chrome_button.hpp"
#include "ui/theme/icons.hpp"
#include "ui/theme/styled_color.hpp"
#include "ui/toolkit/memory.hpp"
#include "ui/toolkit/named_keys.hpp"
#include "ui/toolkit/pointer.hpp"
#include "ui/toolkit/popup_placement.hpp"
#include "ui/toolkit/response.hpp"
#include "ui/toolkit/text.hpp"
#include "ui/toolkit/widget_tree.hpp"
#include "ui/widgets/shared_labels.hpp"
#include "ui/widgets/wrapped_text.hpp"

namespace ts::ui {

namespace {

constexpr float kButton = 26.0f;
constexpr float kIndent = 16.0f;
// The widest a page label may be before shortened_page_label cuts it.
constexpr float kLabelRoom = 72.0f;
constexpr float kRowHeight = 28.0f;  // a row of one line
constexpr FontId kTitleFont{13.0f, FontFamily::Medium};
constexpr FontId kPageLabelFont{11.0f};
constexpr std::string_view kEllipsis = "\u2026";

// Where bookmark_options_menu leaves the level it asks for; show_bookmarks_tab takes it and erases
// it.
ImGuiID expand_id(DocumentId document) {
    return memory_id(std::to_string(document), memory_id("bookmark_expand"));
}

// Null for an empty path and for one that leads past the end of a child list, as a kept path may
// after an edit. [2, 0] gives the first child of the third root.
const inspect::OutlineNode* node_at(std::span<const inspect::OutlineNode> outline,
                                    const engine::OutlinePath& path) {
    const inspect::OutlineNode* node = nullptr;
    for (const std::uint64_t index : path) {
        if (index >= outline.size()) return nullptr;
        node = &outline[index];
        outline = node->children;
    }
    return node;
}

// Must chain the ids just as rebuild_bookmark_rows does, from the same starting id, or a chevron
// would store its state where node_open does not look. For [2, 0] that is "2" hashed onto the
// parent id, then "0" onto the result.
ImGuiID open_id(const engine::OutlinePath& path, ImGuiID parent) {
    ImGuiID id = parent;
    for (const std::uint64_t index : path) id = memory_id(std::to_string(index), id);
    return id;
}

// Whether the node's children show; the options menu's level, when it
// asked for one, is stored as the node's open state first.
bool node_open(const inspect::OutlineNode& node, ImGuiID id, std::size_t depth,
               const BookmarkRowsContext& context) {
    ImGuiContext* gui = ImGui::GetCurrentContext();
    // Level 1 stores roots as open and their children as closed; level 0 closes the roots. Only
    // nodes the rebuild reaches are asked, so branches under a closed node keep the state they
    // had. The level is stored even while filtering, when the answer below is true regardless.
    if (context.expand_request)
        memory_insert(gui, id, depth < *context.expand_request, MemoryLife::Context);
    if (context.filtering) return true;
    // A stored choice wins over the document's own open flag; without one, top-level bookmarks
    // start open.
    if (const bool* stored = memory_get<bool>(gui, id)) return *stored;
    return depth == 0 || node.open;
}

// The label of the node's page; none without a page the document has.
std::optional<std::string> page_label(const inspect::OutlineNode& node,
                                      const BookmarkRowsContext& context) {
    if (!node.destination || node.destination->page_index >= context.pages.size())
        return std::nullopt;
    return shortened_page_label(context.pages[node.destination->page_index].label);
}

void draw_title(ImDrawList* list, ImVec2 at, float wrap, Color32 colour, const std::string& text) {
    const FontRef font = font_for(ImGui::GetCurrentContext(), kTitleFont);
    if (!font.font) return;
    const std::string drawn = prepare_for_drawing(text);
    list->AddText(font.font, font.size, at, styled(colour), drawn.data(),
                  drawn.data() + drawn.size(), wrap);
    // Drawing straight to the draw list bypasses ImGui's text log, so the title is logged by hand,
    // in its original form.
    ImGui::LogRenderedText(&at, text.data(), text.data() + text.size());
}

// Measures the same prepared text in the same font as draw_title, so with an equal `wrap` the row
// is as tall as the lines drawn in it.
ImVec2 title_size(const std::string& text, float wrap) {
    ImGuiContext* gui = ImGui::GetCurrentContext();
    add_glyphs(gui, text);
    const FontRef font = font_for(gui, kTitleFont);
    if (!font.font) return text_size(kTitleFont, text);
    const std::string drawn = prepare_for_drawing(text);
    return font.font->CalcTextSizeA(font.size, std::numeric_limits<float>::max(), wrap,
                                    drawn.data(), drawn.data() + drawn.size());
}

// The line where the dragged bookmark would land, and on release the move.
void drop_dragged_bookmark(BookmarkRowsContext& rows, std::size_t top_count) {
    // Runs after the tree is drawn, since it needs this frame's `drawn` rows.
    std::optional<engine::OutlinePath>& dragged = *rows.dragged;
    if (!dragged) return;
    const float y = ImGui::GetIO().MousePos.y;
    const std::optional<engine::OutlinePath> before = bookmark_drop_row(rows.drawn, y);
    if (ImGui::IsMouseDown(ImGuiMouseButton_Left)) {
        // Without a row to drop before, the line goes under the last drawn row, from the window's
        // left edge, as the bookmark would land at the top level.
        float line = rows.drawn.empty() ? 0.0f : rows.drawn.back().bottom;
        float left = ImGui::GetWindowPos().x;
        for (const auto& row : rows.drawn) {
            if (before && row.path == *before) {
                line = row.top;
                left = row.indent;
            }
        }
        ImGui::GetWindowDrawList()->AddLine(
            ImVec2(left, line), ImVec2(ImGui::GetWindowPos().x + ImGui::GetWindowWidth(), line),
            styled(rows.palette.accent), 2.0f);
        return;
    }
    // Emptied before any return below, so that releasing the button ends the drag whether or not a
    // move comes of it.
    const engine::OutlinePath from = std::exchange(dragged, std::nullopt).value();
    // Let go outside the panel: the drag is given up.
    if (!ImGui::GetCurrentWindow()->Rect().Contains(ImGui::GetIO().MousePos)) return;
    // Dragging [0] to just before [2] asks for index 1, because its own place is given up first.
    // Dropping it just before [1] gives index 0, where it already is, so no request is made.
    if (auto move = bookmark_drop(from, before, top_count)) rows.bookmark = std::move(*move);
}

// Draws the row at `row` where the cursor stands, in its path's id scope;
// true when its chevron changed its open state. A row whose bookmark is
// gone (the outline changed under the kept rows) keeps its place empty.
bool draw_bookmark_row(BookmarkRowsContext& context, const BookmarkRows& list,
                       std::span<const inspect::OutlineNode> outline, std::size_t row) {
    const engine::OutlinePath path = bookmark_row_path(list, row);
    const inspect::OutlineNode* node = node_at(outline, path);
    if (!node) {
        // Kept heights are cursor advances, which include the item spacing that ImGui adds after
        // the dummy. With a spacing of 4, a kept height of 32 needs a dummy of 28.
        ImGui::Dummy(ImVec2(
            1.0f, std::max(0.0f, list.column.heights[row] - ImGui::GetStyle().ItemSpacing.y)));
        return false;
    }
    // The children inside their parents' id scopes: [0, 1] and [1] must not
    // share their widgets' ids.
    for (const std::uint64_t index : path) ImGui::PushID(static_cast<int>(index));
    const bool toggled =
        bookmark_row(*node, path, list.rows[row].siblings, list.rows[row].open, context);
    for (std::size_t i = 0; i < path.size(); ++i) ImGui::PopID();
    return toggled;
}

// Lays out only the rows in view, from the heights they had when last
// drawn (estimates for the others), measuring each row it draws; the row
// being renamed is drawn wherever it is, so that its field keeps the
// keyboard.
void bookmark_tree(BookmarkRowsContext& context, std::span<const inspect::OutlineNode> outline,
                   const BookmarkRowsSource& source, ImGuiID list_id) {
    ImGuiContext* gui = ImGui::GetCurrentContext();
    BookmarkRows& list = memory_get_or_insert<BookmarkRows>(gui, list_id);
    const BookmarkOpenTest open = [&](const inspect::OutlineNode& node, ImGuiID id,
                                      std::size_t depth) {
        return node_open(node, id, depth, context);
    };
    const float spacing = ImGui::GetStyle().ItemSpacing.y;
    const BookmarkRowsLook look{ImGui::GetContentRegionAvail().x, font_for(gui, kTitleFont).size};
    // The requested level is stored by the open test, which is asked only on a rebuild, so one is
    // forced.
    if (context.expand_request) list.open_states_changed = true;
    // The estimate includes the spacing because measured heights do too.
    update_bookmark_rows(list, outline, source, look, context.matches, context.open_ids, open,
                         kRowHeight + spacing);
    // Cleared once the rebuild has stored it. A chevron clicked below rebuilds through the same
    // open test, and a level still set would overwrite the state just toggled.
    context.expand_request.reset();

    const ImRect visible = ImGui::GetCurrentWindow()->InnerClipRect;
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    const float scroll = ImGui::GetScrollY();
    // The view in the column's own coordinates: when scrolling has put the origin 100 above the
    // clip's top, view_top is 100.
    const float view_top = visible.Min.y - origin.y;
    // Only the first row is taken from the kept heights; where to stop is found from the real
    // cursor while drawing, as rows may turn out taller or shorter than estimated.
    const std::size_t begin = rows_in(list.column, view_top, visible.Max.y - origin.y).first;
    bool measured = false;
    float top_correction = 0;
    const auto draw = [&](std::size_t row) {
        const float top = ImGui::GetCursorScreenPos().y;
        // Taken before drawing, as recording the new height overwrites it.
        const float before = list.column.heights[row];
        // The rows up to this one stay when its chevron changes the tree;
        // those after it follow the change this frame already.
        if (draw_bookmark_row(context, list, outline, row))
            rebuild_bookmark_rows(list, outline, context.matches, context.open_ids, open);
        const float height = ImGui::GetCursorScreenPos().y - top;
        if (!record_bookmark_height(list, row, height)) return;
        measured = true;
        // A row cut by the view's top keeps its bottom where it was.
        if (row == begin && list.column.tops[begin] < view_top) top_correction = height - before;
    };
    std::size_t end = begin;
    if (begin < list.rows.size()) {
        ImGui::SetCursorScreenPos(ImVec2(origin.x, origin.y + list.column.tops[begin]));
        // The row count is read anew on each pass, because a toggled chevron rebuilds the rows
        // inside draw. Afterwards `end` is one past the last row drawn here.
        for (; end < list.rows.size() && ImGui::GetCursorScreenPos().y <= visible.Max.y; ++end)
            draw(end);
    }
    if (const std::optional<std::size_t> row =
            context.rename ? find_bookmark_row(list, context.rename->path) : std::nullopt;
        row && (*row < begin || *row >= end)) {
        // Must be read before the row is drawn, as the rename field sets this flag on its first
        // frame.
        const bool just_opened = !memory_get<bool>(gui, memory_id("bookmark_rename_focus"));
        ImGui::SetCursorScreenPos(ImVec2(origin.x, origin.y + list.column.tops[*row]));
        draw(*row);
        // Scrolls to the box only on the frame it opens, so the user can scroll away while typing.
        // The position is relative to the window, hence the subtraction, and 0.5 centres the row.
        if (just_opened)
            ImGui::SetScrollFromPosY(origin.y + list.column.centre(*row) - ImGui::GetWindowPos().y,
                                     0.5f);
    }
    // Done once after all drawing, so that the tops used for placing rows do not shift halfway
    // through the frame.
    if (measured) restack_rows(list.column, 0.0f);
    if (top_correction != 0) ImGui::SetScrollY(scroll + top_correction);
    // A dummy as tall as the whole column gives the window its full scroll range, although only a
    // few rows were submitted.
    ImGui::SetCursorScreenPos(origin);
    ImGui::Dummy(ImVec2(1.0f, std::max(1.0f, list.column.end)));
}

}  // namespace

// The first row whose middle lies below the pointer. With rows at 0 to 28 and 28 to 56, a pointer
// at 10 gives the first, at 20 the second, and at 50 none. `drawn` must run from top to bottom.
std::optional<engine::OutlinePath> bookmark_drop_row(
    std::span<const BookmarkRowsContext::DrawnRow> drawn, float pointer_y) {
    for (const auto& row : drawn)
        if (pointer_y < (row.top + row.bottom) / 2) return row.path;
    return std::nullopt;
}

bool page_label_fits(std::string_view label) {
    return text_size(kPageLabelFont, label).x <= kLabelRoom;
}

std::string shortened_page_label(std::string_view label) {
    if (page_label_fits(label)) return std::string(label);
    // Where each character starts; the prefixes are cut there only.
    std::vector<std::size_t> starts;
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so a two-byte character
    // adds one start and is never split.
    for (std::size_t i = 0; i < label.size(); ++i)
        if ((static_cast<unsigned char>(label[i]) & 0xC0) != 0x80) starts.push_back(i);
    const auto shortened = [&](std::size_t characters) {
        const std::size_t bytes = characters < starts.size() ? starts[characters] : label.size();
        return std::string(label.substr(0, bytes)) + std::string(kEllipsis);
    };
    // The longest prefix that fits with the ellipsis; wider prefixes never
    // fit when a narrower one does not.
    std::size_t lo = 0;
    // Throughout the search `lo` is 0 or a length known to fit, and every length above `hi` is
    // ruled out. At 0 the result is the ellipsis alone, whether or not it fits.
    std::size_t hi = starts.size();
    while (lo < hi) {
        // Rounded up so that the range shrinks each time: with lo 3 and hi 4, mid is 4. Rounding
        // down would give 3 and, if that fits, loop forever.
        const std::size_t mid = lo + (hi - lo + 1) / 2;
        if (page_label_fits(shortened(mid)))
            lo = mid;
        else
            hi = mid - 1;
    }
    return shortened(lo);
}

// Indenting needs an earlier sibling, as moving up does; outdenting needs a parent. The first of
// three top-level bookmarks, [0], can therefore only move down. An empty path allows nothing.
BookmarkMoves bookmark_moves(const engine::OutlinePath& path, std::size_t sibling_count) {
    if (path.empty()) return {};
    const bool first = path.back() == 0;
    const bool last = path.back() + 1 >= sibling_count;
    return {!first, !last, !first, path.size() > 1};
}

// Copies the label into a std::string because ImGui needs a terminated string, which a string_view
// does not promise. The op is handed over only when the item is chosen.
void bookmark_menu_item(std::string_view label, bool enabled, BookmarkOp op,
                        BookmarkRowsContext& context) {
    if (ImGui::MenuItem(std::string(label).c_str(), nullptr, false, enabled)) {
        context.bookmark = std::move(op);
        ImGui::CloseCurrentPopup();
    }
}

void bookmark_context_menu(const engine::OutlinePath& path, std::size_t sibling_count,
                           BookmarkRowsContext& context) {
    using Kind = BookmarkOp::Kind;
    const BookmarkMoves moves = bookmark_moves(path, sibling_count);
    // Page indices count from 0, while the menu shows them from 1.
    const std::string set_page = fill_placeholders(
        tr("Set to current page ({n})"), {{"n", std::to_string(context.current_page + 1)}});
    bookmark_menu_item(tr("Rename"), true, {Kind::StartRename, path, {}}, context);
    bookmark_menu_item(set_page, true, {Kind::SetDestination, path, {}}, context);
    ImGui::Separator();
    bookmark_menu_item(tr("Move up"), moves.up, {Kind::MoveUp, path, {}}, context);
    bookmark_menu_item(tr("Move down"), moves.down, {Kind::MoveDown, path, {}}, context);
    bookmark_menu_item(tr("Indent"), moves.indent, {Kind::Indent, path, {}}, context);
    bookmark_menu_item(tr("Outdent"), moves.outdent, {Kind::Outdent, path, {}}, context);
    ImGui::Separator();
    bookmark_menu_item(tr("Delete"), true, {Kind::Delete, path, {}}, context);
}

// Needs context.rename to be set. Runs each frame while the box is open and ends in one of two
// ways: Escape drops the text, any other loss of focus commits it.
void bookmark_rename_field(std::size_t depth, const std::string& title,
                           BookmarkRowsContext& context) {
    BookmarkRename& rename = *context.rename;
    // The same offset bookmark_row gives the title, so the text does not jump sideways when the
    // box opens: at depth 2 it is 20 + 32 = 52.
    const float indent = std::round((20.0f + kIndent * static_cast<float>(depth)) * 32.0f) / 32.0f;
    ImGui::SetCursorPosX(ImGui::GetCursorPosX() + indent);
    ImGui::SetNextItemWidth(std::max(1.0f, ImGui::GetContentRegionAvail().x - 8.0f));
    ImGuiContext* gui = ImGui::GetCurrentContext();
    const ImGuiID focus_id = memory_id("bookmark_rename_focus");
    // Focus is asked for on the first frame only; asking each frame would make it impossible to
    // leave the field. The call must come before the input, as it acts on the next widget. Both
    // ways out erase the flag, so the next box takes the focus again.
    if (!memory_get<bool>(gui, focus_id)) {
        ImGui::SetKeyboardFocusHere();
        memory_insert(gui, focus_id, true);
    }
    ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, 4.0f);
    ImGui::InputText("##bookmark-rename", &rename.text);
    ImGui::PopStyleVar();
    field_outline(context.palette);
    // The input reacts to Escape itself and may already be inactive by now, so a field deactivated
    // this frame counts as well. This has to be tested before the commit below, which would
    // otherwise take the Escape for an ordinary loss of focus.
    const bool cancelled =
        named_key_pressed(ImGuiKey_Escape) && (ImGui::IsItemActive() || ImGui::IsItemDeactivated());
    if (cancelled) {
        memory_erase(gui, focus_id);
        ImGui::ClearActiveID();
        context.rename.reset();
        return;
    }
    if (!ImGui::IsItemDeactivated()) return;
    memory_erase(gui, focus_id);
    // Text and path are copied out first, because `rename` refers into the optional that is reset
    // next.
    const std::string text(base::trim_white_space(rename.text));
    const engine::OutlinePath path = rename.path;
    context.rename.reset();
    // A title left blank or unchanged closes the box without a request, so no needless edit is
    // made.
    if (!text.empty() && text != title)
        context.bookmark = BookmarkOp{BookmarkOp::Kind::Rename, path, text};
}

// `path` must not be empty. The widget ids are fixed strings, so the caller has to push the path's
// id scope first. Returns true only when the chevron stored a new open state, which tells the
// caller to rebuild the rows.
bool bookmark_row(const inspect::OutlineNode& node, const engine::OutlinePath& path,
                  std::size_t sibling_count, bool open, BookmarkRowsContext& context) {
    const std::size_t depth = path.size() - 1;
    // A row being renamed returns early and adds nothing to `drawn`, so it is no drop target and
    // has no chevron, page label or menu.
    if (context.rename && context.rename->path == path) {
        bookmark_rename_field(depth, node.title, context);
        return false;
    }
    const ThemePalette& palette = context.palette;
    const float d = kIndent * static_cast<float>(depth);
    const std::optional<std::string> label = page_label(node, context);
    const float label_width = label ? text_size(kPageLabelFont, *label).x : 0.0f;
    const float width = ImGui::GetContentRegionAvail().x;
    // What is left for the title after its indent, the chevron's column and the page label. A
    // width of 300 at depth 1 with a label 30 wide leaves 300 - 16 - 20 - 30 - 12 = 222; deep
    // nesting never takes it below 60.
    const float wrap = std::max(width - d - 20.0f - label_width - 12.0f, 60.0f);
    const ImVec2 size = title_size(node.title, wrap);
    const ImVec2 at = ImGui::GetCursorScreenPos();
    // The extra 12 is the margin of 6 above and below the title; a title of one short line gets
    // the standard height.
    const ImRect row(at, ImVec2(at.x + width, at.y + std::max(size.y + 12.0f, kRowHeight)));
    // Moves the cursor past the row at once; everything below is placed by rectangle and does not
    // advance it.
    ImGui::ItemSize(row.GetSize());
    // The chevron first: the earlier item keeps the pointer where they
    // overlap.
    const ImRect square(ImVec2(row.Min.x + d, row.Min.y + 6.0f),
                        ImVec2(row.Min.x + d + 16.0f, row.Min.y + 22.0f));
    const bool has_children = !node.children.empty();
    bool chevron_clicked = false;
    if (has_children) {
        const Response chevron = interact_rect(ImGui::GetID("chevron"), square);
        record_widget(chevron, WidgetRole::Button, [&] {
            return fill_placeholders(tr(open ? "Collapse {title}" : "Expand {title}"),
                                     {{"title", node.title}});
        });
        chevron_clicked = chevron.clicked;
    }
    const Response response = interact_rect(ImGui::GetID("row"), row);
    record_widget(response, WidgetRole::ListItem, node.title);
    const ButtonAnim anim = chrome_button_anim(ImGui::GetCurrentContext(), response);
    ImDrawList* list = ImGui::GetWindowDrawList();
    blend_theme_colors(list, palette, anim.hover, anim.down, row, 6, false);
    if (has_children)
        icon_image(square, open ? "chevron-down" : "chevron-right", 14.0f, palette.text_secondary);
    draw_title(list, ImVec2(row.Min.x + 20.0f + d, row.Min.y + 6.0f), wrap, palette.text_primary,
               node.title);
    if (label) {
        const ImVec2 label_size = text_size(kPageLabelFont, *label);
        draw_text(list, kPageLabelFont,
                  ImVec2(row.Max.x - 6.0f - label_size.x, row.Min.y + 14.0f - label_size.y / 2),
                  styled(palette.text_muted), *label);
    }
    if (response.hovered) set_pointer_shape(ImGui::GetCurrentContext(), PointerShape::PointingHand);
    // While filtering the rows are not where the bookmarks stand.
    const bool may_drag = context.dragged && context.can_edit && !context.filtering;
    // Only the first row to report a drag sets the path, and it keeps it until the button is
    // released.
    if (may_drag && response.drag_started && !*context.dragged) *context.dragged = path;
    // Read after the line above, so the frame that starts a drag already ignores clicks.
    const bool dragging = context.dragged && *context.dragged;
    // The last value is the title's left edge, where the drop line starts.
    context.drawn.push_back({path, row.Min.y, row.Max.y, row.Min.x + 20.0f + d});
    bool toggled = false;
    if (chevron_clicked && !dragging) {
        memory_insert(ImGui::GetCurrentContext(), open_id(path, context.open_ids), !open,
                      MemoryLife::Context);
        toggled = true;
    } else if (response.clicked && label && !dragging) {
        // `label` is set only for a destination on a page the document has, so the dereferences
        // here hold.
        context.navigate =
            nav::Destination{destination_of(node.destination->view), node.destination->page_index};
    }
    // The count is there on the frame of the second press.
    if (response.click_count == 2 && context.can_edit)
        context.bookmark = BookmarkOp{BookmarkOp::Kind::StartRename, path, {}};
    if (response.secondary_clicked && context.can_edit) ImGui::OpenPopup("bookmark-menu");
    // Asked every frame, as ImGui keeps a popup open only while it is submitted. All rows use the
    // same name; the id scope of the path tells their menus apart.
    if (ImGui::BeginPopup("bookmark-menu")) {
        bookmark_context_menu(path, sibling_count, context);
        ImGui::EndPopup();
    }
    return toggled;
}

// Expects `matches` to have been built for this `key` and outline: the rows are filtered by the
// match set but rebuilt when the key changes.
void show_bookmarks_tab(PanelContext& context, const BookmarkMatchSet& matches,
                        std::string_view key) {
    const inspect::StructureSummary& summary = context.session.structure.inspected;
    std::optional<BookmarkRename>& rename = context.panels.bookmark_rename;
    // A box whose bookmark is gone, or that opened before the document
    // changed, no longer names what the user meant to rename.
    if (rename && (!node_at(summary.outline, rename->path) ||
                   rename->edit_count != context.session.edit_count))
        rename.reset();
    if (summary.outline.empty()) {
        empty_state_block(context.palette, "bookmark", "This document has no bookmarks.");
        return;
    }
    const bool filtering = !key.empty();
    // Goes on after the message: with filtering on and nothing kept, the tree below simply has no
    // rows.
    if (filtering && matches.empty())
        panel_label({13.0f}, context.palette.text_secondary, tr("No matches."));
    ImGuiContext* gui = ImGui::GetCurrentContext();
    std::optional<std::uint32_t> expand;
    if (const auto* level = memory_get<std::uint32_t>(gui, expand_id(context.document))) {
        // Copied out before the entry is erased, so the level applies once and later chevron
        // clicks are not undone.
        expand = *level;
        memory_erase(gui, expand_id(context.document));
    }
    BookmarkRowsContext rows{
        expand,
        context.requests.navigate,
        context.requests.bookmark,
        rename,
        matches,
        filtering,
        context.tab.view.current_page,
        context.can_edit,
        summary.pages,
        context.palette,
        memory_id(std::to_string(context.document), memory_id("bookmark_open")),
        &context.panels.dragged_bookmark,
        {}};
    // The address, root count and edit counter together tell the kept rows whether the outline is
    // still the one they were built from.
    bookmark_tree(rows, summary.outline,
                  BookmarkRowsSource{summary.outline.data(), summary.outline.size(),
                                     context.session.edit_count, std::string(key)},
                  memory_id(std::to_string(context.document), memory_id("bookmark_rows")));
    // The number of top-level bookmarks is the index for a drop after the last of them.
    drop_dragged_bookmark(rows, summary.outline.size());
    if (summary.outline_truncated) {
        wrapped_text(
            tr("Some bookmarks are not shown here: the panel lists "
               "a limited number, nested a limited depth."));
    }
}

void bookmark_search_box(std::string& text) {
    const float spacing = ImGui::GetStyle().ItemSpacing.x;
    // Leaves room for the clear button and the gap before it; the width stays at least 1 in a very
    // narrow panel.
    ImGui::SetNextItemWidth(std::max(1.0f, ImGui::GetContentRegionAvail().x - kButton - spacing));
    const std::string hint(tr("Search"));
    ImGui::InputTextWithHint("##bookmark-search", hint.c_str(), &text);
    ImGui::SameLine();
    // Its own scope: the panel's close button on the row above is an "x" too.
    ImGui::PushID("bookmark-search");
    if (icon_button("x", kButton, false, tr("Clear")).clicked) text.clear();
    ImGui::PopID();
}

void bookmark_options_menu(PanelContext& context) {
    ImGuiContext* gui = ImGui::GetCurrentContext();
    const bool has_bookmarks = !context.session.structure.inspected.outline.empty();
    // Only leaves the level in memory; show_bookmarks_tab applies it when it next runs.
    const auto expand = [&](std::uint32_t level) {
        memory_insert(gui, expand_id(context.document), level);
        ImGui::CloseCurrentPopup();
    };
    // An empty item that gives the popup a minimum width of 200.
    ImGui::Dummy(ImVec2(200.0f, 0.0f));
    if (context.can_edit &&
        ImGui::MenuItem(imgui_label(tr("New bookmarks from structure")).c_str())) {
        context.requests.bookmark = BookmarkOp{BookmarkOp::Kind::FromStructure, {}, {}};
        ImGui::CloseCurrentPopup();
    }
    if (!has_bookmarks) return;
    // The level is the number of depths to open: the largest value opens every depth, 1 only the
    // top level, 0 none.
    if (ImGui::MenuItem(imgui_label(tr("Expand all bookmarks")).c_str()))
        expand(std::numeric_limits<std::uint32_t>::max());
    if (ImGui::MenuItem(imgui_label(tr("Expand top-level bookmarks")).c_str())) expand(1);
    if (ImGui::MenuItem(imgui_label(tr("Collapse all bookmarks")).c_str())) expand(0);
}

namespace {

void comments_buttons(PanelContext& context) {
    CommentsPanelState& state = tool_record<CommentsPanelState>(context.tab);
    // `search` holding an empty string means the box is open with nothing typed; closing it drops
    // the text as well.
    if (icon_button("search", kButton, state.search.has_value(), tr("Search comments")).clicked) {
        if (state.search) {
            state.search.reset();
        } else {
            state.search = std::string();
            state.focus_search = true;
        }
    }
    ImGui::SameLine();
    const bool hidden = context.session.render_options.hide_comments;
    if (auto command = comments_panel_menu(context.tab.comment_reading.records, state, hidden))
        context.requests.command = std::move(*command);
    ImGui::SameLine();
}

// From the right: Close, then "Bookmark options", then "New bookmark".
void bookmarks_buttons(PanelContext& context, bool options, bool add) {
    if (add) {
        const std::string tip = label_with_shortcut(ImGui::GetCurrentContext(),
                                                    tr("New bookmark ({key})"), "bookmark.add");
        if (icon_button("bookmark-plus", kButton, false, tip).clicked)
            context.requests.bookmark = BookmarkOp{BookmarkOp::Kind::NewBookmark, {}, {}};
        ImGui::SameLine();
    }
    if (options) {
        const Response button = icon_button("ellipsis", kButton, false, tr("Bookmark options"));
        // Opening, placing and beginning the popup must use the same name in the same id scope,
        // and the placement has to come before BeginPopup to affect this frame.
        if (button.clicked) ImGui::OpenPopup("bookmark-options");
        place_popup_below("bookmark-options", button.rect, PopupEdge::Right);
        if (ImGui::BeginPopup("bookmark-options")) {
            bookmark_options_menu(context);
            ImGui::EndPopup();
        }
        ImGui::SameLine();
    }
}

}  // namespace

void panel_header_buttons(PanelContext& context) {
    const bool bookmarks = context.panel == SidePanel::Bookmarks;
    // With neither editing rights nor bookmarks the options menu would have no items, so its
    // button is left out.
    const bool options =
        bookmarks && (context.can_edit || !context.session.structure.inspected.outline.empty());
    const bool add = bookmarks && context.can_edit;
    // Starts with the close button, which each panel has. The count must match what is drawn
    // below, or the row no longer ends at the right edge.
    int buttons = 1;
    if (context.panel == SidePanel::Comments) buttons = 4;
    buttons += (options ? 1 : 0) + (add ? 1 : 0);
    const float spacing = ImGui::GetStyle().ItemSpacing.x;
    // Three buttons with a spacing of 8 take 3 * 26 + 2 * 8 = 94.
    const float width =
        kButton * static_cast<float>(buttons) + spacing * static_cast<float>(buttons - 1);
    // Aligned to the right, but never left of the cursor, so in a narrow panel the buttons do not
    // cover what already stands on the line.
    ImGui::SetCursorPosX(
        std::max(ImGui::GetCursorPosX(), ImGui::GetWindowContentRegionMax().x - width));
    // Both helpers end with SameLine, which is what keeps the close button on their row.
    if (context.panel == SidePanel::Comments) comments_buttons(context);
    if (bookmarks) bookmarks_buttons(context, options, add);
    if (icon_button("x", kButton, false, tr("Close")).clicked) context.requests.close_panel = true;
}

}  // namespace ts::ui
