#pragma once
// The Link Properties dialog: "Create Link" over an area of a page, or
// "Link Properties" for a link the document lists. It builds one edit; the
// engine checks the address and the area when the edit is applied.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "engine/document_edit.hpp"
#include "engine/engine.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/requests/area_scope.hpp"
#include "ui/requests/requests.hpp"
#include "ui/theme/palette.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

struct LinkDialogState {
    std::optional<std::uint64_t> link_index;  // present: the link being changed
    std::uint64_t page = 0;
    engine::Rect area;  // page space; all zero unless a new link's area was given
    std::string web_address = "https://";
    engine::LinkAppearance appearance{0,     0,     1,    1, annot::LinkHighlight::Invert,
                                      false, false, false};
    std::uint64_t target_page = 1;  // 1-based
    bool keep_action = false;       // the link's action is neither a page nor an address
    bool open_web_page = true;
    // The document state the dialog was filled from: an annotation index
    // names another link once the document changed under the dialog.
    engine::DocumentId document = 0;
    std::uint64_t edit_count = 0;
    std::optional<engine::DocumentEdit> confirmed_edit;  // OK's edit, of one frame
};

inline constexpr std::string_view kLinkGone = "The link is no longer in the document";

// Fills the state for the active tab and opens the dialog. A change of a
// link that the document no longer lists says so and opens nothing.
void open_link_dialog(Documents& documents, std::optional<LinkDialogState>& link_props,
                      Requests& requests, NoticeState& notice, std::uint64_t page,
                      std::optional<engine::Rect> area, bool edit, std::uint64_t annotation_index);

// OK is allowed for a kept action, a page target, or an address of at least
// 4 bytes after trimming that is not just "https://".
bool link_ok_allowed(const LinkDialogState& state);

struct LinkDialogAnswer {
    bool ok = false;
    bool cancel = false;
};
// One frame of the dialog body, editing the state in place.
LinkDialogAnswer link_properties_dialog(LinkDialogState& state, std::uint64_t page_count,
                                        const ThemePalette& palette);

// "Add link" for a new link, else "Change link properties".
engine::DocumentEdit link_dialog_command(const LinkDialogState& state);

// The edit to apply on OK: none, with the notice, when the document is no
// longer the one the dialog was filled from.
std::optional<engine::DocumentEdit> confirmed_link_edit(Documents& documents, NoticeState& notice,
                                                        const LinkDialogState& state);

// The dialog over its state, present while it is open; OK's edit is
// applied before the dialog closes, and the state goes with it.
std::span<const DialogEntry<std::optional<LinkDialogState>>> link_dialogs();

}  // namespace ts::ui
