#pragma once
// Adding to an existing field: copies of its widget on other pages, and a
// picture as the icon of a push button's widgets.
#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <string_view>
#include <vector>

#include "cos/document.hpp"
#include "forms/form_error.hpp"

namespace ts::forms {

// Copies of the field's first widget on those of the pages that hold none
// of its widgets yet; the number of copies. A field whose widget is its own
// dictionary is split first. Every page index is checked before anything
// is written.
std::expected<std::size_t, FormError> duplicate_field_to_pages(
    cos::Document& document, std::string_view name, const std::vector<std::uint64_t>& pages);

// The image (width x height pixels) becomes the icon of every widget of the
// push button; a widget without /TP shows the icon alone.
std::expected<void, FormError> set_button_image(cos::Document& document, std::string_view name,
                                                cos::Reference image, std::uint32_t width,
                                                std::uint32_t height);

// A copy of the page's /Annots value.
std::optional<cos::Object> page_annots_entry(const cos::Dictionary& page);

}  // namespace ts::forms
