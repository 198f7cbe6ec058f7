#pragma once
// The buttons at the right-hand end of a document's information banner:
// Dismiss, the field highlight toggle, the JavaScript Console, the security
// settings with Unlock, and the repair details. They only report clicks.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/engine.hpp"

namespace ts::ui {

// What the document view hands the banner's button row for one frame; the
// row reports clicks through the written items.
struct BannerInputs {
    std::string_view message;
    std::string_view icon;
    bool* highlight_on = nullptr;  // read and written
    bool* dismissed = nullptr;     // written
    bool offers_highlight = false;
    std::uint8_t* highlight_request = nullptr;  // written: the new state, 0 off, 1 on
    bool scripts_not_run = false;
    bool* console_request = nullptr;
    bool secured = false;
    bool* security_request = nullptr;
    const engine::Session* session = nullptr;
    bool* unlock_request = nullptr;
    std::uint8_t repaired = 0;
    std::uint64_t details_shown = 0;
    bool* details_request = nullptr;
};

enum class BannerAction : std::uint8_t { Dismiss, Highlight, Console, Security, Unlock, Details };

struct BannerButton {
    BannerAction action = BannerAction::Dismiss;
    std::string_view label;  // untranslated; empty for the Dismiss icon
    bool primary = false;
    friend bool operator==(const BannerButton&, const BannerButton&) = default;
};

// The row's buttons from the right-hand edge leftwards, Dismiss first.
std::vector<BannerButton> banner_buttons(const BannerInputs& inputs);

// Lays the buttons out right to left from the current cursor line, at
// least 28 points high; the last item drawn is the leftmost button.
// "Unlock…" is offered when the protection, opened without the owner
// password, leaves one of the eight user permissions clear.
void show_banner_actions(BannerInputs& inputs);

}  // namespace ts::ui
