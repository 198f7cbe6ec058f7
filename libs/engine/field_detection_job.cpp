/*
 * Finds places on pages that look like form fields and adds fields there. For each page it gathers
 * drawn shapes, or shapes from a rendered picture of a scan, together with word labels and
 * existing widgets, and a builder turns these into named candidates. The candidates of all chosen
 * pages first become a list of edits, and the document is changed after the last page, so a cancel
 * before that leaves it as it was. A job wraps this in the engine's prepare, run and finish steps
 * and returns the new names.
 */
#include "engine/field_detection_job.hpp"

#include <algorithm>
#include <cmath>
#include <span>
#include <string_view>
#include <unordered_set>
#include <utility>

#include "base/cancel_scope.hpp"
#include "base/white_space.hpp"
#include "edit/page_images.hpp"
#include "engine/document_edit.hpp"
#include "engine/edit_executor.hpp"
#include "engine/edit_history.hpp"
#include "engine/ocr_job.hpp"
#include "engine/shown_page_space.hpp"
#include "forms/field_tree.hpp"
#include "forms/raster_detection.hpp"
#include "forms/vector_detection.hpp"
#include "text/page_text_extraction.hpp"

namespace ts::engine {

namespace {

double page_width(const inspect::SummaryPage& page) { return page.box[2] - page.box[0]; }
double page_height(const inspect::SummaryPage& page) { return page.box[3] - page.box[1]; }

// True for an empty string too, so the caller skips empty text first.
bool only_underscores(std::string_view text) {
    return std::ranges::all_of(text, [](char c) { return c == '_'; });
}

forms::TextLabel label_of(std::string text, const UserBox& box) {
    return {std::move(text), box[0], box[1], box[2], box[3]};
}

void widen(forms::TextLabel& label, const UserBox& box) {
    label.x0 = std::fmin(label.x0, box[0]);
    label.y0 = std::fmin(label.y0, box[1]);
    label.x1 = std::fmax(label.x1, box[2]);
    label.y1 = std::fmax(label.y1, box[3]);
}

// The page's words as labels: runs trimmed, empty ones skipped; a run joins
// the word before it on the same line when no space separates them and
// both are underscores or neither is, so "Name:" and the fill-in line of
// underscores after it stay two words.
std::vector<forms::TextLabel> word_labels(const render::PageText& text,
                                         const inspect::SummaryPage& page) {
    std::vector<forms::TextLabel> labels;
    std::optional<std::uint32_t> last_line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::string trimmed(base::trim_white_space(text.runs()[i].text));
        if (trimmed.empty()) continue;
        const UserBox box = text_run_box(text.runs()[i], page);
        const bool underscores = only_underscores(trimmed);
        // The test for an empty list must come first, as `back()` needs an element. The kind is
        // compared with the whole word so far: "__" joins "___", but "___" after "Name:" starts a
        // new label even without a space.
        if (!labels.empty() && last_line == text.line_ids()[i] && !text.space_before()[i] &&
            only_underscores(labels.back().text) == underscores) {
            labels.back().text += trimmed;
            widen(labels.back(), box);
        } else {
            labels.push_back(label_of(trimmed, box));
        }
        last_line = text.line_ids()[i];
    }
    return labels;
}

// Labels read from the picture of a scanned page without text; none when
// the page can't be recognized.
std::vector<forms::TextLabel> recognized_labels(const cos::Document& document,
                                                const inspect::SummaryPage& page,
                                                std::uint64_t index,
                                                render::PageRenderer& renderer) {
    const std::optional<PageOcrResult> recognized =
        recognize_document_page(document, page, index, renderer);
    std::vector<forms::TextLabel> labels;
    if (!recognized) return labels;
    for (const PlacedWord& word : recognized->words) {
        // Written as a negation so that a NaN height is dropped along with words lower than 4.
        if (!(std::hypot(word.up_x, word.up_y) >= 4)) continue;
        // The four corners of the word, which may be tilted, for the upright box around it. Origin
        // (100, 100) with baseline (0, 50) and up (-10, 0) gives x from 90 to 100 and y from 100
        // to 150.
        const double xs[] = {word.origin_x, word.origin_x + word.baseline_x,
                             word.origin_x + word.up_x,
                             word.origin_x + word.baseline_x + word.up_x};
        const double ys[] = {word.origin_y, word.origin_y + word.baseline_y,
                             word.origin_y + word.up_y,
                             word.origin_y + word.baseline_y + word.up_y};
        const auto [x0, x1] = std::minmax_element(std::begin(xs), std::end(xs));
        const auto [y0, y1] = std::minmax_element(std::begin(ys), std::end(ys));
        labels.push_back(label_of(word.text, {*x0, *y0, *x1, *y1}));
    }
    return labels;
}

// Whether the page's pictures cover at least half of it.
bool mostly_pictures(const cos::Document& document, std::uint64_t index,
                     const inspect::SummaryPage& page) {
    const auto images = edit::find_page_images(document, index);
    if (!images) return false;
    double covered = 0;
    for (const edit::ImagePlacement& image : *images) {
        if (image.is_form || image.width < 2 || image.height < 2) continue;
        const double w =
            std::fmin(image.bounds.x1, page.box[2]) - std::fmax(image.bounds.x0, page.box[0]);
        const double h =
            std::fmin(image.bounds.y1, page.box[3]) - std::fmax(image.bounds.y0, page.box[1]);
        // Both must be positive: a picture off the page in both directions would have two negative
        // sides and a positive product.
        if (w > 0 && h > 0) covered += w * h;
    }
    // A 612 by 792 page needs 242352 square points: a 600 by 500 picture is enough, a 400 by 500
    // one isn't.
    return covered >= 0.5 * page_width(page) * page_height(page);
}

// A box of the picture pass (points from the picture's lower-left corner)
// in the page's user space.
forms::ShapeRect pixel_rect_to_page(const inspect::SummaryPage& page, const forms::ShapeRect& r) {
    // The helper takes y from the top of the shown page, so the box's upper edge comes first: with
    // a height of 792, y from 700 to 720 becomes 72 to 92.
    const double shown_height = page.size[1];
    const UserBox box =
        shown_box_to_user(page, r.x0, shown_height - r.y1, r.x1, shown_height - r.y0);
    return {box[0], box[1], box[2], box[3]};
}

std::vector<forms::ShapeRect> page_widgets(const std::vector<forms::FormField>& fields,
                                           std::uint64_t index) {
    std::vector<forms::ShapeRect> rects;
    for (const forms::FormField& field : fields) {
        for (const forms::FieldWidget& widget : field.widgets) {
            if (widget.page == index) {
                rects.push_back({widget.rect[0], widget.rect[1], widget.rect[2], widget.rect[3]});
            }
        }
    }
    return rects;
}

std::vector<std::string> parent_and_full_names(const std::vector<forms::FormField>& fields) {
    std::unordered_set<std::string> seen;
    std::vector<std::string> names;
    for (const forms::FormField& field : fields) {
        // Each dot ends the name of a parent: "a.b.c" gives "a", "a.b" and then the full name.
        // Parents count as taken because a new field of that name would clash with the node in the
        // field tree. The set drops repeats; the vector keeps the order of first sight.
        for (std::size_t dot = field.name.find('.'); dot != std::string::npos;
             dot = field.name.find('.', dot + 1)) {
            if (seen.insert(field.name.substr(0, dot)).second) {
                names.push_back(field.name.substr(0, dot));
            }
        }
        if (seen.insert(field.name).second) names.push_back(field.name);
    }
    return names;
}

std::shared_ptr<const render::PageText> page_text(render::PageRenderer& renderer,
                                                  std::uint64_t index) {
    render::RenderRequest request;
    request.page = index;
    request.want_text = true;
    return render::run_render_request(renderer, request).page_text;
}

void add_candidate_edits(const forms::FieldCandidate& candidate, std::uint64_t index,
                         const inspect::SummaryPage& page, std::vector<DocumentEdit>& edits) {
    const bool sideways = page.rotation == 90 || page.rotation == 270;
    // The candidate's height as the reader sees it. On a page turned by 90 or 270 degrees that
    // runs along the user space x, so a box 40 wide and 200 high there measures 40 and passes the
    // limit of 30.
    const double across = sideways ? candidate.x1 - candidate.x0 : candidate.y1 - candidate.y0;
    forms::NewFieldKind kind{forms::NewFieldKind::Text{across > 30}};
    if (std::holds_alternative<forms::CandidateKind::CheckBox>(candidate.kind.value)) {
        kind = {forms::NewFieldKind::CheckBox{}};
    }
    const auto* comb = std::get_if<forms::CandidateKind::Comb>(&candidate.kind.value);
    // Overrides the height test: a comb gets `false` however tall it is.
    if (comb) kind = {forms::NewFieldKind::Text{false}};
    // Must come before the property edit below, which names the field it changes.
    edits.push_back(edits::AddField{
        candidate.name, kind, index, {candidate.x0, candidate.y0, candidate.x1, candidate.y1}});
    forms::FieldPropertyChanges changes;
    if (comb) {
        // PDF spreads text over comb cells when the field has a maximum length, which also sets
        // the number of cells, so the flag and the length go together.
        changes.max_len = std::optional<std::uint64_t>(comb->cells);
        changes.flag_changes.push_back({forms::kFlagComb, true});
    }
    if (page.rotation == 90 || page.rotation == 180 || page.rotation == 270) {
        // Turns the widget with the page. Other values, 0 among them, leave `rotation` unset, and
        // a field that isn't a comb then needs no second edit.
        changes.rotation = forms::WidgetRotation{0, page.rotation};
    }
    if (comb || changes.rotation) {
        edits.push_back(edits::SetFieldProperties{candidate.name, std::move(changes)});
    }
}

}  // namespace

std::vector<std::string> field_names_taken(const cos::Document& document) {
    return parent_and_full_names(forms::read_form_fields(document).fields);
}

std::vector<forms::FieldCandidate> recognize_page_worker(const cos::Document& document,
                                                         const inspect::SummaryPage& page,
                                                         std::uint64_t index,
                                                         render::PageRenderer& renderer,
                                                         const std::vector<std::string>& taken) {
    forms::DetectedShapes shapes = forms::detect_fields_vector(document, index);
    // A page without drawn shapes may still be a form of underscore lines;
    // only a scan takes the picture.
    const bool from_picture = shapes.boxes.empty() && shapes.lines.empty() &&
                              mostly_pictures(document, index, page);
    if (from_picture) {
        // At least 1, so the division below can't be by zero.
        const double longest =
            std::max({static_cast<double>(page.size[0]), static_cast<double>(page.size[1]), 1.0});
        render::RenderRequest request;
        request.page = index;
        // Two pixels per point, less on large pages to keep the longer side near 3000 pixels: 792
        // points stay at 2, 4000 points give 0.75.
        request.scale = static_cast<float>(std::min(2.0, 3000 / longest));
        const render::RenderResult picture = render::run_render_request(renderer, request);
        if (picture.error || picture.pixels.empty()) return {};
        const auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(picture.pixels.data()),
                                     picture.pixels.size() * sizeof(render::Rgba));
        // Pixels per point, taken from the width really rendered: 1224 pixels for 612 points give
        // 2. The lower bound keeps a page without width from dividing by zero.
        const double scale = picture.width / std::max(static_cast<double>(page.size[0]), 0.001);
        const forms::DetectedShapes found =
            forms::detect_fields_raster(bytes, picture.width, picture.height, scale);
        for (const forms::ShapeRect& box : found.boxes) {
            shapes.boxes.push_back(pixel_rect_to_page(page, box));
        }
        for (const forms::ShapeRect& line : found.lines) {
            const forms::ShapeRect mapped = pixel_rect_to_page(page, line);
            // A rule stays a rule only on an upright or upside-down page.
            if (mapped.y1 - mapped.y0 < 1e-9) shapes.lines.push_back(mapped);
        }
        // A scan without a box or rule ends here, before its words are read or recognized.
        if (shapes.boxes.empty() && shapes.lines.empty()) return {};
    }
    // `runs` refers to what `text` holds or to `none`, so both must live as long as it is used.
    const auto text = page_text(renderer, index);
    const render::PageText none;
    const render::PageText& runs = text ? *text : none;
    std::vector<forms::TextLabel> labels = word_labels(runs, page);
    // Recognition is kept for scans that yield no words of their own.
    if (from_picture && labels.empty()) labels = recognized_labels(document, page, index, renderer);
    const std::vector<forms::FormField> fields = forms::read_form_fields(document).fields;
    return forms::detect_fields_build(labels, shapes, page_widgets(fields, index), taken);
}

edits::DetectFormFields detect_form_fields_edit(const Session& session,
                                                std::vector<std::uint64_t> pages) {
    edits::DetectFormFields detect;
    detect.pages = std::move(pages);
    // The edit gets its own copy of the page list and the password and shares the drawn bytes, so
    // it doesn't reach back into the session when it runs.
    detect.shown = std::make_shared<const std::vector<inspect::SummaryPage>>(
        session.structure.inspected.pages);
    detect.drawn = session.render_source;
    if (session.password) detect.password = std::make_shared<const std::string>(*session.password);
    return detect;
}

std::expected<void, EngineError> detect_form_fields(cos::Document& document,
                                                    const edits::DetectFormFields& detect,
                                                    EditContext& context) {
    // Static, so that the reference below has something lasting to bind to when no page list was
    // given.
    static const std::vector<inspect::SummaryPage> no_pages;
    const std::vector<inspect::SummaryPage>& shown = detect.shown ? *detect.shown : no_pages;
    // Only the password: the view's reading colours, hidden comments and
    // layers must not change what is detected.
    render::RenderOptions options;
    options.password = detect.password;
    render::PageRenderer renderer = render::new_page_renderer(
        detect.drawn ? detect.drawn : std::make_shared<const cos::Bytes>(), std::move(options),
        &text::read_request_text);
    std::vector<std::uint64_t> chosen = detect.pages;
    // No pages chosen means all of them.
    if (chosen.empty()) {
        for (std::uint64_t i = 0; i < shown.size(); ++i) chosen.push_back(i);
    }
    std::vector<DocumentEdit> edits;
    std::vector<std::string> names;
    // Each page's candidates are named apart from the fields and from the
    // candidates of the pages before it.
    std::vector<std::string> taken = field_names_taken(document);
    for (const std::uint64_t index : chosen) {
        // Nothing has been written yet, so a cancel ends as a success with the document and
        // `detected_fields` untouched.
        if (base::cancel_requested()) return {};
        // A number past the last page is skipped, not an error: with 3 pages, 3 and above are
        // passed over.
        if (index >= shown.size()) continue;
        for (const forms::FieldCandidate& candidate :
             recognize_page_worker(document, shown[index], index, renderer, taken)) {
            // Too small for a field: one such candidate would fail the batch.
            if (!(candidate.x1 - candidate.x0 >= 4 && candidate.y1 - candidate.y0 >= 4)) continue;
            add_candidate_edits(candidate, index, shown[index], edits);
            names.push_back(candidate.name);
            // Takes effect from the next page on, as this page's candidates were all named in the
            // one call above.
            taken.push_back(candidate.name);
        }
    }
    // The last check for a cancel in this function; the loop below stops early just for a failed
    // edit.
    if (base::cancel_requested()) return {};
    for (const DocumentEdit& edit : edits) {
        if (auto done = execute_edit(document, edit, context); !done) return done;
    }
    // Reached once every edit has succeeded, so a failed batch reports no names.
    context.detected_fields = std::move(names);
    return {};
}

DetectionResult run_page_job(Engine& engine, DocumentId id,
                             const std::vector<std::uint64_t>& pages) {
    const Session* session = find_session(engine, id);
    if (!session) return std::unexpected(EngineError::of(EngineError::Kind::NoSuchDocument));
    std::expected<PreparedEdit, EngineError> prepared =
        prepare_edit(engine, id, detect_form_fields_edit(*session, pages));
    if (!prepared) return std::unexpected(prepared.error());
    run_prepared_edit(*prepared);
    // Copied before `prepared` is moved into the finishing step. If that step fails, the names are
    // dropped and its error is returned.
    std::vector<std::string> names = prepared->context.detected_fields;
    if (auto finished = finish_prepared_edit(engine, std::move(*prepared)); !finished) {
        return std::unexpected(finished.error());
    }
    return names;
}

}  // namespace ts::engine
