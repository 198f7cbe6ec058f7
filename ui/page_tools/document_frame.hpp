#pragma once
// The document view of the open tabs in the frame: the page area of one
// tab with its banners, every area's overlays and requests, and the
// per-frame driver that feeds the drawn tabs' pages from their documents'
// render pools into textures of the window.
#include <cstddef>
#include <functional>
#include <optional>

#include "ui/editing/added_text_state.hpp"
#include "ui/page_tools/page_tool_requests.hpp"

namespace ts::ui {

struct AreaScope;
struct CombineGridState;
struct CombineState;
struct CommentToolState;
struct SaveRuns;
struct ThemePalette;
class ShellContext;

// The records of the areas whose banners, overlays and requests the
// document view serves, besides what the scope carries.
struct DocumentViewAreas {
    SaveRuns& saves;                     // the changed-on-disk banner's reload or save
    CommentToolState& comment_tools;     // what the comment menus change
    const TextBoxSpec& new_text_format;  // the look of a new text box
    PageToolAreas page_tools;
    // Whether a modal state holds the program, asked when the links are
    // handed to the page overlays (they are not followed then).
    std::function<bool()> in_modal_state;
    // Draws the floating tool bar's column into the quick bar and runs what
    // it chose.
    std::function<void(const ThemePalette&)> tool_bar;
};

// Draws the document of the tab over the rest of the current window; an
// attached file a comment menu asked to open opens last, in a tab of its own.
void document_view(const AreaScope& scope, const DocumentViewAreas& areas, std::size_t tab_index);

// For every tab drawn this frame: queues its wanted pages on its document's
// render pool and takes the finished ones; asks for another frame while any
// wanted page is still missing.
void drive_page_rendering(const AreaScope& scope, CombineState& combine, CombineGridState& grid,
                          ShellContext& context);

}  // namespace ts::ui
