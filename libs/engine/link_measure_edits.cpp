/*
 * Carries out link and measurement edits by translating them for the annotation and measurement
 * libraries. Each edit function copies the fields of its edit into the library's own types, makes
 * one library call on the document and turns the outcome into an EngineError or success. Library
 * failures keep their own kind, Annotation or Measure, while a call that succeeds without changing
 * anything becomes an Edit error. The document is changed in place, and only adding a measurement
 * also needs the edit context.
 */
#include "engine/link_measure_edits.hpp"

#include "annot/links.hpp"
#include "engine/comment_edits.hpp"
#include "measure/measure_page.hpp"
#include "measure/measurements.hpp"

namespace ts::engine {
namespace {

// Drops the value of a successful result, so it suits calls whose count or index doesn't matter.
// Where a count of zero must be refused, the callers below look at the result themselves.
template <class T>
std::expected<void, EngineError> annot_done(const annot::AnnotResult<T>& result) {
    if (!result) return annotation_error(result.error());
    return {};
}

// Passes on the library's text word for word, under the Measure kind.
template <class T>
std::expected<void, EngineError> measured(const measure::Measured<T>& result) {
    if (result) return {};
    return std::unexpected(
        EngineError::with_text(EngineError::Kind::Measure, result.error().text()));
}

annot::LinkArea area_of(const Rect& r) { return {r.x0, r.y0, r.x1, r.y1}; }

// Reports an edit that had nothing to do as a failure, so that the caller gets a message instead
// of a silent success.
std::expected<void, EngineError> nothing_done(std::string text) {
    return std::unexpected(EngineError::with_text(EngineError::Kind::Edit, std::move(text)));
}

measure::MeasureKind measure_kind(std::uint8_t kind) {
    // Numbered as the undo labels count them; anything past them is an area.
    if (kind == 0) return measure::MeasureKind::Distance;
    if (kind == 1) return measure::MeasureKind::Perimeter;
    return measure::MeasureKind::Area;
}

}  // namespace

std::expected<void, EngineError> add_link(cos::Document& document, const edits::AddLink& edit) {
    return annot_done(annot::create_link(document, edit.page, area_of(edit.rectangle), edit.target,
                                         edit.appearance));
}

std::expected<void, EngineError> edit_link(cos::Document& document, const edits::EditLink& edit) {
    // Without a rectangle in the edit the area stays unset, which the library can tell apart from
    // a new area. The target is handed on in the same way, so an edit can change the appearance
    // alone.
    std::optional<annot::LinkArea> area;
    if (edit.rectangle) area = area_of(*edit.rectangle);
    return annot_done(
        annot::edit_link(document, edit.page, edit.index, area, edit.target, edit.appearance));
}

std::expected<void, EngineError> delete_link(cos::Document& document,
                                             const edits::DeleteLink& edit) {
    return annot_done(annot::delete_link(document, edit.page, edit.index));
}

std::expected<void, EngineError> remove_all_links(cos::Document& document,
                                                  const edits::RemoveAllLinks& edit) {
    // No page list and an empty page list stay different: the first passes an unset optional, the
    // second a set one that names no pages.
    std::optional<std::vector<std::size_t>> pages;
    if (edit.pages) pages.emplace(edit.pages->begin(), edit.pages->end());
    auto removed = annot::remove_page_links(document, pages);
    if (!removed) return annotation_error(removed.error());
    // The count may be read only after the error check above, since a failed result holds no
    // value.
    if (*removed == 0) return nothing_done("there are no links to remove");
    return {};
}

std::expected<void, EngineError> create_links(cos::Document& document,
                                              const edits::CreateLinks& edit) {
    std::vector<annot::WebAddressLinks> addresses;
    for (const WebLinkCandidate& candidate : edit.candidates) {
        // A candidate with several rectangles stays one entry with several areas, instead of
        // turning into several addresses.
        annot::WebAddressLinks address{{}, candidate.page, candidate.target};
        for (const Rect& r : candidate.rects) address.areas.push_back(area_of(r));
        addresses.push_back(std::move(address));
    }
    auto made = annot::links_from_web_addresses(document, addresses, edit.appearance);
    if (!made) return annotation_error(made.error());
    // An edit without candidates also ends here: the library makes nothing and the count is zero.
    if (*made == 0) return nothing_done("no web addresses were found");
    return {};
}

std::expected<void, EngineError> add_measurement(cos::Document& document,
                                                 const edits::AddMeasurement& edit,
                                                 EditContext& context) {
    measure::NewMeasurement request;
    request.colour = edit.style.colour;
    request.opacity = edit.style.opacity;
    request.width = edit.style.border_width;
    for (const Point& p : edit.points) request.vertices.push_back({p.x, p.y});
    request.scale = edit.scale;
    request.label = edit.label;
    request.author = edit.author;
    request.page = edit.page;
    // The number goes through measure_kind, where 2 and every higher value select an area.
    request.kind = measure_kind(edit.kind);
    return measured(
        measure::add_measurement(document, request, annot_context(new_instance_id(context))));
}

std::expected<void, EngineError> set_measurement_scale(cos::Document& document,
                                                       const edits::SetMeasurementScale& edit) {
    const Rect& a = edit.area;
    return measured(measure::set_measurement_scale(document, edit.page, a.x0, a.y0, a.x1, a.y1,
                                                   edit.name, edit.scale));
}

}  // namespace ts::engine
