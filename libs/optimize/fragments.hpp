#pragma once
// Fragment merging: piles of image strips drawn one below another with the
// same side edges become one image, drawn once.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "content/operation.hpp"
#include "cos/document.hpp"
#include "cos/geometry.hpp"
#include "cos/object.hpp"
#include "optimize/optimize_error.hpp"

namespace ts::optimize {

struct FragmentDraw {
    cos::Matrix matrix;
    std::size_t next = 0;  // the operation after the "Q"
    std::string name;
};

struct FragmentImage {
    cos::Object color_space;
    cos::Reference image;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint64_t components = 0;
};

struct FragmentPlacement {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    cos::Reference image;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

enum class ImageSamplesUsable { Usable, SamplesNotUsable, NoUsableColorSpace };

// "q", one or more "cm", "Do" of a name, "Q", starting at `index`.
std::optional<FragmentDraw> match_fragment_draw(std::span<const content::Operation> operations,
                                                std::size_t index);

ImageSamplesUsable image_samples_usable(const cos::Document& document,
                                        const cos::Dictionary& image);

// The XObject an /XObject entry names when it is an 8-bit image without
// masks whose samples this pass can read.
std::optional<FragmentImage> fragment_candidate(const cos::Document& document,
                                                const cos::Object* entry);

// Same side edges, each strip touching the one above. Sorts the placements
// highest first.
bool fragments_form_stack(std::vector<FragmentPlacement>& placements);

// The resources' XObject table (copied, or new) with name → image set in it.
void add_xobject_resource(cos::Dictionary& resources, std::string_view name, cos::Reference image);

// The number of strips merged on the page; `groups_merged` grows by one per
// new image.
OptimizeResult<std::uint64_t> merge_page_fragments(cos::Document& document, cos::Reference page,
                                                   std::uint64_t& groups_merged,
                                                   const OptimizeProgressFn& progress);

}  // namespace ts::optimize
