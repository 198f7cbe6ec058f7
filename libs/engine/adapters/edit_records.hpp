#pragma once
// Records that edits carry unchanged to the layer-4 operation consuming them.
// Each owning library replaces its group with its own types; until then they
// hold the fields the engine itself reads or passes on.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "annot/links.hpp"
#include "cos/document.hpp"
#include "cos/geometry.hpp"
#include "forms/field_value.hpp"
#include "measure/measure_scale.hpp"
#include "ocr/text_layer.hpp"
#include "organize/initial_view.hpp"
#include "organize/page_boxes.hpp"
#include "organize/transitions.hpp"

namespace ts::engine {

using Rgb = std::array<double, 3>;
struct Point {
    double x = 0;
    double y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};
using Rect = cos::Rect;

// Page organisation.
using organize::BoxChange;
using organize::BoxKind;
using organize::InitialView;
using organize::PageTransition;

// Comments, links and measurements.
struct CommentStyle {
    Rgb colour{1, 1, 0};
    double opacity = 1.0;
    double border_width = 1.0;
};
using annot::LinkAppearance;
using annot::LinkTarget;
using measure::MeasureScale;

// Form fields.
using forms::FieldValue;

// Text recognition: a word placed on the page in user space.
using ocr::PlacedWord;

}  // namespace ts::engine
