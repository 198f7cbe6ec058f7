#pragma once
// Measurements: distances, perimeters and areas computed from vertices and
// a scale, kept as dimension annotations, read back and listed.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "annot/annot_error.hpp"
#include "annot/new_comment.hpp"
#include "cos/document.hpp"
#include "measure/measure_scale.hpp"

namespace ts::measure {

enum class MeasureKind : std::uint8_t { Distance = 0, Perimeter = 1, Area = 2 };

// "distance", "perimeter" or "area".
std::string_view measure_kind_text(MeasureKind kind);

struct MeasureResult {
    std::string unit;
    std::string text;  // value with `precision` decimals, a blank and the unit
    double value = 0;
    double dx = 0, dy = 0;
    double angle = 0;  // degrees, counter-clockwise in user space
    double length = 0;
    double area = 0;
    MeasureKind kind = MeasureKind::Distance;
};

struct NewMeasurement {
    std::optional<annot::Rgb> fill;
    annot::Rgb colour{1, 0, 0};
    double opacity = 1.0;
    double width = 1.0;
    std::vector<Point> vertices;
    MeasureScale scale;
    std::string label;
    std::string author;
    std::uint64_t page = 0;
    MeasureKind kind = MeasureKind::Distance;
};

// Measurements that name one vertex array share it.
using SharedPoints = std::shared_ptr<const std::vector<Point>>;

struct Measurement {
    std::string name;
    std::string author;
    std::string label;
    SharedPoints vertices;
    MeasureScale scale;
    MeasureResult result;
    std::uint64_t page = 0;
    std::uint64_t index = 0;
};

struct MeasurementFailure {
    std::string message;
    std::uint64_t page = 0;
    std::uint64_t index = 0;
};

struct MeasurementList {
    std::vector<Measurement> measurements;
    std::vector<MeasurementFailure> failures;
    bool truncated = false;
};

// At most this many annotation entries are examined by one listing.
inline constexpr std::size_t kMaxListedAnnotations = 100'000;

Measured<void> validate_measurement_geometry(MeasureKind kind, const std::vector<Point>& vertices);
Measured<MeasureResult> compute_measurement(MeasureKind kind, const std::vector<Point>& vertices,
                                            const MeasureScale& scale);

// The annotation's index in the page's /Annots.
Measured<std::size_t> add_measurement(cos::Document& document, const NewMeasurement& request,
                                      const annot::EditContext& context);

struct MeasurementAnnotation {
    cos::Dictionary dict;
    std::uint32_t number = 0;
    std::uint16_t generation = 0;
};
Measured<MeasurementAnnotation> fetch_measurement_annotation(const cos::Document& document,
                                                             std::size_t page, std::size_t index);
Measured<void> replace_annotation_dictionary(cos::Document& document, std::uint32_t number,
                                             std::uint16_t generation, cos::Dictionary dict);

// The kind its /IT names, if it names one of the three dimension intents.
std::optional<MeasureKind> measure_kind_of(const cos::Dictionary& annotation);

Measured<Measurement> read_measurement_annotation(const cos::Document& document,
                                                  const cos::Dictionary& annotation,
                                                  MeasureKind kind, std::uint64_t page,
                                                  std::uint64_t index);

// Never fails: unreadable measurements become failures.
MeasurementList list_measurements(const cos::Document& document);

}  // namespace ts::measure
