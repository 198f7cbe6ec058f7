/*
 * Builds the user's sentence from the error's kind; the budget is cut to whole MiB, so 512 << 20
 * bytes shows as 512.
 */
#include "content/content_error.hpp"

#include <fmt/format.h>

namespace ts::content {

std::string ContentError::message() const {
    switch (kind_) {
        case Kind::TooLarge:
            return fmt::format(
                "the page content is too large: reading it would take more than {} MiB",
                budget_ >> 20);
        case Kind::StreamOperand:
            return "the page content cannot be written: an operand is a stream";
    }
    return {};
}

}  // namespace ts::content
