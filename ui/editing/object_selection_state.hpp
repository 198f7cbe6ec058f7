#pragma once
// The page objects gathered into one selection with the edit tool (Shift
// or Ctrl clicks, marquees) and moved together, the drag that builds or
// moves it, and the per-tab cache of the engine's page-object lists. The
// pages and the document view keep it; other areas read it.
#include <cstdint>
#include <expected>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "edit/page_objects.hpp"
#include "ui/canvas/view_geometry.hpp"

namespace ts::ui {

// One selectable object of a page as the engine lists it; two boxes are the
// same object when their source and index are equal.
using PageObjectBox = edit::PageObject;

// A page's object list, or the engine's reason for not giving one.
using PageObjectList = std::expected<std::vector<PageObjectBox>, std::string>;

enum class ObjectDragPhase : std::uint8_t {
    Replace = 0,  // a marquee that replaces the selection, or a move
    Add = 1,      // a marquee that adds to the selection
    Idle = 2,
};

// The primary button held down from a press taken while a text edit was
// still pending, and its page.
struct HeldPress {
    bool down = false;
    std::uint64_t page = 0;
};

inline constexpr std::size_t kMaxSelectedObjects = 1000;

struct ObjectSelection {
    // The session's edit counter the selection belongs to.
    std::optional<std::uint64_t> document_stamp;
    // The selection, or the press building it, lives on selection_page.
    bool selection_active = false;
    std::uint64_t selection_page = 0;
    HeldPress held_press;
    std::vector<PageObjectBox> selected_boxes;  // at most kMaxSelectedObjects, no object twice
    // The selection shifted by the move queued last, to find it again once
    // the move applied.
    std::optional<std::vector<PageObjectBox>> moved_boxes;
    std::optional<std::string> selection_notice;  // shown and cleared by the document view
    std::map<std::uint64_t, PageObjectList> page_object_cache;
    ViewPoint drag_start;    // screen
    ViewPoint drag_pointer;  // screen
    bool marquee = false;    // else the drag moves the selection
    ObjectDragPhase drag_phase = ObjectDragPhase::Idle;
    bool press_claimed = false;  // this frame's press was taken; cleared each frame
    // The tab does not take page input (not the active tab, or a dialog is
    // open): the selection does nothing.
    bool input_blocked = false;
};

}  // namespace ts::ui
