// Area marking: the rectangle dragged off text becomes one upright
// quadrilateral in PDF space of its page.
#include "ui/canvas/area_marking.hpp"

#include <gtest/gtest.h>

namespace ts::ui {
namespace {

TEST(PdfAreaQuad, UpperLeftUpperRightLowerLeftLowerRight) {
    EXPECT_EQ(pdf_area_quad({200, 10}, {100, 50}),
              (annot::Quad{100, 50, 200, 50, 100, 10, 200, 10}));
}

}  // namespace
}  // namespace ts::ui
