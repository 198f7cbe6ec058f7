#pragma once
// Area marking on a page: the redaction tool and the highlight tool drag a
// rectangle over what is not text (over text they select it), and the
// finished rectangle becomes the tab's marked area, one quadrilateral in PDF
// space of its page, for the document view.
#include <array>

#include "annot/new_comment.hpp"
#include "ui/canvas/page_point.hpp"
#include "ui/canvas/page_steps.hpp"

namespace ts::ui {

inline constexpr float kMinMarkedSide = 3.0f;  // screen points

// The upright rectangle between two PDF points as a quadrilateral: upper
// left, upper right, lower left, lower right.
annot::Quad pdf_area_quad(PdfPoint a, PdfPoint b);

// Whether the step runs on the pages: the redaction tool while the document
// may be changed, the highlight tool while comments may be added.
bool area_marking_on(const PagePaintInputs& in);

// The page step: the drag started off text, painted while it lasts, and
// turned into the marked area when it ends.
void area_marking_step(PageStepContext& step);

}  // namespace ts::ui
