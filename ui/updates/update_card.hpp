#pragma once
// The update check's card inside its modal window "updates": the state of
// the check, the program's own version and, for a newer release, Download
// and Later.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/toolkit/color.hpp"
#include "ui/updates/update_check.hpp"

namespace ts::ui {

struct NoticeState;
struct Updates;

inline constexpr float kUpdateCardWidth = 420.0f;

// What the card says about the check's state, before it is drawn.
struct UpdateCardLine {
    enum class Style : std::uint8_t { Plain, Strong, Muted };
    std::string text;
    Style style = Style::Plain;
    friend bool operator==(const UpdateCardLine&, const UpdateCardLine&) = default;
};
struct UpdateCardContent {
    bool spinner = false;
    std::vector<UpdateCardLine> lines;
    std::optional<std::string> download;  // a newer release's page
};
UpdateCardContent update_card_content(const UpdateState& state, std::string_view own_version);

// Draws the card's contents in the current window. A newer release puts
// its page address into `download`, which the buttons take out again: it
// stays there only when Download was clicked. Close, Download and Later
// set `close`. The card's outer rectangle is kept under the window id and
// "card".
void show_update_card(Color32 muted, Color32 accent, const UpdateState& state,
                      std::string_view own_version, std::optional<std::string>& download,
                      bool& close, std::string_view window_id);

// Closing the card: a set close flag clears the window's flag; an address
// left for downloading only shows that external links are disabled.
void finish_update_card(Updates& updates, NoticeState& notice, std::optional<std::string>& download,
                        bool close);

}  // namespace ts::ui
