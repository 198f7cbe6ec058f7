#pragma once
// The visible overlay a mark leaves when it is applied: a filled rectangle
// over each marked area and the overlay text clipped inside it, as content
// bytes in the page's default user space. All pages of one run share one
// byte budget, so a run that would write too much is refused before any
// page is changed.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "redact/redact_error.hpp"
#include "redact/redaction_marks.hpp"

namespace ts::redact {

// What one run of applying may write into overlays, all pages together.
inline constexpr std::uint64_t kOverlayBudget = 8 * 1024 * 1024;

struct PageGroup {
    std::uint64_t page = 0;
    std::vector<RedactionMark> marks;  // the page's selected marks, in mark order
};

struct PageOverlay {
    std::uint64_t page = 0;
    std::string bytes;  // empty when no mark draws anything
};

// The overlay of one page; lowers the budget by what it writes. The font
// resource names are TSHelv, TSTimes and TSCour.
RedactResult<PageOverlay> build_page_overlay(const PageGroup& group, std::uint64_t& budget);

// Appends the piece when the budget holds it, and lowers the budget.
RedactResult<void> append_within_budget(std::string& buffer, std::uint64_t& budget,
                                        std::string_view piece);

// Three decimals, rounded, without trailing zeros or point and never in
// exponent notation: 12.5, 0.333, 2, -0.
std::string format_overlay_number(double value);

}  // namespace ts::redact
