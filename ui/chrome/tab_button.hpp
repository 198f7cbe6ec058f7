#pragma once
// One document tab: icon, title, unsaved-changes dot, close button, hover
// and press feedback and tooltip; and the title rules it measures with.
#include <imgui.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "ui/theme/palette.hpp"
#include "ui/toolkit/response.hpp"

namespace ts::ui {

inline constexpr std::size_t kTabTitleLimit = 28;
inline constexpr float kTabExtraWidth = 64.0f;
inline constexpr float kTabTitleSize = 13.0f;
inline constexpr float kLargestTabSide = 1'000'000.0f;

// The frame's one tab action, carried out after the whole row is drawn.
struct TabAction {
    enum class Kind : std::uint8_t { Close, ReopenClosed, Reveal };
    Kind kind = Kind::Close;
    std::uint64_t document_id = 0;  // Close and Reveal
};

// Titles longer than the limit: their first 27 characters and "…".
std::string elide_tab_title(std::string_view title);

// Whether the text fits `available` points on one line in the title font.
bool tab_title_fits(std::string_view text, float available);

// The title cut from the end, with "…", until `fits` accepts it; "…" alone
// once nothing is left. The elided title when no maximum width is given.
std::string fit_tab_title(std::string_view title, std::optional<float> max_width,
                          const std::function<bool(std::string_view, float)>& fits);

// The tab's tooltip: the title, the second text on its own line, and the
// unsaved-changes template around both when dirty.
std::string tab_tooltip(std::string_view title, std::optional<std::string_view> second_text,
                        bool dirty);

// The background of a tab for its hover and press values (alpha 0: none).
Color32 tab_background(const ThemePalette& palette, bool active, float hover, float down);

struct DocumentTabInput {
    ImGuiID id = 0;
    std::string_view icon;
    std::string_view title;
    std::optional<std::string_view> second_text;
    bool dirty = false;
    bool active = false;
    std::uint64_t index = 0;
    std::optional<float> max_width;
    float min_height = 30.0f;
    bool draggable = false;
};

// Draws the tab at the cursor; a click on its close button writes the
// tab's index into `close_request`. The tab's own response is returned.
Response document_tab(const ThemePalette& palette, const DocumentTabInput& input,
                      std::optional<std::uint64_t>& close_request);

}  // namespace ts::ui
