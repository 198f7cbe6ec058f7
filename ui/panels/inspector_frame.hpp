#pragma once
// The inspector's own part: the frame around the side panel's document
// tabs, what the tabs may offer under the document's protection, and the
// requests the tabs raise that only move the document view or show a
// layer. The requests that reach other areas are the program's to carry out.
#include <cstdint>
#include <optional>
#include <string>

#include "ui/panels/inspector_requests.hpp"

namespace ts::ui {

struct Documents;
struct Workspace;

// Draws the frame and the tabs inside it, which fill the context's requests.
void draw_inspector_frame(PanelContext& context);

// Whether the session's document may be edited, or commented on, under its
// protection.
bool panel_can_edit(const engine::Session& session);
bool panel_can_comment(const engine::Session& session);

// Whether form fields are being prepared: the form pane open or a field
// tool chosen, outside the form preview.
bool inspector_form_editing(const Workspace& workspace);

// The open tab of the document, if any.
DocumentTab* inspected_tab(Documents& documents, DocumentId document);

// Shows the rectangle (page space, y upward) near the view's top left corner
// and flashes it; without one, the page.
void reveal_rect(DocumentTab& tab, std::uint64_t page, const std::optional<PageRectangle>& rect);

// Moves the tab's view to the page, destination or rectangle asked for.
void navigate(const Documents& documents, DocumentTab& tab, const NavRequest& request);

// Shows or hides the document's layer; nothing for a document or a layer
// that has gone.
void carry_out_layer(Documents& documents, DocumentId document, const LayerSlot& request);

}  // namespace ts::ui
