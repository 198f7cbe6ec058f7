// Measurement annotations: adding one, fetching and reading one, and
// listing every measurement of a document.
#include <algorithm>
#include <map>

#include "annot/add_comments.hpp"
#include "annot/comment_model.hpp"
#include "annot/redraw.hpp"
#include "cos/page_tree.hpp"
#include "measure/measure_page.hpp"
#include "measure/measurements.hpp"

namespace ts::measure {
namespace {


// Counts numbers, not points: two per vertex, so 2048 vertices at most, the same limit the
// geometry check applies.
constexpr std::size_t kMaxVertexNumbers = 4096;
// A limit in bytes, so text outside ASCII reaches it with fewer characters.
constexpr std::size_t kMaxTextBytes = 512;

// The one table for both directions: add_measurement writes these names to /IT and measure_kind_of
// matches against them, so changing a name here stops existing annotations from being recognised.
std::string_view intent_of(MeasureKind kind) {
    switch (kind) {
        case MeasureKind::Distance:
            return "LineDimension";
        case MeasureKind::Perimeter:
            return "PolyLineDimension";
        case MeasureKind::Area:
            return "PolygonDimension";
    }
    return "PolygonDimension";
}

// Does not follow references: a missing entry, a reference or a value of another type gives an
// empty string, so a bad label or author never makes a measurement unreadable.
std::string direct_text(const cos::Dictionary& dict, std::string_view key) {
    const cos::Object* value = cos::dict_get(dict, key);
    const cos::PdfString* string = value ? value->as_string() : nullptr;
    return string ? cos::decode_text_string(string->bytes) : std::string();
}

std::vector<annot::Point> annot_points(const std::vector<Point>& vertices) {
    std::vector<annot::Point> points;
    for (const Point& p : vertices) points.push_back({p.x, p.y});
    return points;
}

// Needs at least one vertex, because front() and back() are undefined on an empty vector;
// add_measurement validates the geometry before calling it.
annot::NewCommentKind comment_kind(const NewMeasurement& request) {
    const auto points = annot_points(request.vertices);
    switch (request.kind) {
        case MeasureKind::Distance:
            return annot::kinds::Line{annot::LineEnding::None, annot::LineEnding::OpenArrow,
                                      points.front(), points.back()};
        case MeasureKind::Perimeter:
            return annot::kinds::ConnectedLines{annot::LineEnding::None, annot::LineEnding::None,
                                                points};
        case MeasureKind::Area:
            break;
    }
    return annot::kinds::Polygon{false, points};
}

// Makes room for the value text around the rectangle's centre, allowing 6 units per byte and at
// least 40, plus 16 on top. With 10 bytes of text, [100 50 120 60] has its centre at 110 and needs
// 30 on each side, so it becomes [80 50 140 76]. A rectangle that is already wide enough keeps its
// sides.
void widen_rect(cos::Dictionary& dict, std::size_t text_bytes) {
    const cos::Object* rect = cos::dict_get(dict, "Rect");
    const cos::Array* array = rect ? rect->as_array() : nullptr;
    if (!array || array->size() != 4) return;
    std::array<double, 4> r{};
    for (std::size_t k = 0; k < 4; ++k) {
        const auto number = (*array)[k].as_number();
        // The numbers are gathered in r first, so giving up here leaves the dictionary as it was.
        if (!number) return;
        r[k] = *number;
    }
    const double centre = (r[0] + r[2]) / 2;
    const double half = std::max(6.0 * static_cast<double>(text_bytes), 40.0) / 2;
    cos::dict_set(
        dict, "Rect",
        cos::Object(cos::Array{
            cos::Object::real(std::min(r[0], centre - half)), cos::Object::real(r[1]),
            cos::Object::real(std::max(r[2], centre + half)), cos::Object::real(r[3] + 16)}));
}

// The vertices of a /L or /Vertices value, unchecked.
Measured<std::vector<Point>> read_vertices(const cos::Document& document,
                                           const cos::Object& entry) {
    // The array pointer below points into this object, so value has to stay in scope until the
    // loop is done.
    const cos::SharedObject value = cos::resolve_object(document, entry);
    const cos::Array* array = value->as_array();
    if (!array) return measure_failure("invalid measurement vertices");
    // Checked before anything is reserved, and an odd count would make the loop read past the end
    // at k + 1. An empty array passes and gives no vertices; the geometry check refuses it later.
    if (array->size() > kMaxVertexNumbers || array->size() % 2 != 0) {
        return measure_failure("invalid measurement vertex count");
    }
    std::vector<Point> vertices;
    vertices.reserve(array->size() / 2);
    for (std::size_t k = 0; k < array->size(); k += 2) {
        // Each coordinate is resolved by itself, since an array may hold references to its
        // numbers.
        const auto x = cos::resolve_object(document, (*array)[k])->as_number();
        const auto y = cos::resolve_object(document, (*array)[k + 1])->as_number();
        if (!x || !y) return measure_failure("invalid vertex");
        vertices.push_back({*x, *y});
    }
    return vertices;
}

// A distance keeps its two end points in /L, while perimeters and areas use /Vertices. Null means
// the entry is missing.
const cos::Object* vertex_entry(const cos::Dictionary& annotation, MeasureKind kind) {
    return cos::dict_get(annotation, kind == MeasureKind::Distance ? "L" : "Vertices");
}

Measured<Measurement> measurement_from(const cos::Dictionary& annotation, MeasureScale scale,
                                       SharedPoints vertices, MeasureResult result,
                                       std::uint64_t page, std::uint64_t index) {
    return Measurement{direct_text(annotation, "NM"),
                       direct_text(annotation, "T"),
                       direct_text(annotation, "TSMeasureLabel"),
                       std::move(vertices),
                       std::move(scale),
                       std::move(result),
                       page,
                       index};
}

// Vertices, their check and the last result, per vertex array object: many
// annotations may name one array, and its quadratic checks run only once.
class VertexMemo {
  public:
    // When vertices holds an error, geometry keeps its default success and means nothing, so test
    // vertices first. The last field remembers one scale with its result, and that result may
    // itself be a failure.
    struct Entry {
        Measured<SharedPoints> vertices = SharedPoints{};
        Measured<void> geometry;
        std::optional<std::pair<MeasureScale, Measured<MeasureResult>>> last;
    };

    // Reads and checks an array on its first use and returns the stored entry, failures included,
    // afterwards. The reference stays valid as more entries are added, because a std::map does not
    // move its elements.
    Entry& lookup(const cos::Document& document, std::uint32_t number, MeasureKind kind,
                  const cos::Object& entry) {
        // The kind is part of the key because the same points can pass for one kind and fail for
        // another: two points make a perimeter but not an area.
        const auto key = std::pair{number, kind};
        auto found = entries_.find(key);
        if (found != entries_.end()) return found->second;
        Entry fresh;
        if (auto read = read_vertices(document, entry)) {
            // The check has to run before the next line moves the points out of read.
            fresh.geometry = validate_measurement_geometry(kind, *read);
            fresh.vertices = std::make_shared<const std::vector<Point>>(std::move(*read));
        } else {
            fresh.vertices = std::unexpected(read.error());
        }
        return entries_.emplace(key, std::move(fresh)).first->second;
    }

  private:
    std::map<std::pair<std::uint32_t, MeasureKind>, Entry> entries_;
};

// Gives the same outcome as read_measurement_annotation but shares work between annotations that
// name one vertex array. The checks run in the same order, scale before vertices before geometry,
// so a faulty annotation reports the same error by either route.
Measured<Measurement> read_with_memo(const cos::Document& document,
                                     const cos::Dictionary& annotation, MeasureKind kind,
                                     std::uint64_t page, std::uint64_t index, VertexMemo& memo) {
    const cos::Object* measure = cos::dict_get(annotation, "Measure");
    const cos::Object* entry = vertex_entry(annotation, kind);
    const cos::Reference* shared = entry ? entry->as_ref() : nullptr;
    // Without a reference there is no object number to use as a key, so inline arrays take the
    // plain reader. It also words the errors for a missing scale or missing vertices.
    if (!measure || !entry || !shared) {
        return read_measurement_annotation(document, annotation, kind, page, index);
    }
    auto scale = parse_measure_dictionary(document, *measure);
    if (!scale) return std::unexpected(scale.error());
    VertexMemo::Entry& known = memo.lookup(document, shared->number, kind, *entry);
    if (!known.vertices) return std::unexpected(known.vertices.error());
    if (!known.geometry) return std::unexpected(known.geometry.error());
    // Only the latest scale is kept: annotations on one array with scales A, A, B compute twice,
    // while A, B, A compute three times.
    if (!known.last || !(known.last->first == *scale)) {
        known.last.emplace(*scale, compute_measurement(kind, **known.vertices, *scale));
    }
    const Measured<MeasureResult>& result = known.last->second;
    if (!result) return std::unexpected(result.error());
    // Passes on the shared pointer, so the measurements on one array hold the same points rather
    // than a copy each.
    return measurement_from(annotation, std::move(*scale), *known.vertices, *result, page, index);
}

}  // namespace

// No value means the annotation is not a measurement, which list_measurements skips silently
// instead of counting as a failure.
std::optional<MeasureKind> measure_kind_of(const cos::Dictionary& annotation) {
    const cos::Object* intent = cos::dict_get(annotation, "IT");
    if (!intent) return std::nullopt;
    for (MeasureKind kind : {MeasureKind::Distance, MeasureKind::Perimeter, MeasureKind::Area}) {
        if (intent->is_name(intent_of(kind))) return kind;
    }
    return std::nullopt;
}

// Finds an annotation for editing by its position in the page's /Annots array. The dictionary
// handed back is a clone: add_measurement changes it and then stores it with
// replace_annotation_dictionary under the number and generation returned here.
Measured<MeasurementAnnotation> fetch_measurement_annotation(const cos::Document& document,
                                                             std::size_t page, std::size_t index) {
    auto found = measurement_page(document, page);
    if (!found) return std::unexpected(found.error());
    const cos::Object* annots = cos::dict_get(found->dict, "Annots");
    if (!annots) return measure_failure("page has no annotations");
    const cos::SharedObject value = cos::resolve_object(document, *annots);
    const cos::Array* array = value->as_array();
    if (!array || index >= array->size()) {
        return measure_failure("measurement annotation does not exist");
    }
    // An edit is stored back under an object number, which an annotation written directly into the
    // array does not have.
    const cos::Reference* ref = (*array)[index].as_ref();
    if (!ref) return measure_failure("inline measurement annotations cannot be edited yet");
    const cos::SharedObject object = cos::get_object(document, ref->number);
    const cos::Dictionary* dict = dictionary_of(*object);
    if (!dict) return measure_failure("invalid annotation dictionary");
    return MeasurementAnnotation{*cos::clone_object(cos::Object(*dict)).as_dict(), ref->number,
                                 ref->generation};
}

// Swaps the dictionary of an existing object while keeping what kind of object it is. Anything
// that is neither a stream nor a dictionary is refused before the document is touched.
Measured<void> replace_annotation_dictionary(cos::Document& document, std::uint32_t number,
                                             std::uint16_t generation, cos::Dictionary dict) {
    cos::Object object = cos::clone_object(*cos::get_object(document, number));
    // A stream keeps its data and only its dictionary is exchanged; storing a bare dictionary
    // instead would drop the data.
    if (cos::Stream* stream = object.as_stream()) {
        stream->dict = std::move(dict);
    } else if (object.as_dict()) {
        object = cos::Object(std::move(dict));
    } else {
        return measure_failure(cos::PdfError::not_dictionary({number, generation}).message());
    }
    cos::set_object(document, number, generation, std::move(object));
    return {};
}

// Adds an ordinary comment first and then turns it into a measurement: fetch its dictionary, add
// the measurement entries, store it and redraw it. Geometry, scale, value and text lengths are
// checked before add_comments changes the document. The return value is the index that
// add_comments gave, which fetch_measurement_annotation takes as the position on the page.
Measured<std::size_t> add_measurement(cos::Document& document, const NewMeasurement& request,
                                      const annot::EditContext& context) {
    if (auto valid = validate_measurement_geometry(request.kind, request.vertices); !valid) {
        return std::unexpected(valid.error());
    }
    auto result = compute_measurement(request.kind, request.vertices, request.scale);
    if (!result) return std::unexpected(result.error());
    // Three points on one line, such as (0,0), (5,0), (10,0), pass the geometry check as an area
    // but enclose nothing, so they are caught here.
    if (!(result->value > 0)) {
        return measure_failure("measurement must have a positive length or area");
    }
    if (request.label.size() > kMaxTextBytes || request.author.size() > kMaxTextBytes) {
        return measure_failure("measurement label and author must be at most 512 bytes");
    }
    annot::NewComment comment;
    comment.fill = request.fill;
    comment.colour = request.colour;
    comment.opacity = request.opacity;
    comment.width = request.width;
    comment.contents = result->text;
    comment.author = request.author;
    comment.page = static_cast<std::size_t>(request.page);
    comment.kind = comment_kind(request);
    auto index = annot::add_comments(document, comment, context);
    if (!index) return std::unexpected(MeasureError{index.error()});

    // Reads the new comment back from the document to get its object number along with the
    // dictionary add_comments built.
    auto annotation = fetch_measurement_annotation(document, comment.page, *index);
    if (!annotation) return std::unexpected(annotation.error());
    auto measure = write_measure_dictionary(request.scale);
    if (!measure) return std::unexpected(measure.error());
    cos::Dictionary& dict = annotation->dict;
    // This name is what measure_kind_of looks for; without it the annotation would be listed as no
    // measurement at all.
    cos::dict_set(dict, "IT", cos::Object::name(intent_of(request.kind)));
    cos::dict_set(dict, "Measure", cos::Object(std::move(*measure)));
    cos::dict_set(dict, "Subj", text_string_value(measure_kind_text(request.kind)));
    // The label is read back by measurement_from. The value text below is not: the readers here
    // compute it again from the vertices and the scale.
    cos::dict_set(dict, "TSMeasureLabel", text_string_value(request.label));
    cos::dict_set(dict, "TSMeasureValue", text_string_value(result->text));
    if (request.kind == MeasureKind::Distance) {
        // Replaces the line endings chosen in comment_kind, which gave an arrow to the second end
        // only.
        cos::dict_set(dict, "LE",
                      cos::Object(cos::Array{cos::Object::name("OpenArrow"),
                                             cos::Object::name("OpenArrow")}));
        // Cap and CP ask a PDF viewer to show the contents, here the measured value, as a caption
        // above the line.
        cos::dict_set(dict, "Cap", cos::Object::boolean(true));
        cos::dict_set(dict, "CP", cos::Object::name("Top"));
    }
    widen_rect(dict, result->text.size());
    const cos::Reference ref{annotation->number, annotation->generation};
    if (auto stored =
            replace_annotation_dictionary(document, ref.number, ref.generation, std::move(dict));
        !stored) {
        return std::unexpected(stored.error());
    }
    // Redrawing works from the document through the reference, so the edited dictionary and its
    // widened rectangle must be stored before this call.
    if (auto drawn = annot::regenerate_comment_appearance(document, ref); !drawn) {
        return std::unexpected(MeasureError{drawn.error()});
    }
    return *index;
}

// Computes the value afresh instead of trusting stored text, so the result follows the vertices
// and the scale as they are now.
Measured<Measurement> read_measurement_annotation(const cos::Document& document,
                                                  const cos::Dictionary& annotation,
                                                  MeasureKind kind, std::uint64_t page,
                                                  std::uint64_t index) {
    const cos::Object* measure = cos::dict_get(annotation, "Measure");
    if (!measure) return measure_failure("measurement has no scale");
    auto scale = parse_measure_dictionary(document, *measure);
    if (!scale) return std::unexpected(scale.error());
    const cos::Object* entry = vertex_entry(annotation, kind);
    if (!entry) return measure_failure("measurement has no vertices");
    auto vertices = read_vertices(document, *entry);
    if (!vertices) return std::unexpected(vertices.error());
    // Stored vertices pass the same check as those of a new measurement, and compute_measurement
    // does not repeat the count, distinctness and crossing tests.
    if (auto valid = validate_measurement_geometry(kind, *vertices); !valid) {
        return std::unexpected(valid.error());
    }
    auto result = compute_measurement(kind, *vertices, *scale);
    if (!result) return std::unexpected(result.error());
    // The scale and vertices are moved out here, so the computation above has to come first.
    return measurement_from(annotation, std::move(*scale),
                            std::make_shared<const std::vector<Point>>(std::move(*vertices)),
                            std::move(*result), page, index);
}

// Does not fail as a whole: a measurement that cannot be read becomes an entry in failures with
// its page and index, and the rest are still listed.
MeasurementList list_measurements(const cos::Document& document) {
    MeasurementList list;
    // Lives for this one call, during which the document does not change, so object numbers are
    // dependable keys.
    VertexMemo memo;
    std::size_t examined = 0;
    const std::vector<cos::PageEntry> pages = cos::collect_pages(document);
    for (std::size_t p = 0; p < pages.size(); ++p) {
        const cos::Object* annots = cos::dict_get(pages[p].dict, "Annots");
        if (!annots) continue;
        const cos::SharedObject value = cos::resolve_object(document, *annots);
        const cos::Array* array = value->as_array();
        if (!array) continue;
        for (std::size_t i = 0; i < array->size(); ++i) {
            // Counts every array entry looked at, measurement or not, across all pages. Exactly
            // kMaxListedAnnotations entries still give a complete list; one more sets truncated
            // and returns what was found so far.
            if (++examined > kMaxListedAnnotations) {
                list.truncated = true;
                return list;
            }
            // Inline annotations are listed too, although fetch_measurement_annotation refuses to
            // hand them out for editing.
            const cos::SharedObject object = cos::resolve_object(document, (*array)[i]);
            const cos::Dictionary* annotation = dictionary_of(*object);
            if (!annotation) continue;
            const auto kind = measure_kind_of(*annotation);
            if (!kind) continue;
            auto read = read_with_memo(document, *annotation, *kind, p, i, memo);
            if (read) {
                list.measurements.push_back(std::move(*read));
            } else {
                list.failures.push_back({read.error().text(), p, i});
            }
        }
    }
    return list;
}

}  // namespace ts::measure
