#pragma once
// The page-organisation services the engine uses beyond ts_organize's own
// headers: a page of another document as a Form XObject, for stamps,
// watermarks and backgrounds made from a PDF file.
#include "organize/page_forms.hpp"

namespace ts::engine {

using organize::PageXObject;
using organize::pages_as_form_xobjects;

}  // namespace ts::engine
