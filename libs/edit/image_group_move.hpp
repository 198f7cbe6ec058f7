#pragma once
// Moving several placed images of one page by one displacement in a single
// rewrite of the page content: a clipped picture group moves with its clip,
// a wrapped image gets its "cm" updated, any other "Do" is wrapped anew.
#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <vector>

#include "content/operation.hpp"
#include "content/splice.hpp"
#include "cos/document.hpp"
#include "cos/geometry.hpp"
#include "edit/edit_error.hpp"
#include "edit/page_content_writing.hpp"
#include "edit/page_images.hpp"

namespace ts::edit {

struct ImageMove {
    cos::Matrix local_move;  // the displacement in the image's own space
    cos::Matrix ctm;
    cos::Matrix displacement;
};

// A new "cm" in front of the operation, or in place of the "cm" it is.
struct GroupCmChange {
    cos::Matrix matrix;
    bool insert = false;
};

// Every selected image passes every check before the page is written once.
EditResult<void> move_images_in_group(cos::Document& document, std::uint64_t page,
                                      std::span<const std::uint64_t> images, double dx, double dy);

// A page's content parts, joined, and the operations parsed from them.
struct ReadContent {
    std::span<const ContentPart> parts;
    const PageContent& joined;
    std::span<const content::Operation> operations;
};

// The same on the page already parsed and its images found on that parse;
// gives the edits made to the joined content.
EditResult<std::vector<content::ContentEdit>> move_parsed_images(
    cos::Document& document, std::uint64_t page, const ReadContent& read,
    std::span<const ImagePlacement> placements, std::span<const std::uint64_t> images, double dx,
    double dy);

EditResult<std::vector<cos::Bytes>> write_group_image_moves(
    const PageContent& content, std::span<const content::Operation> operations,
    const std::map<std::size_t, GroupCmChange>& group_changes,
    const std::map<std::size_t, cos::Matrix>& wrapper_changes,
    const std::map<std::size_t, ImageMove>& moves);

}  // namespace ts::edit
