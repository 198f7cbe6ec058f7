#pragma once
// Where an image stands in its page content: the "q" … "Q" group that can
// be treated as the image, the "cm" an earlier edit wrapped it in, the clip
// that opens its group, and the matrix of a quarter turn or flip.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>

#include "content/operation.hpp"
#include "cos/geometry.hpp"
#include "edit/edit_error.hpp"

namespace ts::edit {

inline constexpr std::size_t kMaxImageGroups = 256;

enum class ImageGroupKind { Group, Alone, None };

struct ImageGroup {
    ImageGroupKind kind = ImageGroupKind::None;
    std::size_t start = 0;  // the group's "q", or the "Do"
    std::size_t end = 0;    // the group's "Q", or the "Do"
    cos::Matrix ctm;        // at `start`
};

EditResult<ImageGroup> find_image_group(std::span<const content::Operation> operations,
                                        std::size_t image);

struct WrapperCm {
    std::size_t index = 0;
    cos::Matrix matrix;
};
// "q", "cm" right before `start` and "Q" right after `end`.
std::optional<WrapperCm> find_wrapper_cm(std::span<const content::Operation> operations,
                                         std::size_t start, std::size_t end);

// [first, last] of the clip ("re"/"m"/"l"/"c"/"v"/"y"/"h" … "W" or "W*",
// "n") right after the group's "q".
std::optional<std::pair<std::size_t, std::size_t>> find_group_clip(
    std::span<const content::Operation> operations, std::size_t group_start);

// Each turn a quarter turn clockwise about the box's centre, then the flips.
cos::Matrix image_quarter_turn_matrix(const cos::Rect& box, std::uint32_t quarter_turns,
                                      bool flip_horizontal, bool flip_vertical);

}  // namespace ts::edit
