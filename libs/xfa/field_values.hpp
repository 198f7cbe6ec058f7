#pragma once
// How a field's value text is read or stored, decided once for every part
// of the system: whether a check box is on, the save text of a choice list,
// and the plain text of rich text.
#include <string>
#include <string_view>
#include <vector>

#include "xfa/template_model.hpp"

namespace ts::xfa {

bool checkbox_value_is_on(std::string_view value, std::string_view on_value);

// Lines of a multiple selection joined with line feeds.
std::string choice_values_to_save(const XfaField& field, std::string_view value);
std::string choice_save_value(const XfaField& field, std::string_view text);

std::string plain_text_of_paragraphs(const std::vector<RichParagraph>& paragraphs);

}  // namespace ts::xfa
