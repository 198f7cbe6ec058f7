#pragma once
// The paragraphs of content together with the text of every form XObject
// it draws, at any depth, in the order the text is painted; and the page
// text that document export asks for.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "content/operation.hpp"
#include "cos/document.hpp"
#include "edit/edit_error.hpp"
#include "edit/form_images.hpp"
#include "edit/paragraphs.hpp"
#include "edit/text_regions.hpp"

namespace ts::edit {

struct ParagraphCollector {
    std::vector<Paragraph> paragraphs;
    Visited visiting;
    FormBudget form_budget;
    const cos::Document* document = nullptr;
    std::uint64_t next_part = 0;  // starts at the page's number of content parts
};

using PartOf = std::function<std::size_t(std::size_t)>;

void collect_paragraphs(ParagraphCollector& collector,
                        std::span<const content::Operation> operations,
                        const SharedDictionary& resources, const TextInterpreterState& state,
                        const PartOf& part_of);

void visit_form(ParagraphCollector& collector, const SharedDictionary& resources,
                std::string_view name, const TextGraphicsState& state);

struct PageTextRegions {
    std::vector<TextRegion> regions;
    bool forms_left_out = false;  // a form was not read because of the form limits
};

// The page's text in reading order with styles kept apart, forms included.
// Fails only for a page that does not exist or content too large to parse.
EditResult<PageTextRegions> page_text_regions(const cos::Document& document, std::size_t page);

}  // namespace ts::edit
