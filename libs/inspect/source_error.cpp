/*
 * Builds an error's text on each call from its kind and only the fields that kind carries, so the
 * fields left empty never show.
 */
#include "inspect/source_error.hpp"

#include <fmt/format.h>

namespace ts::inspect {

std::string SourceError::message() const {
    switch (kind_) {
        case Kind::ObjectNotFound:
            return fmt::format("object ({}, {}) not found", id_.number, id_.generation);
        case Kind::KindMismatch:
            return fmt::format("expected {}, found {}", first_, second_);
        case Kind::MissingKey:
            return fmt::format("missing key /{}", first_);
        case Kind::ReferenceLimit:
            return "too many indirect references";
        case Kind::ReferenceCycle:
            return fmt::format("reference cycle at ({}, {})", id_.number, id_.generation);
        case Kind::NestingLimit:
            return "object graph traversal reached the nesting-depth limit, may indicate a "
                   "reference cycle";
        case Kind::Reader:
            return first_;
    }
    // Each enumerator returns above; this line keeps any other value from running off the end of
    // the function, which is undefined behaviour.
    return first_;
}

}  // namespace ts::inspect
