#pragma once
// Presentation settings of pages: the transition shown when a page is
// entered (/Trans) and how long the page stays (/Dur).
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "cos/document.hpp"
#include "organize/organize_error.hpp"

namespace ts::organize {

struct PageTransition {
    std::string style;                     // one of the twelve /S names
    std::optional<std::uint16_t> direction;  // 0, 90, 180, 270 or 315 degrees
    float duration = 1;                    // seconds of the effect
    float scale = 1;                       // Fly's starting or ending scale
    bool horizontal = true;                // false: /Dm /V
    bool inward = true;                    // false: /M /O
    bool opaque = false;                   // Fly: /B true

    friend bool operator==(const PageTransition&, const PageTransition&) = default;
};

// Sets (or, without a transition or display time, removes) /Trans and /Dur
// on every listed page. Every value is checked before the document is read.
OrganizeResult<void> set_page_transitions(cos::Document& document,
                                          std::span<const std::uint64_t> pages,
                                          const std::optional<PageTransition>& transition,
                                          std::optional<float> display_time);

}  // namespace ts::organize
