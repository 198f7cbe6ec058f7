#pragma once
// The last step of field detection on one page: which detected shapes
// become fields, of which kind, under which name, in reading order.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "forms/detected_shapes.hpp"

namespace ts::forms {

struct TextLabel {
    std::string text;  // UTF-8
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

struct CandidateKind {
    struct Text {
        friend bool operator==(const Text&, const Text&) = default;
    };
    struct CheckBox {
        friend bool operator==(const CheckBox&, const CheckBox&) = default;
    };
    struct Comb {
        std::uint64_t cells = 0;
        friend bool operator==(const Comb&, const Comb&) = default;
    };
    std::variant<Text, CheckBox, Comb> value;
    friend bool operator==(const CandidateKind&, const CandidateKind&) = default;
};

struct FieldCandidate {
    CandidateKind kind;
    std::string name;  // unique among `names` and the other candidates
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    friend bool operator==(const FieldCandidate&, const FieldCandidate&) = default;
};

// Labels, shapes and existing widget rectangles share one page space;
// `names` are the full names of the document's fields. Never fails; shapes
// and candidates that are not finite are left out.
std::vector<FieldCandidate> detect_fields_build(const std::vector<TextLabel>& labels,
                                                const DetectedShapes& shapes,
                                                const std::vector<ShapeRect>& existing,
                                                const std::vector<std::string>& names);

}  // namespace ts::forms
