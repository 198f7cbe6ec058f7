/*
 * Rewrites a page so that image strips piled on one another are drawn as a single image.
 * merge_page_fragments walks the parsed operations, has collect_run gather neighbouring strip
 * drawings, and takes the whole run or its leading part once fragments_form_stack accepts the
 * geometry. That check also sorts the pile highest first, the order paint_group relies on to lay
 * the strips into one sample buffer. The new image enters the document and the page's resources as
 * soon as its pile is painted, while the page's Contents is replaced once, at the very end.
 */
#include "optimize/fragments.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "content/content_parser.hpp"
#include "content/content_writer.hpp"
#include "content/operands.hpp"
#include "cos/stream.hpp"
#include "optimize/image_pass.hpp"
#include "optimize/image_samples.hpp"
#include "optimize/object_lookup.hpp"
#include "optimize/page_content.hpp"
#include "optimize/resample.hpp"

namespace ts::optimize {
namespace {

// Shorter piles stay as they are: three touching strips are copied through unchanged.
constexpr std::size_t kMinGroup = 4;
// Off-diagonal matrix entries up to this size count as zero, so a strip can be treated as an
// upright rectangle.
constexpr double kSkewLimit = 0.000000001;
// A fraction of the strip's width, taken as at least 1 unit: a strip 100 wide may have its side
// edges 0.1 off.
constexpr double kEdgeTolerance = 0.001;
// A fraction of the lower of the two strip heights: between strips 25 high, a gap or overlap up to
// 0.25 still counts as touching.
constexpr double kTouchTolerance = 0.01;

using Operations = std::vector<content::Operation>;

struct Strip {
    FragmentPlacement placement;
    // Index of the operation after this strip's "Q". The merge resumes here when this is the last
    // strip of the pile.
    std::size_t next = 0;
};

double height_of(const FragmentPlacement& p) { return p.y1 - p.y0; }

// Measures against the smaller height, so a thin strip cannot be matched across a gap that is
// large for it. The difference is absolute, so a slight overlap passes as readily as a slight gap.
bool touches(double edge, double other, const FragmentPlacement& p, const FragmentPlacement& q) {
    return std::abs(edge - other) <= kTouchTolerance * std::min(height_of(p), height_of(q));
}

struct StripRun {
    std::vector<Strip> strips;
    // Taken from the first strip and shared by the rest of the run; it keeps its default value
    // when the run is empty.
    cos::Object color_space;
    std::uint64_t components = 0;
};

// The one-direction prefix of a run grown strip by strip: whether `s`, after
// `p`, still piles up the way the prefix goes.
struct OneDirection {
    // It stays 0 until the first pair of strips settles the direction.
    int direction = 0;  // 1 below, -1 above

    // Compares with the strip just before, not with the first one, so small side shifts can add up
    // along a prefix. Four strips of width 100, shifted 0.05 further each time, pass here although
    // the last is 0.15 from the first, which is why merge_page_fragments checks the prefix again
    // with fragments_form_stack.
    bool continues(const FragmentPlacement& p, const FragmentPlacement& s) {
        const double t = kEdgeTolerance * std::max(s.x1 - s.x0, 1.0);
        if (std::abs(s.x0 - p.x0) > t || std::abs(s.x1 - p.x1) > t) return false;
        const bool below = touches(p.y0, s.y1, p, s);
        const bool above = touches(s.y0, p.y1, p, s);
        if (direction == 0) {
            if (!below && !above) return false;
            // The first pair fixes the direction for later calls, so one object must see the
            // strips of one run in drawing order.
            direction = below ? 1 : -1;
            return true;
        }
        return direction == 1 ? below : above;
    }
};

// Whether `p` keeps the side edges of the run's first strip and has a
// height: a run merges whole only when every strip does.
bool in_line_with_first(const FragmentPlacement& first, const FragmentPlacement& p) {
    const double w = first.x1 - first.x0;
    // An infinite width would make the tolerance infinite and let other edges through; the negated
    // comparison turns NaN away as well.
    if (!(w > 0) || !std::isfinite(w)) return false;
    const double t = std::max(w, 1.0) * kEdgeTolerance;
    // For a first strip from 50 to 150 the tolerance is 0.1: a left edge at 50.05 passes and one
    // at 50.2 does not. The strict height test matters to paint_group, which divides by the
    // height.
    return std::abs(p.x0 - first.x0) <= t && std::abs(p.x1 - first.x1) <= t && p.y1 > p.y0;
}

// Drawings from `start` whose images and matrices make strips of one colour
// space.
StripRun collect_run(const cos::Document& document, const Operations& operations,
                     const IndexedDictionary& xobjects, std::size_t start) {
    StripRun result;
    std::vector<Strip>& run = result.strips;
    std::optional<cos::Object> color_space;
    std::uint64_t& components = result.components;
    std::size_t at = start;
    bool whole = true;
    OneDirection prefix;
    bool prefix_open = true;
    // Strips must follow one another directly: an operation between one "Q" and the next "q" ends
    // the run, so nothing drawn in between can change its place in the painting order.
    while (auto draw = match_fragment_draw(operations, at)) {
        const auto image = fragment_candidate(document, xobjects.find(draw->name));
        const cos::Matrix& m = draw->matrix;
        // Rotated, skewed, mirrored and empty placements end the run. Writing the scale tests as
        // negations makes NaN fail too.
        if (!image || std::abs(m.b) > kSkewLimit || std::abs(m.c) > kSkewLimit || !(m.a > 0) ||
            !(m.d > 0)) {
            break;
        }
        // The first strip sets the colour space and component count, since the pile is painted
        // into one buffer with a single sample layout.
        if (!color_space) {
            color_space = image->color_space;
            components = image->components;
        } else if (!cos::objects_equal(*color_space, image->color_space) ||
                   components != image->components) {
            break;
        }
        // The image's unit square lands with its lower left corner at (e, f) and its upper right
        // at (a + e, d + f). With "100 0 0 25 50 500 cm" that is x from 50 to 150 and y from 500
        // to 525.
        run.push_back({{m.e, m.f, m.a + m.e, m.d + m.f, image->image, image->width, image->height},
                       draw->next});
        at = draw->next;
        // Once a strip is out of line with the first, the run cannot merge
        // whole and only its one-direction prefix may; past that prefix's
        // end nothing found can change the outcome, so the walk stops (a page
        // of scattered images would otherwise be walked again from each one).
        const FragmentPlacement& placed = run.back().placement;
        // The first strip is compared with itself here, which still tests its width and height.
        whole &= in_line_with_first(run.front().placement, placed);
        if (run.size() > 1 && prefix_open) {
            prefix_open = prefix.continues(run[run.size() - 2].placement, placed);
        }
        if (!whole && !prefix_open) break;
    }
    if (color_space) result.color_space = std::move(*color_space);
    return result;
}

// The longest leading part of the run that piles up in one direction.
std::size_t one_direction_prefix(const std::vector<Strip>& run) {
    OneDirection walk;
    // A single strip is a prefix of length one; the loop then adds a strip for each pair that
    // continues.
    std::size_t count = run.empty() ? 0 : 1;
    for (std::size_t k = 1; k < run.size(); ++k) {
        if (!walk.continues(run[k - 1].placement, run[k].placement)) break;
        ++count;
    }
    return count;
}

std::uint64_t clamped_row(double value, std::uint64_t limit) {
    // Clamping comes before the cast because converting a negative or too large double to an
    // unsigned integer is undefined. The caller's limit is applied afterwards, on the integer.
    const double rounded = std::clamp(std::round(value), 0.0, 4'294'967'295.0);
    return std::min(static_cast<std::uint64_t>(rounded), limit);
}

// The pile painted into one buffer, or nothing when it cannot be.
std::optional<std::pair<cos::Bytes, std::pair<std::uint32_t, std::uint32_t>>> paint_group(
    const cos::Document& document, const std::vector<FragmentPlacement>& pile,
    std::uint64_t components) {
    // The result takes the widest strip's pixel width and the finest strip's rows per unit of
    // height, so no strip is reduced in width and rows are lost only to rounding. A strip of 50
    // rows drawn 25 high gives a scale of 2.
    std::uint64_t width = 0;
    double scale = 0;
    for (const FragmentPlacement& p : pile) {
        width = std::max<std::uint64_t>(width, p.width);
        scale = std::max(scale, p.height / height_of(p));
    }
    // The outer edges come from the ends of the pile, so it must be non-empty and sorted highest
    // first.
    const double top = pile.front().y1;
    const double bottom = pile.back().y0;
    // Four touching strips from 525 down to 425 at scale 2 give 200 rows.
    const double rows = std::round((top - bottom) * scale);
    // Checked while still a double: an infinite or huge row count must not reach the integer cast.
    if (!std::isfinite(rows) || rows < 1 || rows > static_cast<double>(kMaxImagePixels)) {
        return std::nullopt;
    }
    const auto height = static_cast<std::uint64_t>(rows);
    if (width * height > kMaxImagePixels) return std::nullopt;
    const std::size_t row_bytes = width * components;
    // Rows that no strip reaches keep the value 255. With a gap of 0.25 at scale 2, a strip ending
    // 25 below the top stops before row 50, while the next begins at 25.25 * 2 = 50.5, rounded to
    // 51, so row 50 stays as filled here.
    cos::Bytes buffer(row_bytes * height, 255);
    for (const FragmentPlacement& p : pile) {
        // Both edges are measured from the pile's top rather than from the strip above, so
        // rounding errors do not add up and two strips sharing an edge share the row boundary.
        // Where rounded bands overlap, the lower strip overwrites the upper.
        const std::uint64_t r0 = clamped_row((top - p.y1) * scale, height);
        const std::uint64_t r1 = clamped_row((top - p.y0) * scale, height);
        // A strip thinner than the row grid can round to no rows; it is left out and the pile is
        // still painted.
        if (r0 >= r1) continue;
        const cos::SharedObject object = cos::get_object(document, p.image.number);
        const cos::Stream* stream = object->as_stream();
        if (stream == nullptr) return std::nullopt;
        auto samples = decode_image_samples(*stream, components);
        if (!samples) return std::nullopt;
        const auto band = static_cast<std::uint32_t>(r1 - r0);
        // Narrower or coarser strips are stretched to the common width and to their own band: 100
        // by 50 pixels becomes 200 by 50 beside strips 200 wide.
        if (p.width != width || p.height != band) {
            samples = resample_image(*samples, components, p.width, p.height,
                                     static_cast<std::uint32_t>(width), band);
            if (!samples) return std::nullopt;
        }
        // The copy below reads exactly this many bytes, so a short decode gives up the whole pile
        // instead of reading past the end.
        if (samples->size() < band * row_bytes) return std::nullopt;
        std::copy_n(samples->begin(), band * row_bytes, buffer.begin() + r0 * row_bytes);
    }
    return std::pair{std::move(buffer), std::pair{static_cast<std::uint32_t>(width),
                                                  static_cast<std::uint32_t>(height)}};
}

cos::PdfError fragment_not_dictionary(std::uint32_t number, const cos::Document& document) {
    return cos::PdfError::not_dictionary({number, cos::object_generation(document, number)});
}

// Stores name → image in the dictionary object `number`.
OptimizeResult<void> add_to_table_object(cos::Document& document, std::uint32_t number,
                                         std::string_view name, cos::Reference image) {
    // The dictionary is copied, changed and stored back under the same number and generation, so
    // existing references to it still hold.
    const cos::SharedObject object = cos::get_object(document, number);
    if (object->as_dict() == nullptr)
        return std::unexpected(fragment_not_dictionary(number, document));
    cos::Dictionary table = *object->as_dict();
    cos::dict_set(table, name, cos::Object(image));
    cos::set_object(document, number, cos::object_generation(document, number), cos::Object(table));
    return {};
}

// Makes `name` reachable from the page by changing the nearest place that holds its resources: a
// dictionary inside the page, an object the page refers to, or, failing both, a copy of the
// inherited resources placed on the page. Entries already present are kept in each case.
OptimizeResult<void> enter_resource(cos::Document& document, cos::Reference page_ref,
                                    std::string_view name, cos::Reference image) {
    const cos::SharedObject page_object = cos::get_object(document, page_ref.number);
    if (page_object->as_dict() == nullptr) {
        return std::unexpected(fragment_not_dictionary(page_ref.number, document));
    }
    cos::Dictionary page = *page_object->as_dict();
    const cos::Object* entry = cos::dict_get(page, "Resources");
    // Works on the local copy of the page and stores it whole; the branches that change a separate
    // object do not call it.
    const auto store_page = [&](cos::Dictionary resources) {
        cos::dict_set(page, "Resources", cos::Object(std::move(resources)));
        cos::set_object(document, page_ref.number,
                        cos::object_generation(document, page_ref.number), cos::Object(page));
    };
    if (entry != nullptr && entry->as_dict() != nullptr) {
        // A table held by reference is changed in its own object. add_xobject_resource does not
        // follow references and would start an empty table, dropping the names already there.
        if (const auto table = cos::dict_get_ref(*entry->as_dict(), "XObject")) {
            return add_to_table_object(document, table->number, name, image);
        }
        cos::Dictionary resources = *entry->as_dict();
        add_xobject_resource(resources, name, image);
        store_page(std::move(resources));
        return {};
    }
    // The resources object is updated where it stands, so other pages that refer to it gain the
    // new name too.
    if (entry != nullptr && entry->as_ref() != nullptr) {
        const std::uint32_t number = entry->as_ref()->number;
        const cos::SharedObject object = cos::get_object(document, number);
        if (object->as_dict() == nullptr)
            return std::unexpected(fragment_not_dictionary(number, document));
        if (const auto table = cos::dict_get_ref(*object->as_dict(), "XObject")) {
            return add_to_table_object(document, table->number, name, image);
        }
        cos::Dictionary resources = *object->as_dict();
        add_xobject_resource(resources, name, image);
        cos::set_object(document, number, cos::object_generation(document, number),
                        cos::Object(std::move(resources)));
        return {};
    }
    // The page gets its own copy, so the new name does not spread to other pages that inherit the
    // same resources.
    cos::Dictionary resources =
        inherited_page_resources(document, page_ref).value_or(cos::Dictionary{});
    if (const auto table = cos::dict_get_ref(resources, "XObject")) {
        // Replaces the reference with a direct copy of the table, so the call below extends that
        // copy and the shared table object stays unchanged.
        cos::dict_set(
            resources, "XObject",
            cos::Object(
                cos::resolve_dict(document, cos::Object(*table)).value_or(cos::Dictionary{})));
    }
    add_xobject_resource(resources, name, image);
    store_page(std::move(resources));
    return {};
}

// Needs no mask or Decode entry, because fragment_candidate turns away images with masks or a
// Decode that changes the samples.
cos::Dictionary merged_image_dict(std::uint32_t width, std::uint32_t height,
                                  const cos::Object& color_space) {
    cos::Dictionary dict;
    cos::dict_set(dict, "Type", cos::Object::name("XObject"));
    cos::dict_set(dict, "Subtype", cos::Object::name("Image"));
    cos::dict_set(dict, "Width", cos::Object::integer(width));
    cos::dict_set(dict, "Height", cos::Object::integer(height));
    cos::dict_set(dict, "ColorSpace", color_space);
    cos::dict_set(dict, "BitsPerComponent", cos::Object::integer(8));
    return dict;
}

}  // namespace

std::optional<FragmentDraw> match_fragment_draw(std::span<const content::Operation> operations,
                                                std::size_t index) {
    if (index >= operations.size() || operations[index].op != "q") return std::nullopt;
    std::size_t at = index + 1;
    cos::Matrix combined;
    std::size_t matrices = 0;
    for (; at < operations.size() && operations[at].op == "cm"; ++at, ++matrices) {
        const auto m = content::operands_matrix(operations[at].operands);
        if (!m) return std::nullopt;
        // A later "cm" applies to coordinates before the earlier ones, so it goes on the left. "2
        // 0 0 2 0 0 cm" followed by "1 0 0 1 5 5 cm" gives a scale of 2 and an offset of (10, 10).
        combined = content::multiply_matrix(*m, combined);
    }
    // Both the "Do" at `at` and the "Q" after it must exist before they are read below.
    if (matrices == 0 || at + 1 >= operations.size()) return std::nullopt;
    const content::Operation& draw = operations[at];
    if (draw.op != "Do" || draw.operands.empty() || draw.operands.front().as_name() == nullptr ||
        operations[at + 1].op != "Q") {
        return std::nullopt;
    }
    return FragmentDraw{combined, at + 2, draw.operands.front().as_name()->bytes};
}

ImageSamplesUsable image_samples_usable(const cos::Document& document,
                                        const cos::Dictionary& image) {
    // The colour space is judged first because the Decode check needs its component count; the
    // result also tells callers which of the two stood in the way.
    const cos::Object* color_space = cos::dict_get(image, "ColorSpace");
    if (color_space == nullptr) return ImageSamplesUsable::NoUsableColorSpace;
    const ColorSpaceComponents space = image_color_space_components(document, *color_space);
    if (!space.supported) return ImageSamplesUsable::NoUsableColorSpace;
    if (image_filter_kind(image) == ImageFilterKind::Unsupported) {
        return ImageSamplesUsable::SamplesNotUsable;
    }
    // Without a Decode entry the samples are taken as stored.
    if (const cos::Object* decode = cos::dict_get(image, "Decode")) {
        if (!decode_is_identity(document, *decode, space.components)) {
            return ImageSamplesUsable::SamplesNotUsable;
        }
    }
    return ImageSamplesUsable::Usable;
}

std::optional<FragmentImage> fragment_candidate(const cos::Document& document,
                                                const cos::Object* entry) {
    const cos::Reference* ref = entry != nullptr ? entry->as_ref() : nullptr;
    // The entry must be a reference: the result carries it on, and paint_group later loads the
    // image by its object number.
    if (ref == nullptr) return std::nullopt;
    const cos::SharedObject object = cos::get_object(document, ref->number);
    const cos::Stream* stream = object->as_stream();
    if (stream == nullptr) return std::nullopt;
    const cos::Dictionary& dict = stream->dict;
    // The bare presence of Mask or SMask is enough to refuse, whatever its value, since the
    // painted buffer has no place for transparency.
    if (cos::dict_get_name(dict, "Subtype") != "Image" ||
        cos::dict_get_int(dict, "BitsPerComponent") != 8 || cos::dict_contains(dict, "Mask") ||
        cos::dict_contains(dict, "SMask")) {
        return std::nullopt;
    }
    if (const cos::Object* mask = cos::dict_get(dict, "ImageMask")) {
        if (mask->as_bool() != nullptr && *mask->as_bool()) return std::nullopt;
    }
    if (image_samples_usable(document, dict) != ImageSamplesUsable::Usable) return std::nullopt;
    const auto width = cos::dict_get_int(dict, "Width");
    const auto height = cos::dict_get_int(dict, "Height");
    // The range is checked on the wide integers, before they are narrowed to 32 bits below.
    if (!width || !height || *width < 1 || *height < 1 || *width > UINT32_MAX ||
        *height > UINT32_MAX) {
        return std::nullopt;
    }
    const cos::Object* color_space = cos::dict_get(dict, "ColorSpace");
    // The colour space pointer can be followed without a test, because image_samples_usable
    // reports Usable only when the entry exists.
    return FragmentImage{cos::clone_object(*color_space), *ref, static_cast<std::uint32_t>(*width),
                         static_cast<std::uint32_t>(*height),
                         image_color_space_components(document, *color_space).components};
}

bool fragments_form_stack(std::vector<FragmentPlacement>& placements) {
    if (placements.empty()) return false;
    const FragmentPlacement first = placements.front();
    for (const FragmentPlacement& p : placements) {
        if (!in_line_with_first(first, p)) return false;
    }
    // Sorting makes the drawing order irrelevant, so strips drawn upwards or in mixed order can
    // still form a stack. strong_order ranks even NaN, which a plain comparison would not order
    // consistently.
    std::ranges::sort(placements, [](const FragmentPlacement& p, const FragmentPlacement& q) {
        return std::strong_order(p.y1, q.y1) > 0;
    });
    for (std::size_t k = 1; k < placements.size(); ++k) {
        if (!touches(placements[k - 1].y0, placements[k].y1, placements[k - 1], placements[k])) {
            return false;
        }
    }
    return true;
}

void add_xobject_resource(cos::Dictionary& resources, std::string_view name, cos::Reference image) {
    // Starts empty when there is no XObject entry or it is neither a dictionary nor a stream. A
    // caller holding a reference must resolve it first, as enter_resource does.
    cos::Dictionary table;
    if (const cos::Object* entry = cos::dict_get(resources, "XObject")) {
        if (const cos::Dictionary* d = entry->as_dict()) {
            table = *d;
        } else if (const cos::Stream* s = entry->as_stream()) {
            table = s->dict;
        }
    }
    cos::dict_set(table, name, cos::Object(image));
    cos::dict_set(resources, "XObject", cos::Object(std::move(table)));
}

OptimizeResult<std::uint64_t> merge_page_fragments(cos::Document& document, cos::Reference page,
                                                   std::uint64_t& groups_merged,
                                                   const OptimizeProgressFn& progress) {
    // A page that is not a dictionary or has no Contents counts as zero merged strips, not as an
    // error.
    const cos::SharedObject page_object = cos::get_object(document, page.number);
    const cos::Dictionary* page_dict = page_object->as_dict();
    if (page_dict == nullptr) return 0;
    const cos::Object* contents = cos::dict_get(*page_dict, "Contents");
    if (contents == nullptr) return 0;
    const cos::Bytes bytes = content::page_content_bytes(document, *contents);
    const content::ParsedContent parsed = content::parse_content(bytes, {});
    // The output is built from the parsed operations alone, so content the parser skipped would
    // vanish from the page when written back.
    if (parsed.skipped != 0 || parsed.error) return 0;
    const Operations& operations = parsed.operations;
    cos::Dictionary page_xobjects;
    if (const auto resources = inherited_page_resources(document, page)) {
        if (const cos::Object* entry = cos::dict_get(*resources, "XObject")) {
            page_xobjects = cos::resolve_dict(document, *entry).value_or(cos::Dictionary{});
        }
    }
    IndexedDictionary xobjects(std::move(page_xobjects));

    Operations output;
    std::uint64_t merged = 0;
    std::uint64_t n = 0;
    std::size_t i = 0;
    while (i < operations.size()) {
        const StripRun found = collect_run(document, operations, xobjects, i);
        const std::vector<Strip>& run = found.strips;
        std::vector<FragmentPlacement> pile;
        std::size_t count = 0;
        // The whole run is tried first, in whatever order it was drawn. If that fails, the leading
        // part that goes one way gets its chance: with two columns of four strips drawn one after
        // the other, the first column merges here and the second on the next turn of the loop.
        if (run.size() >= kMinGroup) {
            for (const Strip& s : run) pile.push_back(s.placement);
            count = run.size();
            if (!fragments_form_stack(pile)) {
                count = one_direction_prefix(run);
                // The failed check may have sorted the pile, so it is rebuilt from the run, which
                // still has the drawing order.
                pile.clear();
                for (std::size_t k = 0; k < count; ++k) pile.push_back(run[k].placement);
                if (count < kMinGroup || !fragments_form_stack(pile)) count = 0;
            }
        }
        // Moves on by one operation, not by the whole run, so a pile that begins at a later strip
        // is still found.
        if (count == 0) {
            output.push_back(operations[i]);
            ++i;
            continue;
        }
        // For a prefix, the strips after it stay unread and are looked at again from here.
        const std::size_t end = run[count - 1].next;
        // Asked before the costly decoding of each pile; a false answer ends the merge with
        // Cancelled and the page's Contents still unreplaced.
        if (!progress(MergingFragmentsProgress{})) {
            return std::unexpected(OptimizeError::Cancelled{});
        }
        auto painted = paint_group(document, pile, found.components);
        if (!painted) {
            // A pile that cannot be painted is copied through in full and passed over, so its
            // later strips are not tried as a new pile.
            output.insert(output.end(), operations.begin() + static_cast<std::ptrdiff_t>(i),
                          operations.begin() + static_cast<std::ptrdiff_t>(end));
            i = end;
            continue;
        }
        const auto [width, height] = painted->second;
        const std::uint32_t number = cos::add_object(
            document, cos::Object(cos::new_flate_stream(
                          merged_image_dict(width, height, found.color_space), painted->first)));
        const cos::Reference image{number, 0};
        std::string name;
        // Tries TSMerged1, TSMerged2 and so on until the page's table lacks the name; reusing one
        // would redirect drawings that already refer to it.
        do {
            name = fmt::format("TSMerged{}", ++n);
        } while (xobjects.contains(name));
        xobjects.add(name, cos::Object(image));
        if (auto entered = enter_resource(document, page, name, image); !entered) {
            return std::unexpected(entered.error());
        }
        const FragmentPlacement& top = pile.front();
        const double bottom = pile.back().y0;
        output.push_back(content::new_operation("q", {}));
        // Stretches the image's unit square over the whole pile: strips 100 wide at x = 50, from
        // 525 down to 425, give "100 0 0 100 50 425 cm".
        output.push_back(content::new_operation(
            "cm", {cos::Object::real(top.x1 - top.x0), cos::Object::integer(0),
                   cos::Object::integer(0), cos::Object::real(top.y1 - bottom),
                   cos::Object::real(top.x0), cos::Object::real(bottom)}));
        output.push_back(content::new_operation("Do", {cos::Object::name(name)}));
        output.push_back(content::new_operation("Q", {}));
        ++groups_merged;
        merged += count;
        i = end;
    }
    // Without a merge nothing has been added to the document, and the page keeps its original
    // content bytes.
    if (merged == 0) return 0;
    cos::Bytes written;
    for (const content::Operation& op : output) {
        // An operation read from the page that cannot be written again leaves
        // the page's content as it was.
        if (!content::write_operation(op, written)) return 0;
    }
    const std::uint32_t stream =
        cos::add_object(document, cos::Object(cos::new_flate_stream({}, written)));
    // Read again because enter_resource may have stored a new page object; building on the one
    // fetched at the start would lose the Resources it added.
    const cos::SharedObject latest = cos::get_object(document, page.number);
    if (latest->as_dict() == nullptr)
        return std::unexpected(fragment_not_dictionary(page.number, document));
    cos::Dictionary updated = *latest->as_dict();
    cos::dict_set(updated, "Contents", cos::Object(cos::Reference{stream, 0}));
    cos::set_object(document, page.number, cos::object_generation(document, page.number),
                    cos::Object(std::move(updated)));
    return merged;
}

}  // namespace ts::optimize
