#pragma once
// A busy spinner one text line high, in the text colour; it keeps frames
// coming while it is drawn.

namespace ts::ui {

void spinner();

}  // namespace ts::ui
