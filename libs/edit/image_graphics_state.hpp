#pragma once
// The part of the graphics state that image placements need: the matrix,
// the clip box and the clip paths, with budgets that bound a hostile page.
#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "content/operation.hpp"
#include "cos/geometry.hpp"
#include "edit/edit_error.hpp"
#include "edit/image_paths.hpp"

namespace ts::edit {

inline constexpr std::size_t kMaxImagePathSegments = 16384;
inline constexpr std::size_t kMaxImageSavedStates = 4096;
inline constexpr std::size_t kMaxImageClips = 256;
inline constexpr double kMaxImageCoordinate = 1e12;

enum class PendingClip { None, Nonzero, EvenOdd };

struct SavedImageState {
    ClipList clip_paths;
    cos::Matrix ctm;
    cos::Rect clip_box;
};

struct ImageGraphicsState {
    ClipList clip_paths;
    cos::Matrix ctm;
    cos::Rect clip_box;
    std::vector<SavedImageState> saved;
    Path path;  // in page coordinates
    PendingClip pending_clip = PendingClip::None;
};

// A state at the identity matrix whose clip box is the given visible box.
ImageGraphicsState image_state_in(const cos::Rect& visible_box);

EditResult<void> apply_image_graphics_op(ImageGraphicsState& state, std::string_view op,
                                         std::span<const cos::Object> operands);

}  // namespace ts::edit
