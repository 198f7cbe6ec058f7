#pragma once
// What the inspector panel hands its tabs each frame, and the request slots
// they fill while drawing. The tabs never act while they draw: each slot
// holds at most one request, a later write replacing an earlier one, and the
// panel carries them out after drawing.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "cos/object.hpp"
#include "engine/document_edit.hpp"
#include "engine/engine.hpp"
#include "sign/certificate.hpp"
#include "ui/a11y_ui/checker_state.hpp"
#include "ui/canvas/destination.hpp"
#include "ui/canvas/tab_state.hpp"
#include "ui/chrome/side_panel.hpp"
#include "ui/comments/tool_state.hpp"
#include "ui/panels/bookmark_op.hpp"
#include "ui/panels/panels_state.hpp"
#include "ui/sign_ui/signature_row_action.hpp"
#include "ui/theme/palette.hpp"

namespace ts::ui {

class ShellContext;

// A rectangle in page space: left, bottom, right, top.
using PageRectangle = std::array<float, 4>;

namespace nav {
struct Page {
    std::uint64_t page = 0;
    friend bool operator==(const Page&, const Page&) = default;
};
struct Destination {
    ui::Destination destination;
    std::uint64_t page = 0;
    friend bool operator==(const Destination&, const Destination&) = default;
};
struct PageRect {
    std::uint64_t page = 0;
    PageRectangle rect{};
    friend bool operator==(const PageRect&, const PageRect&) = default;
};
}  // namespace nav
using NavRequest = std::variant<nav::Page, nav::Destination, nav::PageRect>;

namespace comparing {
struct SelectChange {
    std::size_t index = 0;
};
struct MarkDifferences {};
struct OpenReport {};
struct EndComparison {};
struct SetView {
    std::uint8_t view = 0;
};
}  // namespace comparing
using CompareRequest =
    std::variant<comparing::SelectChange, comparing::MarkDifferences, comparing::OpenReport,
                 comparing::EndComparison, comparing::SetView>;

using SignatureRequest = SignatureRowAction;

struct AttachmentSlot {
    std::size_t index = 0;
    std::uint8_t mode = 0;  // 1 open in a new tab, 0 save a copy
    friend bool operator==(const AttachmentSlot&, const AttachmentSlot&) = default;
};

struct LayerSlot {
    std::size_t index = 0;
    bool visible = false;
    friend bool operator==(const LayerSlot&, const LayerSlot&) = default;
};

struct InspectorRequests {
    bool close_panel = false;
    std::optional<engine::DocumentEdit> document_edit;
    std::optional<std::pair<std::string, std::uint32_t>> field_properties;
    std::optional<std::string> command;
    std::optional<AccessibilityPanelAction> accessibility;
    std::optional<CompareRequest> comparison;
    std::optional<SignatureRequest> signature;
    std::optional<BookmarkOp> bookmark;
    std::optional<AttachmentSlot> attachment;
    std::optional<LayerSlot> layer;
    std::optional<NavRequest> navigate;
};

// Built anew every frame; every reference is borrowed for the drawing.
struct PanelContext {
    Panels& panels;  // what the tabs keep between frames
    const CommentToolState& comment_tools;
    const engine::Engine& engine;
    ShellContext* shell;  // none in headless frames
    SidePanel panel;
    DocumentTab& tab;
    DocumentId document = 0;
    engine::Session& session;
    ThemePalette palette;
    bool can_edit = false;
    bool can_comment = false;
    bool form_editing = false;
    bool overlay_open = false;
    InspectorRequests& requests;
};

}  // namespace ts::ui
