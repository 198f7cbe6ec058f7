#pragma once
// Small readers of the catalog that the stand-ins share.
#include <optional>

#include "cos/document.hpp"

namespace ts::engine {

std::optional<cos::Dictionary> catalog_dict(const cos::Document& document);
// The catalog's /AcroForm dictionary, resolved.
std::optional<cos::Dictionary> acro_form_dict(const cos::Document& document);

}  // namespace ts::engine
