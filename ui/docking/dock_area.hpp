#pragma once
// The drawing side of the docking layout: the tree of splits and groups,
// the floating windows and their grips, drawn into the current window's
// available region. Drawing never changes the layout; every user action
// becomes a DockOperation in the frame's list, applied by the caller.
#include <imgui.h>

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "dock/geometry.hpp"
#include "dock/operation.hpp"
#include "ui/docking/dock_style.hpp"
#include "ui/docking/panel_table.hpp"

namespace ts::ui {

// How the dock area reaches the application's panels. Bodies draw into the
// current (child) window.
class DockPanelViewer {
  public:
    virtual ~DockPanelViewer() = default;
    virtual void panel_body(PanelId panel) = 0;
    virtual std::string panel_tab_title(PanelId, std::string title, const DockStyle&, ImU32) {
        return title;
    }
    virtual std::string menu_label(std::string label, const DockStyle&, ImU32) { return label; }
    virtual void panel_menu_extras(PanelId) {}
    virtual float header_extras_width(const std::vector<PanelId>&) { return 0; }
    virtual void header_extras(const std::vector<PanelId>&) {}
};

using TitleFn = std::function<std::string(PanelId)>;
using LimitsFn = std::function<PanelSizeLimits(PanelId)>;

struct PanelCallbacks {
    TitleFn title;
    dock::CapabilityFn capabilities;
    LimitsFn limits;
};

// A tab being dragged, from the frame its drag starts.
struct PanelDrag {
    ImVec2 start;
    dock::Rect area;
    ImVec2 grab_offset;
    PanelId panel = PanelId::Canvas;
};

// A floating window moved by the grip of its header strip: where it was
// when the move began, and one of its panels.
struct GroupDrag {
    dock::DockRect start{};
    PanelId panel = PanelId::Canvas;
};

struct TabSlot {
    PanelId panel = PanelId::Canvas;
    dock::Rect rect;
};

// A group as drawn this frame, for finding where a dragged panel drops.
struct GroupRecord {
    std::vector<TabSlot> tabs;
    dock::Rect area;
    std::optional<dock::Rect> tab_strip;
    bool docked = true;
    bool accepts_tabs = false;
    PanelId panel = PanelId::Canvas;
};

inline constexpr std::size_t kMaxOwnedInteractions = 32767;

// Interaction ids in the order registered, without repeats.
struct OwnedInteractions {
    std::vector<ImGuiID> ids;
    std::unordered_set<ImGuiID> seen;
    void add(ImGuiID id);
};

struct DockFrameState {
    std::vector<dock::DockOperation> operations;
    std::vector<GroupRecord> groups;
    OwnedInteractions owned;
    // Limits of the nodes of the frame's layout, found once per frame.
    std::unordered_map<const dock::DockNode*, PanelSizeLimits> limits_cache;
    ImGuiID dock_id = 0;
    const DockStyle* style = nullptr;
    const dock::Layout* layout = nullptr;
    PanelCallbacks callbacks;
    DockPanelViewer* viewer = nullptr;
    // The application window has the keyboard focus; drags end without it.
    bool window_focused = true;
};

// The id of `key` under the dock id; panels and paths make their own.
ImGuiID dock_child_id(ImGuiID dock_id, std::string_view key);
ImGuiID dock_panel_id(ImGuiID dock_id, std::string_view key, PanelId panel);
ImGuiID dock_path_id(ImGuiID dock_id, const std::vector<std::uint8_t>& path);

std::vector<dock::DockOperation> show_dock_area(ImGuiID dock_id, const dock::Layout& layout,
                                                const DockStyle& style,
                                                const PanelCallbacks& callbacks,
                                                DockPanelViewer& viewer, bool window_focused);

PanelSizeLimits node_size_limits(const DockFrameState& state, const dock::DockNode& node);

// Ends every drag of the dock area.
void clear_dock_drag(ImGuiContext* context, ImGuiID dock_id);

// Records an interactive element of the dock area, so that a later
// clear_dock_drag can stop the toolkit's drag of it.
void register_owned(DockFrameState& state, ImGuiID id);

// Step of the frame after every group is drawn: the drop of a dragged tab.
void run_panel_drop(DockFrameState& state);

// The tree walk: splits with their handles, tab groups and stacks.
void show_dock_node(DockFrameState& state, const dock::DockNode& node, const dock::Rect& rect,
                    std::vector<std::uint8_t>& path);
void show_panel_body(DockFrameState& state, PanelId panel, const dock::Rect& rect);
void show_stack(DockFrameState& state, const std::vector<dock::StackEntry>& entries,
                const dock::Rect& rect);
void show_tab_group(DockFrameState& state, const std::vector<PanelId>& panels, std::uint64_t active,
                    const dock::Rect& rect, bool floating);
float tab_row_end(const std::vector<TabSlot>& slots, float strip_left, float strip_right);

void show_panel_tab(DockFrameState& state, PanelId panel, const dock::Rect& rect, bool active,
                    const dock::Rect& area);
// A plain button with the panel's title; the caller checks for a click.
bool panel_title_button(DockFrameState& state, PanelId panel);

}  // namespace ts::ui
