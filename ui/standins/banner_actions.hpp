#pragma once
// Stand-in for the banner's button row until the tool panels land: only the
// Dismiss button.
#include <cstdint>
#include <string_view>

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

// Lays the buttons out right to left from the current cursor line.
void show_banner_actions(BannerInputs& inputs);

}  // namespace ts::ui
