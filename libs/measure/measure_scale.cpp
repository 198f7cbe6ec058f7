/*
 * Translates between MeasureScale and the PDF /Measure dictionary, and makes new scales from a
 * ratio or from a known distance between two points. Reading, writing and making a scale all pass
 * through validate_scale, so the same limits hold on each path. parse_number_format and
 * write_number_format are counterparts for the one-entry arrays under /X, /Y, /D and /A.
 * Calibration only works out a ratio and leaves the rest to scale_from_ratio. The document is read
 * here but never changed.
 */
#include "measure/measure_scale.hpp"

#include <array>
#include <charconv>
#include <cmath>

#include "annot/comment_model.hpp"
#include "base/utf8.hpp"
#include "base/white_space.hpp"

namespace ts::measure {
namespace {


constexpr double kMinFactor = 1e-12;
constexpr double kMaxFactor = 1e12;
// Counted in code points, while the ratio limit below counts bytes.
constexpr std::size_t kMaxUnitCharacters = 24;
constexpr std::size_t kMaxRatioBytes = 256;

// Covers the controls below the space, DEL, and the block from 0x80 to 0x9F.
bool is_control(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

bool valid_unit(std::string_view unit) {
    const std::vector<char32_t> chars = base::code_points(unit);
    if (chars.empty() || chars.size() > kMaxUnitCharacters) return false;
    // A label of nothing but white space has characters but would show as blank.
    if (base::trim_white_space(unit).empty()) return false;
    for (char32_t c : chars) {
        if (is_control(c)) return false;
    }
    return true;
}

// Unlike a unit, the ratio text may be empty.
bool valid_ratio(std::string_view ratio) {
    if (ratio.size() > kMaxRatioBytes) return false;
    for (char32_t c : base::code_points(ratio)) {
        if (is_control(c)) return false;
    }
    return true;
}

// Turns /F and /D into a number of decimal places. A missing /F, or one that is not a name, is
// treated like D; R means whole numbers, and /D is then not looked at. Other styles are refused.
Measured<std::uint8_t> parse_precision(const cos::Dictionary& format) {
    if (const cos::Object* f = cos::dict_get(format, "F")) {
        if (const cos::Name* name = f->as_name()) {
            if (name->bytes == "R") return std::uint8_t{0};
            if (name->bytes != "D") {
                return measure_failure("fractional measurement formats are not supported yet");
            }
        }
    }
    const cos::Object* d = cos::dict_get(format, "D");
    std::optional<double> denominator;
    if (d) {
        if (const std::int64_t* i = d->as_int()) denominator = static_cast<double>(*i);
        // A whole number written as a real, such as 100.0, is accepted. One like 2.5 leaves the
        // denominator unset, so the default below applies.
        if (const double* r = d->as_real(); r && std::isfinite(*r) && std::floor(*r) == *r) {
            denominator = *r;
        }
    }
    // Two places correspond to a denominator of 100.
    if (!denominator) return std::uint8_t{2};
    double power = 1;
    // Looks for the power of ten equal to the denominator: 100 matches on the third pass and gives
    // 2, while 50 matches none and is an error. Exact comparison works because doubles hold these
    // powers exactly.
    for (std::uint8_t digits = 0; digits <= 6; ++digits, power *= 10) {
        if (*denominator == power) return digits;
    }
    return measure_failure("unsupported measurement precision");
}

}  // namespace

// NaN and the infinities fail the first test; exactly 1e9 is still allowed.
bool usable_coordinate(double value) { return std::isfinite(value) && std::fabs(value) <= 1e9; }

bool usable_point(Point point) { return usable_coordinate(point.x) && usable_coordinate(point.y); }

cos::Object text_string_value(std::string_view text) {
    return cos::Object(cos::text_string_object(text));
}

// The checks run in a fixed order, so a scale with several faults reports the first: factors,
// precision, units, then ratio.
Measured<void> validate_scale(const MeasureScale& scale) {
    for (double factor :
         {scale.x_factor, scale.y_factor, scale.distance_factor, scale.area_factor}) {
        // The lower bound also turns away zero and negative factors.
        if (!std::isfinite(factor) || factor < kMinFactor || factor > kMaxFactor) {
            return measure_failure("scale factors must be finite and between 1e-12 and 1e12");
        }
    }
    if (scale.precision > 6) {
        return measure_failure("precision must be between 0 and 6 decimal places");
    }
    if (!valid_unit(scale.distance_unit) || !valid_unit(scale.area_unit)) {
        return measure_failure("unit labels must be 1 to 24 printable characters");
    }
    if (!valid_ratio(scale.ratio)) return measure_failure("invalid scale ratio");
    return {};
}

Measured<NumberFormat> parse_number_format(const cos::Document& document,
                                           const cos::Dictionary& measure, std::string_view key) {
    const cos::Object* entry = cos::dict_get(measure, key);
    if (!entry) return measure_failure("measurement scale lacks a number format");
    const cos::SharedObject value = cos::resolve_object(document, *entry);
    const cos::Array* array = value->as_array();
    if (!array) return measure_failure("invalid measurement number format");
    // More than one entry would describe a compound unit such as feet and inches, which one factor
    // and one label cannot hold.
    if (array->size() != 1) {
        return measure_failure("compound measurement units are not supported yet");
    }
    const cos::SharedObject element = cos::resolve_object(document, array->front());
    const cos::Dictionary* format = dictionary_of(*element);
    if (!format) return measure_failure("invalid number format dictionary");
    auto precision = parse_precision(*format);
    if (!precision) return std::unexpected(precision.error());
    NumberFormat out;
    out.precision = *precision;
    // A missing /U is no error at this point; the unit keeps its default.
    if (const cos::Object* u = cos::dict_get(*format, "U"); u && u->as_string()) {
        out.unit = cos::decode_text_string(u->as_string()->bytes);
    }
    const cos::Object* c = cos::dict_get(*format, "C");
    const std::optional<double> factor = c ? c->as_number() : std::nullopt;
    // The conversion factor has no default: without /C the format is refused.
    if (!factor) return measure_failure("missing conversion factor");
    out.factor = *factor;
    return out;
}

Measured<MeasureScale> parse_measure_dictionary(const cos::Document& document,
                                                const cos::Object& value) {
    const cos::SharedObject resolved = cos::resolve_object(document, value);
    const cos::Dictionary* measure = dictionary_of(*resolved);
    if (!measure) return measure_failure("invalid measure dictionary");
    // A missing /Subtype, or one that is not a name, is taken as rectilinear.
    if (const cos::Object* subtype = cos::dict_get(*measure, "Subtype")) {
        if (const cos::Name* name = subtype->as_name(); name && name->bytes != "RL") {
            return measure_failure("only rectilinear measurement scales are supported");
        }
    }
    auto x = parse_number_format(document, *measure, "X");
    if (!x) return std::unexpected(x.error());
    // Without /Y both axes share the factor of /X.
    double y_factor = x->factor;
    if (cos::dict_contains(*measure, "Y")) {
        auto y = parse_number_format(document, *measure, "Y");
        if (!y) return std::unexpected(y.error());
        const cos::Object* cyx = cos::dict_get(*measure, "CYX");
        const std::optional<double> factor = cyx ? cyx->as_number() : std::nullopt;
        if (!factor) return measure_failure("Y scale requires CYX for lengths and areas");
        // /CYX brings the y axis into the units of x, so one distance factor can serve both. A /Y
        // factor of 2 with a /CYX of 0.5 gives 1.
        y_factor = y->factor * *factor;
    }
    auto d = parse_number_format(document, *measure, "D");
    if (!d) return std::unexpected(d.error());
    // The scale keeps a single distance unit, taken from /X, so /D has to agree with it.
    if (d->unit != x->unit) {
        return measure_failure("different coordinate and distance units are not supported yet");
    }
    auto a = parse_number_format(document, *measure, "A");
    if (!a) return std::unexpected(a.error());
    // The precision is that of /D. The other formats are still parsed in full, so an unsupported
    // precision in /X or /A fails even though its value is not kept.
    MeasureScale scale{x->unit,  a->unit,   {},        x->factor,
                       y_factor, d->factor, a->factor, d->precision};
    if (const cos::Object* r = cos::dict_get(*measure, "R"); r && r->as_string()) {
        scale.ratio = cos::decode_text_string(r->as_string()->bytes);
    }
    // The values come from the document, so ranges and labels are checked before a caller sees
    // them.
    if (auto valid = validate_scale(scale); !valid) return std::unexpected(valid.error());
    return scale;
}

// Precision 0 is written as style R without /D, which parse_precision reads back as 0. Precision 3
// becomes style D with a denominator of 1000.
cos::Object write_number_format(std::uint8_t precision, std::string_view unit, double factor) {
    cos::Dictionary format;
    cos::dict_set(format, "Type", cos::Object::name("NumberFormat"));
    cos::dict_set(format, "U", text_string_value(unit));
    cos::dict_set(format, "C", cos::Object::real(factor));
    cos::dict_set(format, "F", cos::Object::name(precision > 0 ? "D" : "R"));
    if (precision > 0) {
        std::int64_t denominator = 1;
        for (std::uint8_t k = 0; k < precision; ++k) denominator *= 10;
        cos::dict_set(format, "D", cos::Object::integer(denominator));
    }
    // Keeps the trailing zeros, so 2.50 is not shortened to 2.5.
    cos::dict_set(format, "FD", cos::Object::boolean(true));
    cos::dict_set(format, "SS", cos::Object::string(""));
    // Wrapped in an array of one, the only length parse_number_format accepts.
    return cos::Object(cos::Array{cos::Object(std::move(format))});
}

Measured<cos::Dictionary> write_measure_dictionary(const MeasureScale& scale) {
    // Checked first, so write_number_format gets at most 6 places and a finite factor.
    if (auto valid = validate_scale(scale); !valid) return std::unexpected(valid.error());
    cos::Dictionary measure;
    cos::dict_set(measure, "Type", cos::Object::name("Measure"));
    cos::dict_set(measure, "Subtype", cos::Object::name("RL"));
    cos::dict_set(measure, "R", text_string_value(scale.ratio));
    const std::uint8_t p = scale.precision;
    cos::dict_set(measure, "X", write_number_format(p, scale.distance_unit, scale.x_factor));
    // /Y is written only when the axes differ. Its factor is already in the units of x, so /CYX is
    // 1, and the parser, which insists on /CYX beside /Y, gets the same y factor back.
    if (scale.y_factor != scale.x_factor) {
        cos::dict_set(measure, "Y", write_number_format(p, scale.distance_unit, scale.y_factor));
        cos::dict_set(measure, "CYX", cos::Object::real(1.0));
    }
    cos::dict_set(measure, "D", write_number_format(p, scale.distance_unit, scale.distance_factor));
    cos::dict_set(measure, "A", write_number_format(p, scale.area_unit, scale.area_factor));
    return measure;
}

std::string shortest_decimal(double value) {
    // Fixed notation of the smallest subnormal runs to about 1,100 characters.
    std::array<char, 1200> buffer{};
    // With no precision given, to_chars writes the fewest digits that read back as the same
    // double. Fixed notation avoids exponents: 1e-7 becomes 0.0000001.
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::fixed);
    if (result.ec != std::errc{}) return "0";
    return std::string(buffer.data(), result.ptr);
}

// Makes a scale with equal axes. For 0.5 and "m" the ratio text is "1 pt = 0.5 m" and the area
// unit "m^2". The fields are filled in before they are checked, so a bad ratio or unit is reported
// by validate_scale at the end.
Measured<MeasureScale> scale_from_ratio(double units_per_point, std::string_view unit,
                                        std::uint8_t precision) {
    MeasureScale scale;
    scale.distance_unit = std::string(unit);
    // The suffix counts towards the limit of 24 characters, so a unit given here can have at most
    // 22.
    scale.area_unit = std::string(unit) + "^2";
    scale.ratio = "1 pt = " + shortest_decimal(units_per_point) + " " + std::string(unit);
    scale.x_factor = scale.y_factor = units_per_point;
    // The x and y factors already lead to the final unit, so lengths and areas need no further
    // conversion.
    scale.distance_factor = scale.area_factor = 1.0;
    scale.precision = precision;
    if (auto valid = validate_scale(scale); !valid) return std::unexpected(valid.error());
    return scale;
}

Measured<MeasureScale> calibrate_from_distance(Point a, Point b, double known_distance,
                                               std::string_view unit, std::uint8_t precision) {
    // With the coordinates bounded, the differences below stay within 2e9 and the length is
    // finite.
    for (double v : {a.x, a.y, b.x, b.y}) {
        if (!usable_coordinate(v)) return measure_failure(kGeometryMessage);
    }
    if (!std::isfinite(known_distance) || known_distance <= 0) {
        return measure_failure("calibration distance must be finite and positive");
    }
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    // Points closer than this would divide by almost nothing and give a meaningless ratio.
    if (length < 1e-6) return measure_failure("calibration needs two distinct points");
    // Points (0, 0) and (3, 4) are 5 apart; a known distance of 10 makes that 2 units per point.
    // An extreme ratio is still refused by the factor limits.
    return scale_from_ratio(known_distance / length, unit, precision);
}

}  // namespace ts::measure
