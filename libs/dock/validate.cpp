#include "dock/validate.hpp"

#include <bitset>
#include <cmath>
#include <utility>

namespace ts::dock {

namespace {

bool finite_within(float value, float limit) {
    return std::isfinite(value) && value >= 0.0f && value <= limit;
}

// Panels seen so far; a layout holds each id at most once.
class SeenPanels {
  public:
    DockResult add(PanelId panel) {
        const auto bit = static_cast<std::size_t>(panel);
        if (seen_.test(bit)) return std::unexpected(DockError::DuplicatePanel);
        seen_.set(bit);
        return {};
    }

  private:
    std::bitset<256> seen_;
};

bool active_in_bounds(std::uint64_t active, std::size_t size) {
    return active < size || (active == 0 && size == 0);
}

}  // namespace

bool valid_split_size(SplitSize size) {
    return finite_within(size.value, size.kind == SplitSizeKind::Ratio ? 1.0f : kUnbounded);
}

bool valid_height(float height) { return finite_within(height, kUnbounded); }

bool valid_rect(const DockRect& rect) {
    const auto position = [](float v) { return std::isfinite(v) && std::fabs(v) <= kUnbounded; };
    const auto extent = [](float v) { return std::isfinite(v) && v > 0.0f && v <= kUnbounded; };
    return position(rect[0]) && position(rect[1]) && extent(rect[2]) && extent(rect[3]);
}

DockResult validate_layout(const Layout& layout) {
    if (layout.floating.size() > kMaxFloatingWindows) {
        return std::unexpected(DockError::LimitExceeded);
    }
    SeenPanels seen;
    if (layout.root) {
        std::vector<std::pair<const DockNode*, std::size_t>> stack{{&*layout.root, 1}};
        std::size_t nodes = 0;
        while (!stack.empty()) {
            const auto [node, depth] = stack.back();
            stack.pop_back();
            ++nodes;
            if (depth > kMaxTreeDepth || nodes > kMaxTreeNodes) {
                return std::unexpected(DockError::LimitExceeded);
            }
            if (const auto* tabs = std::get_if<DockNode::Tabs>(&node->value)) {
                if (tabs->panels.size() > kMaxGroupPanels) {
                    return std::unexpected(DockError::LimitExceeded);
                }
                if (!active_in_bounds(tabs->active, tabs->panels.size())) {
                    return std::unexpected(DockError::ActiveOutOfBounds);
                }
                for (PanelId panel : tabs->panels) {
                    if (auto added = seen.add(panel); !added) return added;
                }
            } else if (const auto* group = std::get_if<DockNode::Stack>(&node->value)) {
                if (group->entries.size() > kMaxGroupPanels) {
                    return std::unexpected(DockError::LimitExceeded);
                }
                for (const StackEntry& entry : group->entries) {
                    if (entry.height && !valid_height(*entry.height)) {
                        return std::unexpected(DockError::BadGeometry);
                    }
                    if (auto added = seen.add(entry.panel); !added) return added;
                }
            } else {
                const auto& split = std::get<DockNode::Split>(node->value);
                if (!valid_split_size(split.size)) return std::unexpected(DockError::BadGeometry);
                // The second goes below the first, so the first is taken first.
                stack.emplace_back(&*split.second, depth + 1);
                stack.emplace_back(&*split.first, depth + 1);
            }
        }
    }
    for (const Floating& window : layout.floating) {
        if (!valid_rect(window.rect) || window.panels.empty()) {
            return std::unexpected(DockError::BadGeometry);
        }
        if (window.panels.size() > kMaxGroupPanels) {
            return std::unexpected(DockError::LimitExceeded);
        }
        if (window.active >= window.panels.size()) {
            return std::unexpected(DockError::ActiveOutOfBounds);
        }
        for (PanelId panel : window.panels) {
            if (auto added = seen.add(panel); !added) return added;
        }
    }
    return {};
}

std::vector<PanelId> collect_layout_panels(const Layout& layout) {
    std::vector<PanelId> panels;
    const auto take = [&panels](auto begin, auto end, auto panel_of) {
        for (auto it = begin; it != end && panels.size() < kMaxPanels; ++it) {
            panels.push_back(panel_of(*it));
        }
    };
    const auto same = [](PanelId panel) { return panel; };
    if (layout.root) {
        std::vector<const DockNode*> stack{&*layout.root};
        std::size_t nodes = 0;
        while (!stack.empty() && nodes < kMaxTreeNodes && panels.size() < kMaxPanels) {
            const DockNode* node = stack.back();
            stack.pop_back();
            ++nodes;
            if (const auto* tabs = std::get_if<DockNode::Tabs>(&node->value)) {
                take(tabs->panels.begin(), tabs->panels.end(), same);
            } else if (const auto* group = std::get_if<DockNode::Stack>(&node->value)) {
                take(group->entries.begin(), group->entries.end(),
                     [](const StackEntry& entry) { return entry.panel; });
            } else {
                const auto& split = std::get<DockNode::Split>(node->value);
                stack.push_back(&*split.second);
                stack.push_back(&*split.first);
            }
        }
    }
    std::size_t windows = 0;
    for (const Floating& window : layout.floating) {
        if (windows++ == kMaxFloatingWindows || panels.size() >= kMaxPanels) break;
        take(window.panels.begin(), window.panels.end(), same);
    }
    return panels;
}

bool layout_shows(const Layout& layout, PanelId panel) {
    for (PanelId shown : collect_layout_panels(layout)) {
        if (shown == panel) return true;
    }
    return false;
}

}  // namespace ts::dock
