/*
 * Exercises the link functions on small documents built from text, with the annotations of each
 * page given as raw PDF source. The reading tests compare what read_links returns with tables of
 * entries, while the writing tests look at the stored entries of the annotation objects. Where a
 * test saves the document, the bytes are also put to qpdf and MuPDF, so a mistake shared by this
 * library's writer and reader would still show. Refusals are checked by their text or their error
 * kind.
 */
#include "annot/links.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "annot/testing/annot_fixtures.hpp"
#include "annot/testing/mupdf_links.hpp"
#include "cos/incremental_save.hpp"
#include "cos/testing/save_oracle.hpp"

namespace ts::annot {
namespace {

using testing::document_text;
using testing::open_document;

// The rectangle is fixed, so a test varies only the entries it is about. The edit test relies on
// [10 20 110 40] still being there after a change of look.
std::string link(const std::string& entries) {
    return "<< /Type /Annot /Subtype /Link /Rect [10 20 110 40] " + entries + " >>";
}

// Three pages (objects 3, 4, 5); the annotations of the first page are
// objects 6 onwards.
cos::Document with_links(const std::vector<std::string>& links) {
    // For two links this builds "[6 0 R 7 0 R ]", so links[i] becomes object 6 + i.
    std::string annots = "[";
    for (std::size_t i = 0; i < links.size(); ++i) annots += fmt::format("{} 0 R ", 6 + i);
    return open_document(document_text({annots + "]", "", ""}, links));
}

// The check is an EXPECT because a GoogleTest ASSERT returns without a value and can't be used in
// a function that returns one. The test therefore goes on after a failure, and the fallback keeps
// front() off an empty list.
LinkInfo only_link(const std::vector<std::string>& links) {
    const std::vector<LinkInfo> read = read_links(with_links(links));
    EXPECT_EQ(read.size(), 1u);
    return read.empty() ? LinkInfo{} : read.front();
}

// Any other kind of error comes back as a marker text, so a comparison fails with a readable
// message and no null pointer is followed.
std::string refused_text(const AnnotError& error) {
    const auto* refused = std::get_if<AnnotError::Refused>(&error.value);
    return refused ? refused->text : "(not refused)";
}

// Page position n is object 3 + n, so [4 0 R /Fit] means index 1 and [5 0 R /Fit] index 2, while a
// plain 2 is the index itself. A reference to something that is no page, like the catalog, is
// reported in the same way as a name.
TEST(ReadLinks, DescribesWhatEachLinkDoes) {
    using A = LinkAction;
    const std::pair<std::string, LinkAction> cases[] = {
        {"/Dest [4 0 R /Fit]", {A::GoToPage{1}}},
        {"/Dest [2 /Fit]", {A::GoToPage{2}}},
        {"/Dest /Chapter", {A::Other{"named destination"}}},
        {"/Dest [1 0 R /XYZ 0 0 0]", {A::Other{"named destination"}}},  // the catalog
        {"", {A::Other{"no action"}}},
        {"/A 7", {A::Other{"no action"}}},
        {"/A << /S /GoTo /D [5 0 R /Fit] >>", {A::GoToPage{2}}},
        {"/A << /S /GoTo /D (name) >>", {A::Other{"named destination"}}},
        {"/A << /S /URI /URI (http://a.b/c) >>", {A::OpenWebAddress{"http://a.b/c"}}},
        {"/A << /S /URI /URI (\xff) >>", {A::OpenWebAddress{"\xEF\xBF\xBD"}}},
        {"/A << /S /URI >>", {A::OpenWebAddress{""}}},
        {"/A << /S /Launch /F (x.exe) >>", {A::Other{"Launch"}}},
    };
    for (const auto& [entries, action] : cases) {
        EXPECT_EQ(only_link({link(entries)}).action, action) << entries;
    }
}

// Each row changes a few entries and leaves the rest at their defaults. The row with both borders
// expects 3, not 9, because /BS wins over /Border. The row with /W 0 expects width 1 together with
// visible false. Four colour numbers and the unknown highlight /X fall back to blue and Invert.
TEST(ReadLinks, ReadsTheLookWithItsDefaults) {
    struct Case {
        std::string entries;
        double width;
        bool visible, dashed, underline;
        std::array<double, 3> colour;
        LinkHighlight highlight;
    };
    const Case cases[] = {
        {"", 1, true, false, false, {0, 0, 1}, LinkHighlight::Invert},
        {"/BS << /W 0 >>", 1, false, false, false, {0, 0, 1}, LinkHighlight::Invert},
        {"/Border [0 0 2]", 2, true, false, false, {0, 0, 1}, LinkHighlight::Invert},
        {"/BS << /W 3 /S /D >> /Border [0 0 9]",
         3,
         true,
         true,
         false,
         {0, 0, 1},
         LinkHighlight::Invert},
        {"/BS << /S /U >> /C [1 0 0] /H /O",
         1,
         true,
         false,
         true,
         {1, 0, 0},
         LinkHighlight::Outline},
        {"/C [1 0 0 1] /H /X", 1, true, false, false, {0, 0, 1}, LinkHighlight::Invert},
        {"/H /N /BS << /S /Beveled >>", 1, true, false, false, {0, 0, 1}, LinkHighlight::None},
        {"/H /P", 1, true, false, false, {0, 0, 1}, LinkHighlight::Push},
    };
    for (const Case& c : cases) {
        const LinkAppearance a = only_link({link(c.entries)}).appearance;
        EXPECT_EQ(a.width, c.width) << c.entries;
        EXPECT_EQ(a.visible, c.visible) << c.entries;
        EXPECT_EQ(a.dashed, c.dashed) << c.entries;
        EXPECT_EQ(a.underline, c.underline) << c.entries;
        // The extra parentheses are needed: the preprocessor doesn't treat braces as grouping and
        // would split the macro's arguments at the commas.
        EXPECT_EQ((std::array{a.red, a.green, a.blue}), c.colour) << c.entries;
        EXPECT_EQ(a.highlight, c.highlight) << c.entries;
    }
}

// Of six annotations two qualify. Object 7 has five elements in its /Rect, but the name among them
// is dropped and four numbers remain. The inline dictionary is the other. The rest fail by three
// numbers, another subtype, not being a dictionary, and a subtype that merely begins with Link.
TEST(ReadLinks, ListsOnlyLinksWithFourNumbersInTheirRect) {
    const std::string inline_link = "<< /Subtype /Link /Rect [50 50 10 10] >>";
    const cos::Document document = open_document(document_text(
        {"[6 0 R 7 0 R 8 0 R 9 0 R " + inline_link + " 10 0 R]", "", ""},
        {"<< /Subtype /Link /Rect [0 0 10] >>", "<< /Subtype /Link /Rect [0 0 /x 10 10] >>",
         "<< /Subtype /Text /Rect [0 0 10 10] >>", "(not a dictionary)",
         "<< /Subtype /Linkx /Rect [0 0 10 10] >>"}));
    const std::vector<LinkInfo> links = read_links(document);
    ASSERT_EQ(links.size(), 2u);
    EXPECT_EQ(links[0].index, 1u);
    EXPECT_EQ(links[0].rect, (LinkArea{0, 0, 10, 10}));
    EXPECT_EQ(links[0].id, (cos::Reference{7, 0}));
    // The position is 4 although only one link came before it, since skipped annotations count
    // too.
    EXPECT_EQ(links[1].index, 4u);
    EXPECT_EQ(links[1].rect, (LinkArea{10, 10, 50, 50}));
    EXPECT_FALSE(links[1].id.has_value());
}

// The second refusal has finite corners, but its width of 2e308 is beyond the range of a double
// and becomes infinite, so it is refused for its size and not for its coordinates. The first is 1
// wide, under the minimum of 2.
TEST(CheckLinkArea, NormalisesAndRefusesUnusableAreas) {
    EXPECT_EQ(check_link_area(50, 50, 10, 10), (LinkArea{10, 10, 50, 50}));
    const double inf = std::numeric_limits<double>::infinity();
    const std::tuple<std::array<double, 4>, std::string> refusals[] = {
        {{10, 10, 11, 50}, "the link area is too small or too large"},
        {{-1e308, 0, 1e308, 10}, "the link area is too small or too large"},
        {{0, 0, inf, 10}, "the link area must have finite coordinates"},
        {{0, std::nan(""), 10, 10}, "the link area must have finite coordinates"},
    };
    for (const auto& [a, text] : refusals) {
        const auto checked = check_link_area(a[0], a[1], a[2], a[3]);
        // This has to stop the test: calling error() on a result that holds a value is undefined
        // behaviour.
        ASSERT_FALSE(checked.has_value());
        EXPECT_EQ(refused_text(checked.error()), text);
    }
}

// The reference points into the object kept by holder, so it is good only until holder is
// reassigned or destroyed. The number must name a dictionary, as the result of as_dict is followed
// unchecked.
const cos::Dictionary& annotation(const cos::Document& document, std::uint32_t number,
                                  cos::SharedObject& holder) {
    holder = cos::get_object(document, number);
    return *holder->as_dict();
}

// The entry is turned into text while the local holder still keeps the object alive, so the
// returned string depends on nothing else.
std::string written_entry(const cos::Document& document, std::uint32_t number,
                          std::string_view key) {
    cos::SharedObject holder;
    const cos::Object* value = cos::dict_get(annotation(document, number, holder), key);
    return value ? cos::testing::written(*value) : "(none)";
}

// Three links cover the limits of the look and the clean-up of the target. The first passes its
// corners in reverse and values out of range, the second a very thin border and an untidy address,
// the third a hidden border on another page.
TEST(CreateLink, WritesTheLookAndTargetAndOtherReadersFollowIt) {
    cos::Document document = open_document(document_text({"", "", ""}));
    LinkAppearance look;
    look.width = 20;
    look.dashed = true;
    look.underline = true;
    look.red = 2;
    look.highlight = LinkHighlight::Push;
    ASSERT_EQ(create_link(document, 0, {50, 60, 10, 20}, {LinkTarget::Page{2}}, look), 0u);
    LinkAppearance thin;
    thin.width = 0.1;
    thin.underline = true;
    // Outer blanks are trimmed, the inner one becomes %20 and the two UTF-8 bytes C3 A9 become
    // %C3%A9.
    ASSERT_EQ(create_link(document, 0, {100, 100, 200, 120},
                          {LinkTarget::WebAddress{"  http://ex.org/a b\xC3\xA9  "}}, thin),
              1u);
    LinkAppearance hidden;
    hidden.visible = false;
    ASSERT_EQ(
        create_link(document, 1, {0, 0, 30, 30}, {LinkTarget::WebAddress{"mailto:a@b.cd"}}, hidden),
        0u);

    const std::vector<LinkInfo> links = read_links(document);
    ASSERT_EQ(links.size(), 3u);
    // The object numbers are taken from the links read back, so the test doesn't depend on how new
    // objects are numbered.
    const std::uint32_t first = links[0].id->number;
    EXPECT_EQ(written_entry(document, first, "Rect"), "[10 20 50 60]");
    // The width of 20 is cut to 12, and below 0.1 is raised to 0.5. Dashed and underline were both
    // set, and dashed wins.
    EXPECT_EQ(written_entry(document, first, "BS"), "<</W 12/S /D/D [3]>>");
    // Red was given as 2 and is limited to 1. Green and blue are the defaults.
    EXPECT_EQ(written_entry(document, first, "C"), "[1 0 1]");
    EXPECT_EQ(written_entry(document, first, "H"), "/P");
    EXPECT_EQ(written_entry(document, first, "Dest"), "[5 0 R /Fit]");
    EXPECT_EQ(written_entry(document, first, "F"), "4");
    const std::uint32_t second = links[1].id->number;
    EXPECT_EQ(written_entry(document, second, "BS"), "<</W 0.5/S /U>>");
    EXPECT_EQ(written_entry(document, second, "A"), "<</S /URI/URI (http://ex.org/a%20b%C3%A9)>>");
    // A hidden border is stored as width 0, which is what read_appearance turns back into visible
    // false.
    EXPECT_EQ(written_entry(document, links[2].id->number, "BS"), "<</W 0/S /S>>");
    EXPECT_FALSE(links[2].appearance.visible);

    const auto saved = cos::save_update(document, {});
    ASSERT_TRUE(saved.has_value());
    EXPECT_QPDF_ACCEPTS(*saved);
    const auto loaded = testing::mupdf_links(*saved);
    ASSERT_TRUE(loaded.has_value());
    ASSERT_EQ(loaded->size(), 3u);
    EXPECT_EQ((*loaded)[0].page, 0);
    EXPECT_EQ((*loaded)[0].target_page, 2);
    EXPECT_EQ((*loaded)[0].rect, (std::array<float, 4>{10, 20, 50, 60}));
    EXPECT_EQ((*loaded)[1].uri, "http://ex.org/a%20b%C3%A9");
    EXPECT_EQ((*loaded)[1].rect, (std::array<float, 4>{100, 100, 200, 120}));
    EXPECT_EQ((*loaded)[2].page, 1);
    EXPECT_EQ((*loaded)[2].uri, "mailto:a@b.cd");
}

// The document has two pages, so index 2 is just past the end. It is tried both as the target and
// as the page that would receive the link.
TEST(CreateLink, RefusesBeforeWritingAnything) {
    cos::Document document = open_document(document_text({"", ""}));
    const LinkAppearance look;
    const auto refusal = [&](std::size_t page, LinkTarget target) {
        auto made = create_link(document, page, {0, 0, 10, 10}, target, look);
        EXPECT_FALSE(made.has_value());
        // error() may be called only on a failed result, so an unexpected success yields a default
        // error and the EXPECT above reports it.
        return made ? AnnotError{} : made.error();
    };
    EXPECT_EQ(refused_text(refusal(0, {LinkTarget::None{}})), "choose a page or a web address");
    EXPECT_EQ(refused_text(refusal(0, {LinkTarget::WebAddress{" \t "}})),
              "type the web address first");
    EXPECT_TRUE(
        std::holds_alternative<AnnotError::NoSuchPage>(refusal(0, {LinkTarget::Page{2}}).value));
    EXPECT_TRUE(
        std::holds_alternative<AnnotError::NoSuchPage>(refusal(2, {LinkTarget::Page{0}}).value));
    EXPECT_TRUE(read_links(document).empty());
    // This is stricter than finding no links: a page or /Annots array rewritten along the way
    // would show up here.
    EXPECT_TRUE(cos::changed_object_numbers(document).empty());
}

// The first link has both /Dest and /A as well as an old-style /Border, so each edit shows which
// entries it replaces and which it leaves. The three edits run on the same document and build on
// one another.
TEST(EditLink, ChangesOnlyWhatIsGivenAndRefusesWhatIsNoLink) {
    cos::Document document = open_document(
        document_text({"[6 0 R 7 0 R << /Subtype /Link /Rect [0 0 10 10] >>]", "", ""},
                      {link("/Border [0 0 3] /Dest [4 0 R /Fit] /A << /S /URI /URI (x) >>"),
                       "<< /Subtype /Text /Rect [0 0 10 10] >>"}));
    LinkAppearance look;
    look.red = 0.5;
    ASSERT_TRUE(edit_link(document, 0, 0, std::nullopt, std::nullopt, look).has_value());
    EXPECT_EQ(written_entry(document, 6, "Rect"), "[10 20 110 40]");
    // The new look is written as /BS, and the old /Border goes with the change.
    EXPECT_EQ(written_entry(document, 6, "Border"), "(none)");
    EXPECT_EQ(written_entry(document, 6, "Dest"), "[4 0 R /Fit]");
    EXPECT_EQ(written_entry(document, 6, "C"), "[0.5 0 1]");

    // An area of 5 by 5 is large enough. The target None leaves the existing destination as it was
    // and doesn't clear it.
    ASSERT_TRUE(edit_link(document, 0, 0, LinkArea{0, 0, 5, 5}, LinkTarget{LinkTarget::None{}},
                          std::nullopt)
                    .has_value());
    EXPECT_EQ(written_entry(document, 6, "Rect"), "[0 0 5 5]");
    EXPECT_EQ(written_entry(document, 6, "Dest"), "[4 0 R /Fit]");
    ASSERT_TRUE(edit_link(document, 0, 0, std::nullopt,
                          LinkTarget{LinkTarget::WebAddress{"http://n.ew"}}, std::nullopt)
                    .has_value());
    // The old /Dest has to go when a web address is set, because read_action looks at /Dest first
    // and would keep reporting the page.
    EXPECT_EQ(written_entry(document, 6, "Dest"), "(none)");
    const auto saved = cos::save_update(document, {});
    ASSERT_TRUE(saved.has_value());
    EXPECT_QPDF_ACCEPTS(*saved);
    const auto loaded = testing::mupdf_links(*saved);
    ASSERT_TRUE(loaded.has_value());
    ASSERT_EQ(loaded->size(), 1u);  // MuPDF leaves out the inline link, which does nothing
    EXPECT_EQ((*loaded)[0].uri, "http://n.ew");
    EXPECT_EQ((*loaded)[0].rect, (std::array<float, 4>{0, 0, 5, 5}));

    const auto refusal = [&](std::size_t page, std::size_t index) {
        auto edited = edit_link(document, page, index, std::nullopt, std::nullopt, look);
        EXPECT_FALSE(edited.has_value());
        return edited ? AnnotError{} : edited.error();
    };
    // On page 0, position 1 is a Text annotation, 2 the inline link and 3 is past the end. Page 3
    // is past the end of a three-page document.
    EXPECT_EQ(refused_text(refusal(0, 1)), "that annotation isn't a link");
    EXPECT_EQ(refused_text(refusal(0, 2)), "an inline link can't be edited");
    EXPECT_TRUE(std::holds_alternative<AnnotError::NoSuchComment>(refusal(0, 3).value));
    EXPECT_TRUE(std::holds_alternative<AnnotError::NoSuchPage>(refusal(3, 0).value));
    EXPECT_EQ(refused_text(delete_link(document, 0, 2).error()), "an inline link can't be edited");
}

// Object 7, a Text annotation, is listed on pages 0 and 2, so page 2 has annotations but no link.
TEST(DeleteAndRemoveLinks, TakeLinksOutOfAnnotsAndOtherReadersAgree) {
    cos::Document document = open_document(document_text(
        {"[6 0 R 7 0 R 8 0 R]", "[9 0 R]", "[7 0 R]"},
        {link("/A << /S /URI /URI (http://one.org) >>"), "<< /Subtype /Text /Rect [0 0 9 9] >>",
         link("/A << /S /URI /URI (http://two.org) >>"), link("/Dest [3 0 R /Fit]")}));
    ASSERT_TRUE(delete_link(document, 0, 0).has_value());
    std::vector<LinkInfo> links = read_links(document);
    ASSERT_EQ(links.size(), 2u);
    // With object 6 gone the array is [7 0 R 8 0 R], so the remaining link of page 0 sits at 1.
    EXPECT_EQ(links[0].index, 1u);  // later annotations move down
    // Page 2 has nothing to remove and page 7 doesn't exist. Both count as zero and neither is an
    // error.
    EXPECT_EQ(remove_page_links(document, std::vector<std::size_t>{2, 7}), 0u);
    EXPECT_EQ(remove_page_links(document, std::vector<std::size_t>{1}), 1u);
    links = read_links(document);
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0].page, 0u);

    const auto saved = cos::save_update(document, {});
    ASSERT_TRUE(saved.has_value());
    EXPECT_QPDF_ACCEPTS(*saved);
    const auto loaded = testing::mupdf_links(*saved);
    ASSERT_TRUE(loaded.has_value());
    ASSERT_EQ(loaded->size(), 1u);
    EXPECT_EQ((*loaded)[0].uri, "http://two.org");

    // No list means every page, which leaves object 8 as the one link still to remove.
    EXPECT_EQ(remove_page_links(document, std::nullopt), 1u);
    EXPECT_TRUE(read_links(document).empty());
}

// The first address covers two areas and the second one, which makes three links. They are read
// back by page, not in the order given: the mailto link on page 0 comes first, so positions 1 and
// 2 are the two areas on page 1.
TEST(LinksFromWebAddresses, MakesOneLinkPerArea) {
    cos::Document document = open_document(document_text({"", ""}));
    const std::vector<WebAddressLinks> addresses = {
        {{{10, 10, 100, 22}, {10, 30, 60, 42}}, 1, "http://www.ex.org"},
        {{{10, 50, 100, 62}}, 0, "mailto:a@b.cd"},
    };
    EXPECT_EQ(links_from_web_addresses(document, addresses, {}), 3u);
    const std::vector<LinkInfo> links = read_links(document);
    ASSERT_EQ(links.size(), 3u);
    EXPECT_EQ(links[1].page, 1u);
    EXPECT_EQ(links[2].action, (LinkAction{LinkAction::OpenWebAddress{"http://www.ex.org"}}));
    // An area of 1 by 1 is under the minimum side of 2, and the call as a whole reports failure.
    const std::vector<WebAddressLinks> bad = {{{{0, 0, 1, 1}}, 0, "http://a.bc"}};
    EXPECT_FALSE(links_from_web_addresses(document, bad, {}).has_value());
}

}  // namespace
}  // namespace ts::annot
