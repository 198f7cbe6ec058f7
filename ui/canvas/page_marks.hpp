#pragma once
// Marks other tools leave on a painted page: comparison differences tinted
// in their colour, the fading red frame of a panel's jump, and a badge in
// the colour of its validation around every signed signature field.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "ui/canvas/page_overlays.hpp"
#include "ui/toolkit/color.hpp"

namespace ts::ui {

struct PageStepContext;

inline constexpr double kFlashSeconds = 1.6;
inline constexpr Color32 kFlashColour{198, 40, 40, 255};

// The flash frame's colour `elapsed` seconds after its start, premultiplied;
// none once it has faded out.
std::optional<Color32> flash_colour(double elapsed);

// A signature's badge: its status label, its rectangle (PDF space) and status.
struct SignatureBadge {
    std::string_view label;  // English, translated when shown
    std::array<double, 4> rect{};
    SignatureStatus status = SignatureStatus::Unknown;
};

// The badges of the page, in record order: signed, validated signatures
// placed on it whose rectangle is finite and within the f32 range.
std::vector<SignatureBadge> signature_badges(std::span<const SignatureMark> marks,
                                             std::uint64_t page);

std::string_view status_icon(SignatureStatus status);
Color32 status_colour(SignatureStatus status);

// The side of a badge's icon square on a field of `width` × `height`
// points; none for a field under 4 points either way.
std::optional<float> badge_icon_side(float width, float height);

// Marks the target of a panel's jump with the flash frame; its fade starts
// when the page is next painted.
void flash_jump_target(PageOverlayState& overlays, std::uint64_t page,
                       const std::array<float, 4>& rect);

// Compare marks, the flash frame and the signature badges of the page.
void page_marks_step(PageStepContext& step);

}  // namespace ts::ui
