/*
 * Collects the areas marked for redaction by walking the pages in order and each page's annotation
 * list within it. Every /Redact annotation is turned into rectangles by one helper, which in turn
 * relies on two small readers that resolve references and check number types. Malformed values are
 * skipped rather than reported, so the result holds only marks with at least one rectangle. The
 * document is only read.
 */
#include "engine/adapters/redact.hpp"

#include <algorithm>
#include <optional>

#include "cos/page_tree.hpp"

namespace ts::engine {
namespace {

// Resolves a reference first, then accepts an integer or a real; any other type gives nullopt.
std::optional<double> number_of(const cos::Document& document, const cos::Object& object) {
    const cos::SharedObject value = cos::resolve_object(document, object);
    if (const std::int64_t* integer = value->as_int()) return static_cast<double>(*integer);
    if (const double* real = value->as_real()) return *real;
    return std::nullopt;
}

// Gives an empty list when the value is absent or is not an array.
std::vector<double> numbers_of(const cos::Document& document, const cos::Object* object) {
    std::vector<double> numbers;
    if (!object) return numbers;
    const cos::SharedObject value = cos::resolve_object(document, *object);
    const cos::Array* array = value->as_array();
    if (!array) return numbers;
    for (const cos::Object& element : *array) {
        const std::optional<double> number = number_of(document, element);
        // One element that is not a number discards the whole list: dropping just that element
        // would shift the later coordinates, so that an x would be read as a y.
        if (!number) return {};
        numbers.push_back(*number);
    }
    return numbers;
}

std::vector<std::array<double, 4>> mark_rectangles(const cos::Document& document,
                                                   const cos::Dictionary& annotation) {
    std::vector<std::array<double, 4>> rectangles;
    const std::vector<double> quads = numbers_of(document, cos::dict_get(annotation, "QuadPoints"));
    // Each quadrilateral takes eight numbers, x and y for four corners. Numbers left over at the
    // end are ignored: 20 numbers give two boxes and leave four unused.
    for (std::size_t i = 0; i + 8 <= quads.size(); i += 8) {
        // Starts as a box of no size at the first corner and grows over the other three, so the
        // order of the corners doesn't matter. Corners (10,70) (100,70) (10,30) (100,30) give 10,
        // 30, 100, 70.
        std::array<double, 4> box{quads[i], quads[i + 1], quads[i], quads[i + 1]};
        for (std::size_t corner = 1; corner < 4; ++corner) {
            box[0] = std::min(box[0], quads[i + 2 * corner]);
            box[1] = std::min(box[1], quads[i + 2 * corner + 1]);
            box[2] = std::max(box[2], quads[i + 2 * corner]);
            box[3] = std::max(box[3], quads[i + 2 * corner + 1]);
        }
        rectangles.push_back(box);
    }
    // /Rect is used only when /QuadPoints gave no complete quadrilateral, so a mark over several
    // lines of text doesn't also cover the gaps between them.
    if (!rectangles.empty()) return rectangles;
    const std::vector<double> rect = numbers_of(document, cos::dict_get(annotation, "Rect"));
    if (rect.size() == 4) rectangles.push_back({rect[0], rect[1], rect[2], rect[3]});
    return rectangles;
}

}  // namespace

std::vector<RedactionMark> read_redaction_marks(const cos::Document& document) {
    std::vector<RedactionMark> marks;
    const std::vector<cos::PageEntry> pages = cos::collect_pages(document);
    for (std::size_t index = 0; index < pages.size(); ++index) {
        const cos::Object* annots_value = cos::dict_get(pages[index].dict, "Annots");
        if (!annots_value) continue;
        const cos::SharedObject annots = cos::resolve_object(document, *annots_value);
        const cos::Array* list = annots->as_array();
        if (!list) continue;
        for (const cos::Object& element : *list) {
            const std::optional<cos::Dictionary> annotation = cos::resolve_dict(document, element);
            if (!annotation || cos::dict_get_name(*annotation, "Subtype") != "Redact") continue;
            // The page is the zero-based position in the collected page list, not an object
            // number.
            RedactionMark mark{index, mark_rectangles(document, *annotation)};
            // A mark without usable coordinates covers nothing and is left out.
            if (!mark.rectangles.empty()) marks.push_back(std::move(mark));
        }
    }
    return marks;
}

}  // namespace ts::engine
