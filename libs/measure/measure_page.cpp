/*
 * The public functions work on the page dictionary that measurement_page returns and report
 * failures as MeasureError values. Looking up a scale walks /VP from the back and hands the
 * matching viewport's /Measure to the scale parser. Adding one builds the complete new array
 * first, then stores it either in the object that /VP refers to or in the page object itself. The
 * two point conversions are inverse to each other and share the matrix and height from display_of.
 */
#include "measure/measure_page.hpp"

#include <cmath>

#include "annot/comment_model.hpp"
#include "cos/page_tree.hpp"

namespace ts::measure {
namespace {


// Compared with the viewports already there before one is added, so a page can reach 1024 but not
// 1025.
constexpr std::size_t kMaxViewports = 1023;

// The four resolved numbers of a viewport's /BBox, all finite, else none.
std::optional<std::array<double, 4>> viewport_box(const cos::Document& document,
                                                  const cos::Dictionary& viewport) {
    const cos::Object* entry = cos::dict_get(viewport, "BBox");
    if (!entry) return std::nullopt;
    // The resolved object is held in a variable because the array pointer below points into it.
    const cos::SharedObject value = cos::resolve_object(document, *entry);
    const cos::Array* array = value->as_array();
    if (!array || array->size() != 4) return std::nullopt;
    std::array<double, 4> box{};
    for (std::size_t k = 0; k < 4; ++k) {
        // Each number may be a reference of its own; a single one that is missing or not finite
        // makes the whole box unusable.
        const auto number = cos::resolve_object(document, (*array)[k])->as_number();
        if (!number || !std::isfinite(*number)) return std::nullopt;
        box[k] = *number;
    }
    return box;
}

// The corners may come in any order and the edges count as inside: [100 100 0 0] contains both
// (50, 50) and (100, 0).
bool contains(const std::array<double, 4>& box, Point p) {
    return std::min(box[0], box[2]) <= p.x && p.x <= std::max(box[0], box[2]) &&
           std::min(box[1], box[3]) <= p.y && p.y <= std::max(box[1], box[3]);
}

// The matrix takes a point of the shown page, with y counted upwards from the bottom, to user
// space; the height is what flips y for callers that count downwards.
struct Display {
    cos::Matrix m;
    double height = 0;
};

Display display_of(const cos::Document& document, const cos::Dictionary& page) {
    return {cos::page_display_matrix(page, document),
            cos::page_display_size(page, document).second};
}

}  // namespace

Measured<MeasurementPage> measurement_page(const cos::Document& document, std::size_t page) {
    // The index counts from 0. The list belongs to this call, so the chosen entry's dictionary can
    // be moved out instead of copied.
    std::vector<cos::PageEntry> pages = cos::collect_pages(document);
    if (page >= pages.size()) return measure_failure("measurement page does not exist");
    cos::PageEntry& entry = pages[page];
    return MeasurementPage{std::move(entry.dict), entry.number, entry.generation};
}

Measured<MeasureScale> scale_at_point(const cos::Document& document, std::size_t page, Point point,
                                      double units_per_point, std::string_view unit) {
    if (!usable_point(point)) return measure_failure(kGeometryMessage);
    auto found = measurement_page(document, page);
    if (!found) return std::unexpected(found.error());
    if (const cos::Object* vp = cos::dict_get(found->dict, "VP")) {
        const cos::SharedObject value = cos::resolve_object(document, *vp);
        const cos::Array* viewports = value->as_array();
        if (!viewports) return measure_failure("invalid page viewports");
        // Counting down this way works with an unsigned index and ends at once for an empty array.
        // Entries that are not dictionaries or have no usable box are passed over.
        for (std::size_t k = viewports->size(); k-- > 0;) {
            const cos::SharedObject object = cos::resolve_object(document, (*viewports)[k]);
            const cos::Dictionary* viewport = dictionary_of(*object);
            if (!viewport) continue;
            const auto box = viewport_box(document, *viewport);
            if (!box || !contains(*box, point)) continue;
            const cos::Object* measure = cos::dict_get(*viewport, "Measure");
            // The first match from the back decides, even when its scale is absent or cannot be
            // parsed: that is an error, not a reason to try an earlier viewport.
            if (!measure) return measure_failure("viewport has no measurement scale");
            return parse_measure_dictionary(document, *measure);
        }
    }
    // Reached without /VP or when no viewport contains the point. With a UserUnit of 2 and 1/72
    // inch per point, one user space unit is 2/72 inch.
    return scale_from_ratio(cos::page_user_unit(found->dict, document) * units_per_point, unit, 2);
}

Measured<void> set_measurement_scale(cos::Document& document, std::size_t page, double x1,
                                     double y1, double x2, double y2, std::string_view name,
                                     const MeasureScale& scale) {
    // Must come before the rectangle check: a NaN makes every comparison there false and would
    // pass as a valid rectangle.
    for (double v : {x1, y1, x2, y2}) {
        if (!usable_coordinate(v)) return measure_failure(kGeometryMessage);
    }
    if (name.size() > 256 || x1 >= x2 || y1 >= y2) {
        return measure_failure(
            "viewport needs a positive rectangle and a name of at most 256 bytes");
    }
    // The viewports are stored on the page: one written into its parent's
    // /Kids is given an object of its own first.
    const std::uint64_t chosen[] = {page};
    // Done before the page is fetched, so that the number and generation read below are those of
    // the page's own object.
    cos::pages_with_objects(document, chosen);
    auto found = measurement_page(document, page);
    if (!found) return std::unexpected(found.error());
    cos::Array viewports;
    const cos::Object* vp = cos::dict_get(found->dict, "VP");
    if (vp) {
        const cos::SharedObject value = cos::resolve_object(document, *vp);
        const cos::Array* existing = value->as_array();
        if (!existing) return measure_failure("invalid page viewports");
        if (existing->size() > kMaxViewports) {
            return measure_failure("page has too many measurement viewports");
        }
        // The existing viewports are cloned in their order and the new one goes last, which gives
        // it precedence in scale_at_point.
        for (const cos::Object& element : *existing)
            viewports.push_back(cos::clone_object(element));
    }
    // This also validates the scale, so a bad one is refused before the viewport array is stored.
    auto measure = write_measure_dictionary(scale);
    if (!measure) return std::unexpected(measure.error());
    cos::Dictionary viewport;
    cos::dict_set(viewport, "Type", cos::Object::name("Viewport"));
    cos::dict_set(viewport, "BBox",
                  cos::Object(cos::Array{cos::Object::real(x1), cos::Object::real(y1),
                                         cos::Object::real(x2), cos::Object::real(y2)}));
    cos::dict_set(viewport, "Name", cos::Object(cos::text_string_object(name)));
    cos::dict_set(viewport, "Measure", cos::Object(std::move(*measure)));
    viewports.push_back(cos::Object(std::move(viewport)));

    // If /VP is a reference, replacing the object under the same number is enough and the page
    // stays untouched.
    if (const cos::Reference* ref = vp ? vp->as_ref() : nullptr) {
        cos::set_object(document, ref->number, ref->generation, cos::Object(std::move(viewports)));
        return {};
    }
    const cos::Reference page_ref{found->number, found->generation};
    // The page object is loaded again because the dictionary in found has inherited attributes
    // copied in; storing that one would write them into the page.
    cos::Object stored = cos::clone_object(*cos::get_object(document, found->number));
    cos::Dictionary* dict = stored.as_dict()     ? stored.as_dict()
                            : stored.as_stream() ? &stored.as_stream()->dict
                                                 : nullptr;
    if (!dict || found->number == 0) {
        return measure_failure(cos::PdfError::not_dictionary(page_ref).message());
    }
    cos::dict_set(*dict, "VP", cos::Object(std::move(viewports)));
    cos::set_object(document, found->number, found->generation, std::move(stored));
    return {};
}

Measured<Point> view_to_page_point(const cos::Document& document, std::size_t page, Point point) {
    if (!usable_point(point)) return measure_failure(kGeometryMessage);
    auto found = measurement_page(document, page);
    if (!found) return std::unexpected(found.error());
    const auto [m, height] = display_of(document, found->dict);
    // View points count y down from the top. On a plain page 100 high, the view point (0, 0)
    // becomes y = 100 and so the user point (0, 100).
    const double y = height - point.y;
    const Point user{m.a * point.x + m.c * y + m.e, m.b * point.x + m.d * y + m.f};
    // The transform can carry an accepted point beyond the limit, so the result is checked as
    // well.
    if (!usable_point(user)) return measure_failure(kGeometryMessage);
    return user;
}

Measured<Point> page_to_view_point(const cos::Document& document, std::size_t page, Point point) {
    if (!usable_point(point)) return measure_failure(kGeometryMessage);
    auto found = measurement_page(document, page);
    if (!found) return std::unexpected(found.error());
    const auto [m, height] = display_of(document, found->dict);
    const double det = m.a * m.d - m.b * m.c;
    // The inverse divides by the determinant; one near 0 means the matrix flattens the page and
    // cannot be undone.
    if (!std::isfinite(det) || std::fabs(det) < 1e-12) {
        return measure_failure("invalid page transform");
    }
    // This is the inverse matrix applied to the point, minus the inverse applied to the offset. On
    // the plain page 100 high, (50, 25) gives u = 50 and v = 25, and flipping y yields (50, 75).
    const double u = (m.d * point.x - m.c * point.y) / det - (m.d * m.e - m.c * m.f) / det;
    const double v = (m.a * point.y - m.b * point.x) / det - (m.a * m.f - m.b * m.e) / det;
    return Point{u, height - v};
}

}  // namespace ts::measure
