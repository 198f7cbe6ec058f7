#pragma once
// The page text that extraction ends in. It is the record a render result
// carries, so it is defined with the render requests; text code names it here.
#include "render/page_text.hpp"

namespace ts::text {

using render::is_blank_text;
using render::PageText;
using render::SearchText;
using render::TextPoint;
using render::TextRun;

}  // namespace ts::text
