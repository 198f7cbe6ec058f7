/*
 * Turns each kind of annotation error into the sentence for the user, with fmt_annot_error as a
 * free-function form of AnnotError::message().
 */
#include "annot/annot_error.hpp"

#include <fmt/format.h>

#include "base/overloaded.hpp"

namespace ts::annot {

std::string AnnotError::message() const {
    // No catch-all lambda stands here, so a new alternative in the variant fails to compile until
    // it gets its own message. Refused and Undrawable carry finished text, which passes through
    // unchanged.
    return std::visit(
        base::Overloaded{
            [](const NoPageTree&) { return std::string("the document has no page tree"); },
            [](const NoSuchPage& e) { return fmt::format("page {} does not exist", e.page + 1); },
            [](const NoSuchComment& e) {
                return fmt::format("there is no comment {} on page {}", e.index, e.page);
            },
            [](const Refused& e) { return e.text; },
            [](const CannotRestyle& e) {
                return fmt::format(
                    "{} comments can't be restyled yet (their appearance can't be regenerated)",
                    e.kind);
            },
            [](const Undrawable& e) { return e.text; },
            [](const Pdf& e) { return e.error.message(); },
        },
        value);
}

std::string fmt_annot_error(const AnnotError& error) { return error.message(); }

}  // namespace ts::annot
