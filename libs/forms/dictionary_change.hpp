#pragma once
// Changing one stored dictionary (or a stream's dictionary) in place: the
// object is copied, changed and stored under its number and generation.
#include <expected>
#include <functional>

#include "cos/document.hpp"
#include "forms/form_error.hpp"

namespace ts::forms {

// Fails with the not-a-dictionary error when the object is neither a
// dictionary nor a stream.
std::expected<void, FormError> change_dictionary(
    cos::Document& document, cos::Reference object,
    const std::function<void(cos::Dictionary&)>& change);

}  // namespace ts::forms
