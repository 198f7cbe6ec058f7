/*
 * Collects a page's text, form XObjects included, in painting order and turns it into text
 * regions. page_text_regions parses the page and hands its operations to collect_paragraphs, which
 * calls visit_form at each XObject call; visit_form calls collect_paragraphs again for the form's
 * content. Both share one ParagraphCollector, which holds the result, the forms now being read,
 * the limits and the next part number.
 */
#include "edit/form_paragraphs.hpp"

#include "base/white_space.hpp"
#include "content/content_parser.hpp"
#include "edit/page_images.hpp"
#include "edit/script_order.hpp"

namespace ts::edit {
namespace {

// Missing resources, a missing key and a value that is no dictionary all give an empty dictionary.
cos::Dictionary entry_dict(const cos::Document& document, const cos::Dictionary* resources,
                           std::string_view key) {
    if (!resources) return {};
    const cos::Object* value = cos::dict_get(*resources, key);
    if (!value) return {};
    return cos::resolve_dict(document, *value).value_or(cos::Dictionary{});
}

}  // namespace

// Interprets the whole content first, then merges text runs and XObject calls by operation index.
// With runs at 3 and 9 and a call at 5, the form's text lands between the two.
void collect_paragraphs(ParagraphCollector& collector,
                        std::span<const content::Operation> operations,
                        const SharedDictionary& resources, const TextInterpreterState& state,
                        const PartOf& part_of) {
    const cos::Document& document = *collector.document;
    const cos::Dictionary fonts = entry_dict(document, resources.get(), "Font");
    const cos::Dictionary properties = entry_dict(document, resources.get(), "Properties");
    FontCache cache;
    TextInterpreterState interpreter = state;
    std::vector<XObjectCall> calls;
    std::vector<ContentTextRun> runs =
        interpret_text_runs(document, operations, fonts, cache, interpreter, &calls, &properties);
    ParagraphGrouper grouper(collector.paragraphs, false);
    std::size_t next_call = 0;
    for (ContentTextRun& run : runs) {
        bool visited = false;
        while (next_call < calls.size() && calls[next_call].op_index < run.op_index) {
            visit_form(collector, resources, calls[next_call].name, calls[next_call].state);
            ++next_call;
            visited = true;
        }
        // Without the break, text after the form could join the paragraph before it. A call that
        // yields no text breaks too.
        if (visited) grouper.break_paragraph();
        // Read before the run is moved from.
        const std::size_t part = part_of(run.op_index);
        grouper.add(std::move(run), part);
    }
    // Calls after the last run, or all of them if the content has no text.
    for (; next_call < calls.size(); ++next_call)
        visit_form(collector, resources, calls[next_call].name, calls[next_call].state);
}

void visit_form(ParagraphCollector& collector, const SharedDictionary& resources,
                std::string_view name, const TextGraphicsState& state) {
    std::optional<FormEntry> form = enter_form_xobject(
        *collector.document, resources, name, state.ctm, collector.visiting, collector.form_budget);
    if (!form) return;
    TextInterpreterState start;
    start.current = state;
    // state.ctm went into enter_form_xobject, so the form's matrix replaces it here.
    start.current.ctm = form->matrix;
    const std::size_t part = collector.next_part;
    // Stays at the maximum instead of wrapping to 0, a page part.
    if (collector.next_part < UINT64_MAX) ++collector.next_part;
    // Popped after the form is read, so only nested calls are refused as cycles and a later repeat
    // is read again.
    if (form->reference) collector.visiting.push_back(*form->reference);
    collect_paragraphs(collector, *form->operations, form->resources, start,
                       [part](std::size_t) { return part; });
    if (form->reference) collector.visiting.pop_back();
}

EditResult<PageTextRegions> page_text_regions(const cos::Document& document, std::size_t page) {
    EditResult<ParsedPage> parsed = parse_page(document, page);
    if (!parsed) return std::unexpected(parsed.error());
    auto resources = std::make_shared<const cos::Dictionary>(
        resolved_entry_dict(document, parsed->entry.dict, "Resources").value_or(cos::Dictionary{}));
    ParagraphCollector collector;
    collector.document = &document;
    // Page parts count from 0, so forms start after them: at 2 for a page of two parts.
    collector.next_part = parsed->parts.size();
    const std::span<const std::size_t> ends = parsed->joined.stream_ends;
    const std::span<const content::Operation> operations = parsed->operations;
    collect_paragraphs(
        collector, operations, resources, TextInterpreterState{},
        [&](std::size_t index) { return part_of_operation(ends, operations, index); });
    for (Paragraph& p : collector.paragraphs)
        if (p.legacy_indic && !p.actual_text) p.text = matras_to_logical_order(p.text);
    std::erase_if(collector.paragraphs,
                  [](const Paragraph& p) { return base::trim_white_space(p.text).empty(); });
    return PageTextRegions{build_text_regions(collector.paragraphs, false),
                           collector.form_budget.limit_reached};
}

}  // namespace ts::edit
