/*
 * Turns the two error types into the phrases shown to the user, and bookmark errors into organize
 * errors. A wrapped error keeps its own message at each step.
 */
#include "organize/organize_error.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <limits>

namespace ts::organize {

std::string OrganizeError::message() const {
    switch (kind) {
        case Kind::NoPageTree:
            return "the document has no page tree";
        case Kind::PageNotFound: {
            // Pages are stored from zero and shown from one, so 7 reads "page 8". The largest
            // value is shown as it is, since adding one would wrap to 0.
            const std::uint64_t shown =
                page == std::numeric_limits<std::uint64_t>::max() ? page : page + 1;
            return fmt::format("page {} does not exist", shown);
        }
        case Kind::LastPage:
            return "a document must keep at least one page";
        case Kind::InvalidBox:
        case Kind::Invalid:
            return text;
        case Kind::Pdf:
            return pdf.message();
    }
    return text;
}

std::string OutlineError::message() const {
    switch (kind) {
        case Kind::NoBookmarkAt:
            // Unlike page numbers, path indexes are shown zero-based, as stored: {1, 0} gives [1,
            // 0].
            return fmt::format("there is no bookmark at [{}]", fmt::join(path, ", "));
        case Kind::MoveIntoItself:
            return "a bookmark cannot be moved inside itself";
        case Kind::EmptyTitle:
            return "the title must not be empty";
        case Kind::NoTaggedHeadings:
            return "this document has no tagged headings to make bookmarks from";
        case Kind::Organize:
            return organize ? organize->message() : std::string();
        case Kind::Pdf:
            return pdf.message();
    }
    return {};
}

OrganizeError to_organize_error(const OutlineError& error) {
    // Without a wrapped error the pointer is null, and the last line produces an Invalid error
    // instead.
    if (error.kind == OutlineError::Kind::Organize && error.organize) return *error.organize;
    if (error.kind == OutlineError::Kind::Pdf) return OrganizeError::from_pdf(error.pdf);
    return OrganizeError::invalid(error.message());
}

}  // namespace ts::organize
