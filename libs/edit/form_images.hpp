#pragma once
// Entering the form XObjects a content draws, with guards against cycles,
// runaway nesting and repeated decoding, and the images a page shows at any
// depth of its forms.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "content/operation.hpp"
#include "cos/document.hpp"
#include "cos/geometry.hpp"
#include "edit/edit_error.hpp"
#include "edit/image_graphics_state.hpp"
#include "edit/page_images.hpp"

namespace ts::edit {

// Exactly four numbers written in the array itself (a reference to the
// array is followed), as written: not normalised.
std::optional<cos::Rect> written_four_numbers(const cos::Document& document,
                                              const cos::Object* value);

inline constexpr std::size_t kMaxFormDepth = 50;
inline constexpr std::uint64_t kMaxFormsEntered = 50000;
// All form content a page's scan goes through, counted at every entry: a
// small form that decodes to much, drawn many times, stops here.
inline constexpr std::size_t kFormContentBudget = std::size_t{256} << 20;

using SharedOperations = std::shared_ptr<const std::vector<content::Operation>>;
using SharedDictionary = std::shared_ptr<const cos::Dictionary>;

struct FormEntry {
    SharedOperations operations;  // the parsed content (empty when it cannot be decoded)
    SharedDictionary resources;   // its own, else those of the content that draws it
    cos::Matrix matrix;           // /Matrix followed by the matrix at the "Do"
    std::optional<cos::Reference> reference;
    std::optional<cos::Rect> bbox;  // exactly four numbers, as written
};

struct FormBudget {
    std::uint64_t forms_entered = 0;
    bool limit_reached = false;
    std::size_t content_left = kFormContentBudget;
    // Each referenced form is decoded and parsed once per scan.
    struct Parsed {
        SharedOperations operations;
        std::size_t size = 0;
    };
    std::map<cos::Reference, Parsed> parsed;
};

using Visited = std::vector<cos::Reference>;

std::optional<FormEntry> enter_form_xobject(const cos::Document& document,
                                            const SharedDictionary& resources,
                                            std::string_view name, const cos::Matrix& ctm,
                                            Visited& visited, FormBudget& budget);

// Exactly six finite numbers, elements followed through references and
// non-numbers passed over.
std::optional<cos::Matrix> matrix_from_array(const cos::Document& document,
                                             const cos::Object& object);

using StreamIndexOf = std::function<std::size_t(const content::Operation&)>;

// `enclosing_mcid`: the page's marked content the operations are drawn in
// (for a form's content); for the page's own content (none given) the MCIDs
// of its marked-content sequences.
EditResult<void> collect_images_in_content(
    const cos::Document& document, std::span<const content::Operation> operations,
    const SharedDictionary& resources, ImageGraphicsState& state, const StreamIndexOf& stream_index,
    Visited& visited, FormBudget& budget, std::vector<ImagePlacement>& out,
    std::optional<std::int64_t> enclosing_mcid = {}, bool page_content = true);

// Every image the page shows, forms entered at any depth; forms themselves
// are not listed.
EditResult<std::vector<ImagePlacement>> find_page_images_in_forms(const cos::Document& document,
                                                                  std::size_t page);

}  // namespace ts::edit
