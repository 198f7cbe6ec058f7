#pragma once
// The text sections of the "Edit a PDF" pane: the formatting of the page
// text open in the in-place editor (its font, the Format text panel,
// underline, line spacing, character spacing and horizontal scale), and
// the Format text panel of a selected added text box.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "edit/page_fonts.hpp"
#include "engine/font_folders.hpp"
#include "ui/canvas/tab_state.hpp"
#include "ui/editing/added_text_state.hpp"
#include "ui/editing/text_edit_session.hpp"
#include "ui/requests/area_scope.hpp"

namespace ts::ui {

class ShellContext;
struct AddedItemRef;

// The installed fonts found so far, none while the search goes on. The
// first look starts the search, which wakes the window once it ends so that
// the list shows at once.
std::optional<std::vector<engine::FontFileEntry>> discovered_fonts(
    std::weak_ptr<ShellContext> shell);

// "1.50×"; "Line spacing" (translated) for 0.
std::string line_spacing_label(double spacing);

// The document-font list: "Keep source fonts", then the page's fonts by
// their names (the built-in approved fonts left out).
void font_resource_choices(bool& changed, std::optional<std::string>& chosen,
                           std::span<const edit::PageFont> fonts);

// The installed-font list; a press loads that font into the page.
void installed_font_choices(const AreaScope& scope, std::uint64_t page,
                            const std::optional<std::vector<engine::FontFileEntry>>& fonts);

// How a number field's frame went: untouched, changed while a drag goes
// on, or finished with a change (one edit per drag).
enum class FieldChange : std::uint8_t { None, Dragging, Finished };

// Whether the underline or line spacing changed.
bool underline_line_spacing_row(bool& underline, double& spacing);
// -5 to 50 points, 0.1 per point dragged.
FieldChange character_spacing_row(double& value);
// 10 to 400 %, 1 per point dragged.
FieldChange horizontal_scale_row(double& value);

// Applies the state's text and format to its paragraph as one "Edit
// text"; on success the baseline is reset and the box and text are read
// again from the page. The state goes back into the tab in every case.
void commit_text_edit_session(const AreaScope& scope, std::size_t tab_index, TextEditSession state);

// The section for the active tab's open paragraph.
void show_text_edit_section(const AreaScope& scope, std::size_t tab_index);

// The Format text panel of a selected added text box: a change restyles it
// at once and becomes the style of the next box the add-text tool adds,
// `new_text_format`.
void show_added_text_section(const AreaScope& scope, TextBoxSpec& new_text_format,
                             const AddedItemRef& item, const TextBoxSpec& spec);

}  // namespace ts::ui
