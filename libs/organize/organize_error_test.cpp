/*
 * Checks the phrase of each error through tables of cases, and for bookmark errors also the
 * organize error they convert to. The phrases are compared in full, so a change of wording in
 * message() needs the same change here.
 */
#include "organize/organize_error.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace ts::organize {
namespace {

TEST(OrganizeErrorText, EachVariantShowsItsPhrase) {
    struct Case {
        OrganizeError error;
        std::string text;
    };
    // The two page_not_found cases cover both branches of the number shown: 7 is raised to 8,
    // while the largest 64-bit value stays as it is because one more would wrap to 0.
    const Case cases[] = {
        {OrganizeError::no_page_tree(), "the document has no page tree"},
        {OrganizeError::page_not_found(7), "page 8 does not exist"},
        {OrganizeError::page_not_found(std::numeric_limits<std::uint64_t>::max()),
         "page 18446744073709551615 does not exist"},
        {OrganizeError::last_page(), "a document must keep at least one page"},
        {OrganizeError::invalid_box("the media box can't be removed"),
         "the media box can't be removed"},
        {OrganizeError::invalid("reversing needs at least two pages"),
         "reversing needs at least two pages"},
        {OrganizeError::not_dictionary({12, 0}), "object 12 0 R is not a dictionary"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.error.message(), c.text);
}

TEST(OutlineErrorText, EachVariantShowsItsPhraseAndConvertsToAnOrganizeError) {
    struct Case {
        OutlineError error;
        std::string text;
        OrganizeError converted;
    };
    // The first four convert to Invalid and keep only their text. The last two must come back as
    // the error they wrap, with its kind and data: page 2 stays PageNotFound with index 2, though
    // its phrase says 3.
    const Case cases[] = {
        {OutlineError::no_bookmark_at({1, 0}), "there is no bookmark at [1, 0]",
         OrganizeError::invalid("there is no bookmark at [1, 0]")},
        {OutlineError::of(OutlineError::Kind::MoveIntoItself),
         "a bookmark cannot be moved inside itself",
         OrganizeError::invalid("a bookmark cannot be moved inside itself")},
        {OutlineError::of(OutlineError::Kind::EmptyTitle), "the title must not be empty",
         OrganizeError::invalid("the title must not be empty")},
        {OutlineError::of(OutlineError::Kind::NoTaggedHeadings),
         "this document has no tagged headings to make bookmarks from",
         OrganizeError::invalid("this document has no tagged headings to make bookmarks from")},
        {OutlineError::from_organize(OrganizeError::page_not_found(2)), "page 3 does not exist",
         OrganizeError::page_not_found(2)},
        {OutlineError::from_pdf(cos::PdfError::not_dictionary({4, 1})),
         "object 4 1 R is not a dictionary", OrganizeError::not_dictionary({4, 1})},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.error.message(), c.text);
        // OrganizeError compares all its fields, so a conversion with the right phrase but the
        // wrong kind fails here.
        EXPECT_EQ(to_organize_error(c.error), c.converted);
    }
}

}  // namespace
}  // namespace ts::organize
