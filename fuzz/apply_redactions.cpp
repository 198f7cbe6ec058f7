// Arbitrary bytes opened as a PDF; each of its first four pages gets a
// Redact mark over the middle of its visible box, and the marks are applied
// and the document saved. A run that succeeds must leave nothing under the
// marks when the pages are counted again, and must ask for a full save.
#include "redact/apply_redactions.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "cos/full_save.hpp"
#include "cos/open.hpp"
#include "cos/page_tree.hpp"
#include "redact/content_interpreter.hpp"
#include "redact/redaction_marks.hpp"
#include "redact/resource_dictionaries.hpp"
#include "redact/testing/xfa_removal.hpp"

namespace {

using namespace ts;

constexpr std::size_t kMaxInput = 32 * 1024;
constexpr std::size_t kMaxPages = 4;

void check(bool condition) {
    if (!condition) std::abort();
}

cos::Rect middle_of(const cos::Rect& box) {
    const double w = box.x1 - box.x0;
    const double h = box.y1 - box.y0;
    return {box.x0 + w / 4, box.y0 + h / 4, box.x1 - w / 4, box.y1 - h / 4};
}

// The page's /Annots as a direct array ending with a new Redact annotation.
std::uint32_t add_mark(cos::Document& document, const cos::PageEntry& page, const cos::Rect& mark) {
    cos::Dictionary annotation;
    cos::dict_set(annotation, "Subtype", cos::Object::name("Redact"));
    cos::dict_set(annotation, "Rect",
                  cos::Object(cos::Array{cos::Object::real(mark.x0), cos::Object::real(mark.y0),
                                         cos::Object::real(mark.x1), cos::Object::real(mark.y1)}));
    cos::dict_set(annotation, "IC",
                  cos::Object(cos::Array{cos::Object::integer(0), cos::Object::integer(0),
                                         cos::Object::integer(0)}));
    const std::uint32_t number = cos::add_object(document, cos::Object(std::move(annotation)));
    cos::Object stored = cos::clone_object(*cos::get_object(document, page.number));
    cos::Dictionary* dict = cos::dictionary_of(stored);
    if (dict == nullptr) return number;
    std::vector<cos::Object> annots = redact::page_annotations(document, *dict);
    annots.push_back(cos::Object(cos::Reference{number, 0}));
    cos::dict_set(*dict, "Annots", cos::Object(cos::Array(std::move(annots))));
    cos::set_object(document, page.number, page.generation, std::move(stored));
    return number;
}

// Nothing but the overlays under the mark when the page is counted again.
void check_page_is_clean(cos::Document& document, std::size_t index,
                         const std::vector<cos::Rect>& marks) {
    const cos::PageEntry page = cos::collect_pages(document).at(index);
    auto contents = redact::read_page_contents(document, page.dict, index);
    check(contents.has_value());  // what was just written reads back
    const std::vector<cos::Bytes> kept = redact::contents_without_overlays(document, *contents);
    const cos::Object* entry = dict_get(page.dict, "Resources");
    const cos::Dictionary resources =
        entry ? redact::resolved_dictionary(document, *entry).value_or(cos::Dictionary{})
              : cos::Dictionary{};
    redact::RedactionReport untouched;
    redact::RedactionContext count = redact::new_redaction_context(marks, true, untouched);
    const redact::RedactedContent counted =
        redact::redact_content_stream(document, count, kept, resources, cos::Matrix{});
    check(counted.found_count == 0);
    check(untouched == redact::RedactionReport{});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > kMaxInput) return 0;
    const cos::SharedBytes bytes = cos::share_bytes(cos::Bytes(data, data + size));
    auto document =
        cos::load_document(bytes, cos::OpenCredentials::password(), cos::kFullDecodeLimit);
    if (!document) return 0;
    const std::vector<cos::PageEntry> pages = cos::collect_pages(*document);
    std::vector<std::uint32_t> added;
    for (std::size_t i = 0; i < pages.size() && added.size() < kMaxPages; ++i) {
        if (pages[i].number == 0) continue;
        added.push_back(
            add_mark(*document, pages[i], middle_of(cos::page_crop_box(pages[i].dict, *document))));
    }
    // Only the marks that read back are applied: a mark over an unusable
    // box is skipped.
    std::vector<redact::RedactionMark> marks = redact::read_redaction_marks(*document);
    std::erase_if(marks, [&](const redact::RedactionMark& mark) {
        return std::find(added.begin(), added.end(), mark.annotation.number) == added.end();
    });
    const auto applied =
        redact::apply_redactions(*document, std::nullopt, redact::testing::xfa_removal());
    if (!applied) return 0;
    check(document->rewrite_required);
    check(applied->marks_applied >= marks.size());
    const std::size_t count = cos::collect_pages(*document).size();
    for (const redact::RedactionMark& mark : marks) {
        if (mark.page < count) check_page_is_clean(*document, mark.page, mark.rects);
    }
    (void)cos::save_document(*document, {});
    return 0;
}
