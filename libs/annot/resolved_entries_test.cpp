/*
 * Checks that borders stored as indirect objects are read, drawn and restyled like direct ones,
 * and that links between objects survive resolving. Each test builds a small document whose
 * comment is object 4, with the objects it points at numbered from 5, then looks at the style
 * values, the drawn content or the resolved dictionary.
 */
#include "annot/resolved_entries.hpp"

#include <gtest/gtest.h>

#include "annot/comment_properties.hpp"
#include "annot/comment_style.hpp"
#include "annot/redraw.hpp"
#include "annot/testing/annot_fixtures.hpp"
#include "annot/testing/appearance_checks.hpp"

namespace ts::annot {
namespace {

using testing::document_text;
using testing::open_document;
using testing::stream_content;

// The comment (4) on page 3, then the objects 5.. it may point at.
cos::Document with_comment(const std::string& comment, const std::vector<std::string>& more) {
    std::vector<std::string> objects{comment};
    objects.insert(objects.end(), more.begin(), more.end());
    return open_document(document_text({"[4 0 R]"}, objects));
}

// Builds the appearance anew from object 4 as it is stored, so it shows the effect of an earlier
// change to the document. It throws because GoogleTest's ASSERT macros need a function that
// returns void.
std::string drawn_content(const cos::Document& document) {
    const cos::SharedObject comment = cos::get_object(document, 4);
    const auto stream = build_comment_appearance(document, *dictionary_of(*comment));
    if (!stream) throw std::runtime_error("not drawn");
    return stream_content(*stream);
}

TEST(ResolvedEntries, AnIndirectBorderCountsAsADirectOne) {
    // The reference stands for the whole /BS, for /W alone, or for both, where the outer one has
    // to be resolved before the inner one can be seen. The Line and FreeText rows take the border
    // through other subtypes.
    const struct {
        const char* comment;
        std::vector<std::string> more;
    } cases[] = {
        {"<< /Subtype /Square /Rect [10 10 100 60] /C [1 0 0] /BS 5 0 R >>", {"<< /W 10 >>"}},
        {"<< /Subtype /Square /Rect [10 10 100 60] /C [1 0 0] /BS << /W 5 0 R >> >>", {"10"}},
        {"<< /Subtype /Square /Rect [10 10 100 60] /C [1 0 0] /BS 5 0 R >>",
         {"<< /W 6 0 R >>", "10"}},
        {"<< /Subtype /Line /Rect [10 10 100 60] /C [1 0 0] /L [20 20 90 50] /BS 5 0 R >>",
         {"<< /W 10 >>"}},
        {"<< /Subtype /FreeText /Rect [10 10 100 60] /Contents (a) /DA (/Helv 12 Tf 0 g) "
         "/BS 5 0 R >>",
         {"<< /W 10 >>"}},
    };
    for (const auto& c : cases) {
        const cos::Document document = with_comment(c.comment, c.more);
        const auto style = read_comment_style(document, 0, 0);
        ASSERT_TRUE(style) << c.comment;
        // PDF's default border width is 1, so a reference left unread would not give 10.
        EXPECT_EQ(style->width, 10) << c.comment;
        const std::string content = drawn_content(document);
        EXPECT_NE(content.find("10 w"), std::string::npos) << c.comment << content;
    }
}

TEST(ResolvedEntries, ARestyleKeepsTheIndirectBordersDashes) {
    cos::Document document =
        with_comment("<< /Subtype /Square /Rect [10 10 100 60] /C [1 0 0] /BS 5 0 R >>",
                     {"<< /W 4 /S /D /D [2 1] >>"});
    // Only the colour is set here, so the width 4 and the dashes [2 1] checked below can come only
    // from object 5.
    ASSERT_TRUE(set_comment_properties(document, 0, 0, {.colour = Rgb{0, 1, 0}}, {"n", "D:1"}));
    const std::string content = drawn_content(document);
    EXPECT_NE(content.find("4 w"), std::string::npos) << content;
    EXPECT_NE(content.find("[2 1] 0 d"), std::string::npos) << content;
}

TEST(ResolvedEntries, LinksToOtherObjectsStayReferences) {
    const cos::Document document =
        with_comment("<< /Subtype /Text /P 3 0 R /Popup 5 0 R /IRT 5 0 R /Contents 6 0 R >>",
                     {"<< /Subtype /Popup >>", "(hello)"});
    const cos::SharedObject comment = cos::get_object(document, 4);
    const cos::Dictionary resolved = resolved_entries(document, *dictionary_of(*comment));
    // These keys name other objects by nature, while /Contents below is a plain value and has to
    // turn into its string.
    for (const char* key : {"P", "Popup", "IRT"}) {
        EXPECT_TRUE(cos::dict_get_ref(resolved, key)) << key;
    }
    const cos::Object* contents = cos::dict_get(resolved, "Contents");
    ASSERT_TRUE(contents && contents->as_string());
    EXPECT_EQ(contents->as_string()->bytes, "hello");
}

}  // namespace
}  // namespace ts::annot
