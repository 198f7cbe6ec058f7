/*
 * Builds the text shown for an edit error by visiting its variant with one lambda per alternative,
 * so a new alternative needs a lambda here too. Only page errors are worded here; the other two
 * pass on the text they already have.
 */
#include "edit/edit_error.hpp"

#include <fmt/format.h>

#include <limits>

#include "base/overloaded.hpp"

namespace ts::edit {

std::string EditError::message() const {
    return std::visit(base::Overloaded{
                          [](const PageNotFound& page) {
                              // The largest index stays the largest value instead of wrapping to 0.
                              const std::size_t shown =
                                  page.index == std::numeric_limits<std::size_t>::max()
                                      ? page.index
                                      : page.index + 1;
                              // Users count from 1, so index 0 reads as page 1 and index 41 as
                              // page 42.
                              return fmt::format("page {} does not exist", shown);
                          },
                          [](const Message& text) { return text.text; },
                          [](const cos::PdfError& error) { return error.message(); },
                      },
                      value_);
}

}  // namespace ts::edit
