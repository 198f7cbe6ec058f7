#pragma once
// The "Reading colours" section of the Preferences dialog: the recolouring
// of every open document while it is rendered.
#include <optional>

#include "ui/canvas/documents.hpp"
#include "ui/settings/user_settings.hpp"
#include "ui/theme/palette.hpp"

namespace ts::ui {

// A colour dragged in its picker changes every frame, and every change
// restarts the rendering of each open document: while dragging, changes
// reach the documents at most every 250 ms, and the last one at release.
inline constexpr double kReadingApplyInterval = 0.25;

struct ReadingApplyPace {
    std::optional<double> last_applied;
    bool pending = false;
};

// Whether this frame hands the colours to the documents: `changed` tells
// whether the colours changed in this frame, `dragging` whether a colour
// is still being dragged, `now` the input time in seconds.
bool reading_apply_due(ReadingApplyPace& pace, bool changed, bool dragging, double now);

void reading_colours_section(Documents& documents, UserSettings& user_settings,
                             const ThemePalette& palette);

}  // namespace ts::ui
