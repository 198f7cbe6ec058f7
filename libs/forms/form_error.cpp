/*
 * Turns whichever failure a FormError holds into the one text shown to the user.
 */
#include "forms/form_error.hpp"

#include <fmt/format.h>

#include "base/overloaded.hpp"

namespace ts::forms {

// There is no catch-all case, so a new alternative in the variant does not compile until it gets a
// text here.
std::string FormError::message() const {
    return std::visit(
        base::Overloaded{
            [](const NoFormFields&) { return std::string("the document has no form fields"); },
            [](const NoSuchField& e) { return fmt::format("there is no field named {}", e.name); },
            [](const ReadOnly& e) { return fmt::format("{} is read-only", e.name); },
            [](const Invalid& e) { return e.message; },
            [](const Pdf& e) { return e.error.message(); },
        },
        value);
}

}  // namespace ts::forms
