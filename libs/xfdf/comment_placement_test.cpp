/*
 * Checks where comments end up by building small two-page PDFs, storing or appending comments, and
 * comparing object numbers and annotation lists. `page_with` fixes the numbering that the expected
 * references rely on, `comment` makes the incoming dictionary, and `listed` and `stored` read the
 * result back. The last tests cover number parsing and rectangle order without a document.
 */
#include "xfdf/comment_placement.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "cos/page_tree.hpp"
#include "forms/testing/form_pdf.hpp"

namespace ts::xfdf {
namespace {

constexpr cos::Reference kPage{3, 0};

// One page (object 3) listing `annots`, with objects 10.. as given.
cos::Document page_with(std::string_view annots, const std::vector<std::string>& objects) {
    forms::testing::FormPdf pdf;
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    pdf.object(2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>");
    pdf.object(3, std::string("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Annots ") +
                      std::string(annots) + " >>");
    pdf.object(4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Annots [20 0 R] >>");
    // Index i becomes object 10 + i, so at most ten entries fit before object 20, the comment on
    // the second page.
    for (std::size_t i = 0; i < objects.size(); ++i) {
        pdf.object(static_cast<std::uint32_t>(10 + i), objects[i]);
    }
    // Serves as a control on page 4: storing on page 3 must leave it listed, and its name dup
    // shows that lookup follows page order.
    pdf.object(20, "<< /Type /Annot /Subtype /Square /Rect [0 0 5 5] /NM (dup) >>");
    return pdf.open();
}

cos::Dictionary comment(std::string_view subtype, std::optional<std::string_view> name,
                        std::optional<std::int64_t> flags = std::nullopt) {
    cos::Dictionary dict;
    cos::dict_set(dict, "Type", cos::Object::name("Annot"));
    cos::dict_set(dict, "Subtype", cos::Object::name(subtype));
    cos::dict_set(dict, "P", cos::Object(kPage));
    cos::dict_set(dict, "Rect", rect_array(10, 10, 40, 40));
    if (name) cos::dict_set(dict, "NM", cos::Object(cos::text_string_object(*name)));
    if (flags) cos::dict_set(dict, "F", cos::Object::integer(*flags));
    return dict;
}

// Needs /Annots to be a direct array of references only, since the pointers are dereferenced
// unchecked; pages rewritten by `finish` have the direct array.
std::vector<cos::Reference> listed(const cos::Document& document, std::uint32_t page = 3) {
    std::vector<cos::Reference> refs;
    const cos::Object* annots =
        cos::dict_get(*cos::get_object(document, page)->as_dict(), "Annots");
    for (const cos::Object& element : *annots->as_array()) refs.push_back(*element.as_ref());
    return refs;
}

cos::Dictionary stored(const cos::Document& document, cos::Reference ref) {
    return *cos::get_object(document, ref.number)->as_dict();
}

// In place refers to the object number, not the list position: the new comment takes over object
// 10 but is listed last. Pop-up 11 leaves the list because its /Parent is 10.
TEST(StoreImportedComment, ReplacesAnUnlockedSameNameCommentInPlaceWithoutItsPopup) {
    cos::Document document =
        page_with("[10 0 R 11 0 R 12 0 R]",
                  {"<< /Type /Annot /Subtype /Square /Rect [0 0 9 9] /NM (n1) /Popup 11 0 R >>",
                   "<< /Type /Annot /Subtype /Popup /Rect [0 0 9 9] /Parent 10 0 R >>",
                   "<< /Type /Annot /Subtype /Text /Rect [0 0 9 9] /NM (other) >>"});
    const auto ref = store_imported_comment(document, kPage, comment("Circle", "n1"));
    ASSERT_TRUE(ref);
    EXPECT_EQ(*ref, (cos::Reference{10, 0}));
    EXPECT_EQ(listed(document), (std::vector<cos::Reference>{{12, 0}, {10, 0}}));
    EXPECT_TRUE(cos::dict_get(stored(document, *ref), "Subtype")->is_name("Circle"));
    EXPECT_NE(cos::dict_get(stored(document, *ref), "AP"), nullptr);
    EXPECT_EQ(listed(document, 4), (std::vector<cos::Reference>{{20, 0}}));  // other page untouched
}

TEST(StoreImportedComment, LockedOrRedactSameNameStaysAndTheNewOneLosesItsName) {
    // 132.0 is 128 + 4, so the lock has to be recognised in a real with another bit set. The
    // Redact has no /F and stays by subtype alone.
    for (const std::string old : {"<< /Subtype /Square /Rect [0 0 9 9] /NM (n1) /F 128 >>",
                                  "<< /Subtype /Square /Rect [0 0 9 9] /NM (n1) /F 132.0 >>",
                                  "<< /Subtype /Redact /Rect [0 0 9 9] /NM (n1) >>"}) {
        SCOPED_TRACE(old);
        cos::Document document = page_with("[10 0 R]", {old});
        const auto ref = store_imported_comment(document, kPage, comment("Square", "n1"));
        ASSERT_TRUE(ref);
        EXPECT_NE(ref->number, 10u);
        EXPECT_EQ(listed(document), (std::vector<cos::Reference>{{10, 0}, *ref}));
        EXPECT_EQ(cos::dict_get(stored(document, *ref), "NM"), nullptr);
    }
}

// /Annots is object 11, an array listing 12, 10 and 13. Both 12 and 10 carry the string n, and 12
// comes first in the list, so it lends its number although 10 is lower.
TEST(StoreImportedComment, TwoSameNameCommentsGiveWayToOneInTheFirstsObject) {
    cos::Document document = page_with(
        "11 0 R", {"<< /Subtype /Text /Rect [0 0 9 9] /NM (n) >>", "[12 0 R 10 0 R 13 0 R]",
                   "<< /Subtype /Text /Rect [0 0 9 9] /NM (n) >>",
                   "<< /Subtype /Text /Rect [0 0 9 9] /NM /n >>"});
    const auto ref = store_imported_comment(document, kPage, comment("Text", "n"));
    ASSERT_TRUE(ref);
    EXPECT_EQ(*ref, (cos::Reference{12, 0}));
    // A name-valued /NM is no same-name comment; the array object stays as it was.
    EXPECT_EQ(listed(document), (std::vector<cos::Reference>{{13, 0}, {12, 0}}));
    EXPECT_EQ(cos::get_object(document, 11)->as_array()->size(), 3u);
}

TEST(StoreImportedComment, RedactionMarksAreMadeVisible) {
    // Each case gives subtype, /F before and /F after. For a Redact 2 becomes 0, 36 loses its 32,
    // and 4 has nothing to lose; the Square keeps its 2.
    const std::vector<std::tuple<std::string_view, std::int64_t, std::int64_t>> cases = {
        {"Redact", 2, 0}, {"Redact", 36, 4}, {"Redact", 4, 4}, {"Square", 2, 2}};
    for (const auto& [subtype, before, after] : cases) {
        SCOPED_TRACE(before);
        cos::Document document = page_with("[]", {});
        const auto ref =
            store_imported_comment(document, kPage, comment(subtype, std::nullopt, before));
        ASSERT_TRUE(ref);
        EXPECT_EQ(cos::dict_get_int(stored(document, *ref), "F"), after);
    }
}

TEST(StoreImportedComment, PageThatIsNoDictionaryFailsAfterStoringTheComment) {
    // Object 10 is a string, so there is no dictionary to hold /Annots, and the error comes from
    // `store`, before `finish` is reached.
    cos::Document document = page_with("[]", {"(not a page)"});
    const auto ref = store_imported_comment(document, {10, 0}, comment("Text", std::nullopt));
    ASSERT_FALSE(ref);
    EXPECT_EQ(ref.error(), cos::PdfError::not_dictionary({10, 0}));
}

// The first call adds an object; every later one finds it through `by_name` and reuses its number.
// The working list grows to 50 entries, 49 of them flagged removed, and `finish` writes the one
// left.
TEST(CommentPlacement, ManyCommentsWithOneNameOnAPageEndAsOne) {
    cos::Document document = page_with("[]", {});
    CommentPlacement placement(document);
    std::optional<cos::Reference> first;
    for (int i = 0; i < 50; ++i) {
        const auto ref = placement.store(kPage, comment("Text", "same"));
        ASSERT_TRUE(ref);
        if (!first) first = *ref;
        EXPECT_EQ(*ref, *first);
    }
    ASSERT_TRUE(placement.finish());
    EXPECT_EQ(listed(document), (std::vector<cos::Reference>{*first}));
}

// The working lists of one import give what storing one comment at a time
// gives: the same objects, listed in the same order.
TEST(CommentPlacement, SameResultAsStoringOneAtATime) {
    const std::vector<std::string> existing = {
        "<< /Subtype /Square /Rect [0 0 9 9] /NM (a) /Popup 11 0 R >>",
        "<< /Subtype /Popup /Rect [0 0 9 9] /Parent 10 0 R >>",
        "<< /Subtype /Square /Rect [0 0 9 9] /NM (b) /F 128 >>",
        "<< /Subtype /Redact /Rect [0 0 9 9] /NM (c) >>"};
    // The first a goes into object 10 and drops pop-up 11; b and c meet the kept 12 and 13, so
    // each gets a new object without a name; the second a reuses 10 and moves it back; Ink takes
    // over the object of Line. The list ends as 12, 13, Circle, Text, 10, Redact, Ink.
    const std::vector<std::pair<std::string_view, std::optional<std::string_view>>> incoming = {
        {"Text", "a"}, {"Circle", "b"}, {"Text", std::nullopt}, {"Square", "a"}, {"Redact", "c"},
        {"Line", "d"}, {"Ink", "d"}};
    cos::Document one_by_one = page_with("[10 0 R 11 0 R 12 0 R 13 0 R]", existing);
    // Copied before anything is stored, so both documents start from the same objects and the new
    // numbers can be compared directly.
    cos::Document batched = one_by_one;
    CommentPlacement placement(batched);
    for (const auto& [subtype, name] : incoming) {
        const auto single = store_imported_comment(one_by_one, kPage, comment(subtype, name));
        const auto together = placement.store(kPage, comment(subtype, name));
        ASSERT_TRUE(single && together);
        EXPECT_EQ(*single, *together);
    }
    ASSERT_TRUE(placement.finish());
    EXPECT_EQ(listed(batched), listed(one_by_one));
    EXPECT_EQ(listed(batched).size(), 7u);  // b, c kept; a, d once each; four new ones
}

// The direct dictionary has no reference to return, so its name is not found. /a#20b reads as "a
// b", and dup gives 11 from page 3 rather than 20 from page 4.
TEST(FindCommentByName, NamesAndTextStringsOfListedCommentsOnly) {
    cos::Document document =
        page_with("[<< /Subtype /Text /NM (direct) >> 10 0 R 11 0 R]",
                  {"<< /Subtype /Text /NM /a#20b >>", "<< /Subtype /Text /NM (dup) >>"});
    EXPECT_EQ(find_comment_by_name(document, "a b"), (cos::Reference{10, 0}));
    EXPECT_EQ(find_comment_by_name(document, "dup"), (cos::Reference{11, 0}));  // page order
    EXPECT_EQ(find_comment_by_name(document, "direct"), std::nullopt);
    EXPECT_EQ(find_comment_by_name(document, "DUP"), std::nullopt);
}

// An /Annots held by reference is left alone and the call still succeeds; a target that is no
// dictionary, here the array in object 10, is an error.
TEST(AppendToPageAnnots, OnlyADirectArrayGrows) {
    cos::Document direct = page_with("[]", {});
    ASSERT_TRUE(append_to_page_annots(direct, kPage, 7));
    EXPECT_EQ(listed(direct), (std::vector<cos::Reference>{{7, 0}}));
    cos::Document indirect = page_with("10 0 R", {"[]"});
    ASSERT_TRUE(append_to_page_annots(indirect, kPage, 7));
    EXPECT_TRUE(cos::get_object(indirect, 10)->as_array()->empty());
    EXPECT_EQ(append_to_page_annots(indirect, {10, 0}, 7).error(),
              cos::PdfError::not_dictionary({10, 0}));
}

// Object 30 need not exist, as only a reference to it is written. Object 11 is an array and is
// refused.
TEST(SetCommentPopup, PointsTheCommentAtTheNewObject) {
    cos::Document document = page_with("[10 0 R]", {"<< /Subtype /Text >>", "[1]"});
    ASSERT_TRUE(set_comment_popup(document, {10, 0}, 30));
    EXPECT_EQ(cos::dict_get_ref(stored(document, {10, 0}), "Popup"), (cos::Reference{30, 0}));
    EXPECT_EQ(set_comment_popup(document, {11, 0}, 30).error(),
              cos::PdfError::not_dictionary({11, 0}));
}

TEST(ParseNumberList, Cases) {
    // In the fifth case +-1, 0x10, the lone point and e5 are dropped, and 1,000 splits into the 1
    // and 0 that remain.
    const std::vector<std::pair<std::string_view, std::vector<double>>> cases = {
        {"1, 2,,3  4", {1, 2, 3, 4}},
        {"1 x 2;3", {1, 2, 3}},
        {"1\t2", {}},
        {"+1.5 -.5 2. 1e2 1E-1", {1.5, -0.5, 2, 100, 0.1}},
        {"+-1 0x10 1,000 . e5", {1, 0}},
        {"", {}},
    };
    for (const auto& [text, numbers] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(parse_number_list(text), numbers);
    }
    // Checked apart because NaN never equals itself, so comparing whole vectors would fail.
    const auto words = parse_number_list("inf;-Infinity;NaN");
    ASSERT_EQ(words.size(), 3u);
    EXPECT_TRUE(std::isinf(words[0]) && std::isinf(words[1]) && std::isnan(words[2]));
}

TEST(RectArray, KeepsTheGivenOrder) {
    // 9 is greater than 2, so sorting the corners would give 2 1 9 3 and fail here.
    EXPECT_TRUE(
        cos::objects_equal(rect_array(9, 1, 2, 3),
                           cos::Object(cos::Array{cos::Object::real(9), cos::Object::real(1),
                                                  cos::Object::real(2), cos::Object::real(3)})));
}

}  // namespace
}  // namespace ts::xfdf
