#pragma once
// The checker's page, annotation and form-field rules: tagged content (8),
// tagged annotations (9), tab order (10), character encoding (11), tagged
// multimedia (12), tagged form fields (17) and field descriptions (18).
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "a11y/checker_content_scan.hpp"
#include "a11y/checker_findings.hpp"
#include "cos/document.hpp"
#include "cos/page_tree.hpp"

namespace ts::a11y {

inline constexpr std::array<std::string_view, 5> ADOBE_CID_ORDERINGS = {"KR", "GB1", "CNS1",
                                                                        "Japan1", "Korea1"};

// The findings of `rule` (8 to 18; none for any other) over the checked
// pages, in the order they are made.
std::vector<CheckerFinding> evaluate_page_rules(const cos::Document& document, std::uint8_t rule,
                                                std::span<const cos::PageEntry> pages,
                                                std::span<const std::uint64_t> page_indexes,
                                                const ContentScanResults& scan,
                                                bool has_structure_tree);

struct PageAnnotation {
    cos::Reference ref;
    cos::Dictionary dict;
};

// One step over an /Annots array from `position`: the next item that is a
// reference to a dictionary (or stream) whose /Subtype is not Popup; none at
// the end. `position` is left after that item.
std::optional<PageAnnotation> next_page_annotation(const cos::Document& document,
                                                   const cos::Array& annots, std::size_t& position);
// The page's annotations in /Annots order, as next_page_annotation takes them.
std::vector<PageAnnotation> page_annotations(const cos::Document& document,
                                             const cos::Dictionary& page);
// The annotation's /Rect normalised; none unless it is four finite numbers
// spanning a box of some width and height.
std::optional<cos::Rect> annotation_rect(const cos::Document& document,
                                         const cos::Dictionary& annotation);
// The /Ordering string of a CIDSystemInfo dictionary, as raw bytes.
std::optional<std::string> cid_ordering(const cos::Document& document,
                                        const cos::Dictionary& system_info);

}  // namespace ts::a11y
