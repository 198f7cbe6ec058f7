#pragma once
// The effective resolution of each image XObject: the fewest image pixels per
// inch of default user space over all the places the pages draw it.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <tuple>
#include <vector>

#include "content/operation.hpp"
#include "cos/document.hpp"
#include "cos/geometry.hpp"
#include "cos/object.hpp"

namespace ts::optimize {

using ResolutionMap = std::map<cos::Reference, double>;

inline constexpr std::size_t kMaxFormNesting = 12;
inline constexpr std::uint64_t kMaxRepeatWalks = 100'000;

struct ResolutionMeasurer {
    explicit ResolutionMeasurer(const cos::Document& doc) : document(doc) {}

    std::vector<cos::Reference> form_stack;
    std::set<std::tuple<cos::Reference, double, double, double, double>> measured_forms;
    std::set<cos::Reference> walked_forms;
    std::uint64_t repeat_walks = 0;
    bool reliable = true;
    ResolutionMap resolutions;
    const cos::Document& document;
    // Each form's content parsed once: a form used many times is not decoded
    // again at every walk.
    std::map<cos::Reference, std::shared_ptr<const std::vector<content::Operation>>>
        form_operations;
};

// Never fails. When the walk went too deep or repeated forms too often,
// every measured image gets +infinity.
ResolutionMap measure_image_resolutions(const cos::Document& document,
                                        std::span<const cos::Reference> pages);

void measure_content(ResolutionMeasurer& measurer, std::span<const std::uint8_t> bytes,
                     const cos::Dictionary& resources, const cos::Matrix& start);

void measure_form(ResolutionMeasurer& measurer, cos::Reference form, const cos::Stream& stream,
                  const cos::Dictionary& outer_resources, const cos::Matrix& current);

}  // namespace ts::optimize
