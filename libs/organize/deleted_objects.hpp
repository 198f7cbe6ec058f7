#pragma once
// Marking objects deleted: the next use of the number gets a generation one
// higher (65535 stays 65535).
#include "cos/document.hpp"

namespace ts::organize {

void mark_object_deleted(cos::Document& document, cos::Reference reference);

}  // namespace ts::organize
