/*
 * Runs flatten_pages on small PDFs and judges it by what it leaves behind: the count it returns,
 * the content stream marked "Flattened", the page's /Annots, the form's /Fields and the set of
 * changed objects. The helpers at the top read these back from the document after the call. Object
 * numbers in the cases follow flatten_file's layout, where the extra objects start at 5 with one
 * page, 6 with two and 7 with three. Files made with pdf_of number their objects from 1 in list
 * order.
 */
#include "edit/flatten.hpp"

#include <gtest/gtest.h>

#include "edit/layer_marker.hpp"
#include "edit/testing/flatten_files.hpp"

namespace ts::edit {
namespace {

using testing::appearance;
using testing::contents_of;
using testing::decoded;
using testing::flatten_file;
using testing::open_pdf;

// Page indexes count from zero, while error messages count from one.
const std::uint64_t kFirstPage[] = {0};

// Passes the index of every page, which matters for form fields: fields placed on no page are
// dropped only when all pages are listed.
EditResult<std::size_t> flatten_all(cos::Document& document, CommentScope comments,
                                    bool form_fields) {
    // A page listed twice in the page tree gets two indexes here.
    std::vector<std::uint64_t> pages(cos::collect_pages(document).size());
    for (std::size_t i = 0; i < pages.size(); ++i) pages[i] = i;
    return flatten_pages(document, pages, comments, form_fields);
}

// The data of the page's "Flattened" stream, empty without one.
std::string flattened_content(const cos::Document& document, std::size_t page = 0) {
    // Returns the first marked stream, so a second one on the same page would go unseen.
    for (const cos::Object& element : contents_of(document, page)) {
        if (read_stream_mark(document, element) == "Flattened") return decoded(document, element);
    }
    return "";
}

// The object numbers of the page's /Annots elements ("d" for a direct one).
std::vector<std::string> annots_of(const cos::Document& document, std::size_t page = 0) {
    const cos::PageEntry entry = cos::collect_pages(document).at(page);
    const cos::Object* annots = cos::dict_get(entry.dict, "Annots");
    // "none" means the key is gone; an array that is present but empty gives an empty list
    // instead.
    if (!annots) return {"none"};
    const cos::SharedObject array = cos::resolve_object(document, *annots);
    std::vector<std::string> out;
    for (const cos::Object& element : *array->as_array()) {
        out.push_back(element.as_ref() ? std::to_string(element.as_ref()->number) : "d");
    }
    return out;
}

// Expects /Root, /AcroForm and /Fields to exist and each field to be a reference; these pointers
// are not checked.
std::vector<std::uint32_t> form_fields_of(const cos::Document& document) {
    const cos::Dictionary catalog =
        *cos::resolve_dict(document, *cos::dict_get(document.trailer, "Root"));
    const cos::Dictionary form = *cos::resolve_dict(document, *cos::dict_get(catalog, "AcroForm"));
    const cos::SharedObject fields = cos::resolve_object(document, *cos::dict_get(form, "Fields"));
    std::vector<std::uint32_t> out;
    for (const cos::Object& field : *fields->as_array()) {
        out.push_back(field.as_ref()->number);
    }
    return out;
}

// The form's box, after its own matrix, must land exactly on /Rect. The expected cm holds the
// scale and shift that do this.
TEST(FlattenPages, PlacesTheTransformedBoxOnTheRectangle) {
    // The first /Rect has its corners swapped and means 50..100 by 100..200. A 25 by 50 box then
    // needs scale 50/25 = 2 and 100/50 = 2, and a shift of 50 100. In the second, the matrix sends
    // (x, y) to (-y, x), so the 10 by 20 box becomes -20..0 by 0..10; it already has the right
    // size and moves 20 to the right. In the third, 5..15 moves to 10..20, a shift of 5.
    struct Case {
        std::string rect, bbox_and_matrix, content;
    } cases[] = {
        {"100 200 50 100", "/BBox [0 0 25 50]", "q 2 0 0 2 50 100 cm /TSFl0 Do Q\n"},
        {"0 0 20 10", "/BBox [0 0 10 20] /Matrix [0 1 -1 0 0 0]",
         "q 1 0 0 1 20 0 cm /TSFl0 Do Q\n"},
        // A matrix that is not six numbers counts as the identity.
        {"10 10 20 20", "/BBox [5 5 15 15] /Matrix [2 0 0 2]", "q 1 0 0 1 5 5 cm /TSFl0 Do Q\n"},
    };
    for (const Case& c : cases) {
        cos::Document document = open_pdf(flatten_file(
            {"/Annots [5 0 R]"},
            {fmt::format("<< /Type /Annot /Subtype /Square /Rect [{}] /AP << /N 6 0 R >> >>",
                         c.rect),
             testing::stream_body(
                 fmt::format("/Type /XObject /Subtype /Form {}", c.bbox_and_matrix),
                 "0 g 0 0 1 1 re f")}));
        auto count = flatten_pages(document, kFirstPage, CommentScope::AllComments, false);
        ASSERT_TRUE(count.has_value()) << count.error().message();
        EXPECT_EQ(*count, 1u);
        EXPECT_EQ(flattened_content(document), c.content) << c.rect;
        const cos::PageEntry page = cos::collect_pages(document)[0];
        const cos::Dictionary xobjects = *cos::resolve_dict(
            document,
            *cos::dict_get(*cos::resolve_dict(document, *cos::dict_get(page.dict, "Resources")),
                           "XObject"));
        // The page names the original appearance stream, object 6, not a copy of it.
        EXPECT_EQ(cos::dict_get_ref(xobjects, "TSFl0"), (cos::Reference{6, 0}));
        EXPECT_EQ(annots_of(document), std::vector<std::string>{"none"});
    }
}

// A new name that matched an inherited one would hide that XObject from the page's existing
// content.
TEST(FlattenPages, NewNamesPassOverInheritedOnes) {
    // The page tree holds XObjects TSFl0 and TSFl1 that the page inherits.
    std::string file = flatten_file(
        {"/Annots [5 0 R 7 0 R]"},
        {"<< /Subtype /Square /Rect [0 0 10 10] /AP << /N 6 0 R >> >>", appearance("0 0 10 10"),
         "<< /Subtype /Circle /Rect [20 20 30 30] /AP << /N 6 0 R >> >>",
         "<< /XObject << /TSFl0 6 0 R /TSFl1 6 0 R >> >>"});
    const std::string kids = "/Count 1 >>";
    // Puts /Resources on the page tree node by editing the text. Should flatten_file's layout
    // change, find returns npos and replace throws, so the test cannot pass without the inherited
    // names.
    file.replace(file.find(kids), kids.size(), "/Count 1 /Resources 8 0 R >>");
    cos::Document document = open_pdf(file);
    ASSERT_TRUE(flatten_all(document, CommentScope::AllComments, false));
    // Names 0 and 1 are taken, so numbering starts at 2. Both annotations share stream 6 but each
    // gets a name of its own.
    EXPECT_EQ(flattened_content(document),
              "q 1 0 0 1 0 0 cm /TSFl2 Do Q\nq 1 0 0 1 20 20 cm /TSFl3 Do Q\n");
    // The shared resources object is not changed; the page has its own copy.
    EXPECT_FALSE(document.changed_objects.contains(8));
}

TEST(FlattenPages, HiddenFlagsAndUnusableBoxes) {
    // In /F, 2 is Hidden, 32 is NoView and 4 is Print. The real 34.0 is a whole number and counts
    // as 32 + 2, while 2.5 is not whole and hides nothing. A hidden widget keeps both its place in
    // /Annots and its field; a visible one with nothing usable to draw loses both.
    struct Case {
        std::string entries;
        bool drawn;
        std::vector<std::string> annots_after;
        std::vector<std::uint32_t> fields_after;
    } cases[] = {
        {"/F 2", false, {"5"}, {5}},
        {"/F 32", false, {"5"}, {5}},
        {"/F 34.0", false, {"5"}, {5}},
        {"/F 2.5", true, {"none"}, {}},
        {"/F 4", true, {"none"}, {}},
        // An empty box: the widget leaves the page and the form undrawn.
        {"/Rect [0 0 10 10] /AP << /N 7 0 R >>", false, {"none"}, {}},
        {"/Rect [0 0 10] /AP << /N 6 0 R >>", false, {"none"}, {}},
        // States: /AS picks one; without /AS nothing is drawn, and the widget
        // leaves rather than stay a live field.
        {"/Rect [0 0 10 10] /AP << /N << /Yes 6 0 R /Off 7 0 R >> >> /AS /Yes", true, {"none"}, {}},
        {"/Rect [0 0 10 10] /AP << /N << /Yes 6 0 R /Off 7 0 R >> >>", false, {"none"}, {}},
    };
    for (const Case& c : cases) {
        // The flag cases share a good rectangle and appearance so that the flag alone decides. The
        // others bring their own: object 6 has a usable box, object 7 one of zero width.
        const std::string entries = c.entries.starts_with("/F")
                                        ? c.entries + " /Rect [0 0 10 10] /AP << /N 6 0 R >>"
                                        : c.entries;
        cos::Document document = open_pdf(
            flatten_file({"/Annots [5 0 R]"},
                         {fmt::format("<< /Subtype /Widget /FT /Btn /T (w) {} >>", entries),
                          appearance("0 0 10 10"), appearance("0 0 0 10")},
                         "/AcroForm << /Fields [5 0 R] >>"));
        // NoComments with form fields on, so the widget is the only thing chosen.
        auto count = flatten_all(document, CommentScope::NoComments, true);
        ASSERT_TRUE(count.has_value()) << count.error().message();
        // The count is of annotations drawn, not of those taken away.
        EXPECT_EQ(*count, c.drawn ? 1u : 0u) << c.entries;
        EXPECT_EQ(!flattened_content(document).empty(), c.drawn) << c.entries;
        EXPECT_EQ(annots_of(document), c.annots_after) << c.entries;
        EXPECT_EQ(form_fields_of(document), c.fields_after) << c.entries;
    }
}

// Unlike a widget, a comment that cannot be drawn is left alone, since removing it would lose its
// content.
TEST(FlattenPages, CommentWithAnUnusableBoxStays) {
    cos::Document document = open_pdf(flatten_file(
        {"/Annots [5 0 R]"},
        {"<< /Subtype /Square /Rect [0 0 10 10] /AP << /N 6 0 R >> >>", appearance("0 0 0 10")}));
    EXPECT_EQ(flatten_all(document, CommentScope::AllComments, false), 0u);
    EXPECT_EQ(annots_of(document), std::vector<std::string>{"5"});
    // With nothing drawn or removed, the page must not be rewritten either.
    EXPECT_TRUE(document.changed_objects.empty());
}

// The square has no /AP, so an appearance has to be made for it during the call before it can be
// placed.
TEST(FlattenPages, CommentWithoutAppearanceIsDrawnFirst) {
    cos::Document document = open_pdf(flatten_file(
        {"/Annots [5 0 R]"},
        {"<< /Type /Annot /Subtype /Square /Rect [20 20 80 60] /C [1 0 0] /BS << /W 2 >> >>"}));
    EXPECT_EQ(flatten_all(document, CommentScope::AllComments, false), 1u);
    // Looks only for the drawing operator, so the test does not depend on the box chosen for the
    // generated appearance.
    EXPECT_NE(flattened_content(document).find("/TSFl0 Do"), std::string::npos);
    EXPECT_EQ(annots_of(document), std::vector<std::string>{"none"});
}

// The first two cases have an appearance and carry the undrawable text in /TSUndrawn. The third
// has neither, so the problem has to be found from /Contents.
TEST(FlattenPages, RefusesTextThatWouldShowQuestionMarks) {
    struct Case {
        std::string annot;
        // The message quotes the character in UTF-8, so U+0416 is the bytes D0 96, and writes the
        // tab as a visible \t. A widget is called a form field, other annotations a comment.
        std::string message;
    } cases[] = {
        {"<< /Subtype /Widget /FT /Tx /Rect [0 0 10 10] /AP << /N 9 0 R >> /TSUndrawn <FEFF0416> "
         ">>",
         "can't flatten a form field on page 3: it shows ? in place of \"\xD0\x96\" (U+0416), "
         "which its font can't draw, and flattening would make that permanent (nothing was "
         "flattened); change or remove that text first"},
        {"<< /Subtype /FreeText /Rect [0 0 10 10] /AP << /N 9 0 R >> /TSUndrawn (\t) >>",
         "can't flatten a comment on page 3: it shows ? in place of \"\\t\" (U+0009), which its "
         "font can't draw, and flattening would make that permanent (nothing was flattened); "
         "change or remove that text first"},
        // Neither the standard fonts nor the fallback face have it.
        {"<< /Subtype /FreeText /Rect [0 0 10 10] /Contents <FEFF4E2D> >>",
         "can't flatten a comment on page 3: it shows ? in place of \"\xE4\xB8\xAD\" (U+4E2D), "
         "which its font can't draw, and flattening would make that permanent (nothing was "
         "flattened); change or remove that text first"},
    };
    for (const Case& c : cases) {
        // Page 1 has a drawable comment that must not be flattened either.
        cos::Document document =
            open_pdf(flatten_file({"/Annots [7 0 R]", "", "/Annots [8 0 R]"},
                                  {"<< /Subtype /Square /Rect [0 0 10 10] /AP << /N 9 0 R >> >>",
                                   c.annot, appearance("0 0 10 10")}));
        // Everything is chosen, so page 1 could be flattened by itself, and the refusal comes from
        // page 3.
        auto refused = flatten_all(document, CommentScope::AllComments, true);
        ASSERT_FALSE(refused.has_value()) << c.annot;
        EXPECT_EQ(refused.error().message(), c.message);
        // All or nothing: page 1 comes first, yet it must show no change once page 3 is refused.
        EXPECT_TRUE(document.changed_objects.empty());
    }
}

// Widget 5 is not chosen because form fields are off, and 6 has the Hidden flag. Neither would be
// drawn, so their question marks would not become permanent.
TEST(FlattenPages, MarkerOnAnUnchosenOrHiddenAnnotationDoesNotRefuse) {
    cos::Document document = open_pdf(
        flatten_file({"/Annots [5 0 R 6 0 R]"},
                     {"<< /Subtype /Widget /Rect [0 0 10 10] /TSUndrawn <FEFF0416> >>",
                      "<< /Subtype /FreeText /F 2 /Rect [0 0 10 10] /TSUndrawn <FEFF0416> >>"}));
    EXPECT_TRUE(flatten_all(document, CommentScope::AllComments, false).has_value());
}

// A pop-up or reply without its comment would point at something no longer on the page.
TEST(FlattenPages, PopupsAndRepliesLeaveWithTheirComment) {
    // 5 note with pop-up 6; 7 hidden reply to 5 (no appearance); 8 visible
    // reply with its own appearance; 9 link; 10 appearance; 11 pop-up of 8;
    // 12 reply to 7, listed after it.
    cos::Document document = open_pdf(flatten_file(
        {"/Annots [6 0 R 11 0 R 5 0 R 7 0 R 8 0 R 9 0 R 12 0 R]"},
        {"<< /Subtype /Text /Rect [0 0 20 20] /AP << /N 10 0 R >> /Popup 6 0 R >>",
         "<< /Subtype /Popup /Parent 5 0 R /Rect [30 30 90 90] >>",
         "<< /Subtype /Text /F 2 /Rect [0 0 20 20] /IRT 5 0 R >>",
         "<< /Subtype /Text /Rect [40 0 60 20] /AP << /N 10 0 R >> /IRT 5 0 R >>",
         "<< /Subtype /Link /Rect [0 0 50 50] /AP << /N 10 0 R >> >>", appearance("0 0 20 20"),
         "<< /Subtype /Popup /Parent 8 0 R /Rect [30 30 90 90] >>",
         "<< /Subtype /Text /F 2 /Rect [0 0 20 20] /IRT 7 0 R >>"}));
    // Only 5 and 8 are drawn. The hidden replies 7 and 12 would stay by themselves, but 12 answers
    // 7 and 7 answers 5, so they leave through the chain. Both pop-ups stand before their comments
    // in the array, so the outcome must not hang on array order. The link stays, although it has
    // an appearance.
    EXPECT_EQ(flatten_all(document, CommentScope::AllComments, false), 2u);
    EXPECT_EQ(annots_of(document), std::vector<std::string>{"9"});
}

TEST(FlattenPages, FillSignScopeLeavesWidgetsAndTheForm) {
    // 5 widget; 6 typed-text Fill & Sign item; 7 plain comment; 8 no
    // subtype, marked; 9 no subtype, unmarked; 10 appearance.
    const std::string file = flatten_file(
        {"/Annots [5 0 R 6 0 R 7 0 R 8 0 R 9 0 R]"},
        {"<< /Subtype /Widget /FT /Tx /T (w) /Rect [0 0 10 10] /AP << /N 10 0 R >> >>",
         "<< /Subtype /FreeText /IT /FreeTextTypeWriter /Rect [0 0 10 10] /AP << /N 10 0 R >> >>",
         "<< /Subtype /Square /Rect [0 0 10 10] /AP << /N 10 0 R >> >>",
         "<< /TSFillSign true /Rect [0 0 10 10] /AP << /N 10 0 R >> >>",
         "<< /Rect [0 0 10 10] /AP << /N 10 0 R >> >>", appearance("0 0 10 10")},
        "/AcroForm << /Fields [5 0 R] >>");
    cos::Document fill_sign = open_pdf(file);
    // Form fields are asked for too, yet this scope leaves widget 5 and the form as they are. Item
    // 6 qualifies by its /IT and item 8 by /TSFillSign, which gives 2.
    EXPECT_EQ(flatten_all(fill_sign, CommentScope::FillSignItems, true), 2u);
    EXPECT_EQ(annots_of(fill_sign), (std::vector<std::string>{"5", "7", "9"}));
    EXPECT_EQ(form_fields_of(fill_sign), std::vector<std::uint32_t>{5});

    cos::Document comments = open_pdf(file);
    // The count is 6, 7, 8 and 9: without a subtype or a mark, 9 still counts as a comment here.
    // The widget stays because form fields are off.
    EXPECT_EQ(flatten_all(comments, CommentScope::AllComments, false), 4u);
    EXPECT_EQ(annots_of(comments), std::vector<std::string>{"5"});
}

TEST(FlattenPages, EmptiedAnnotsArrays) {
    const std::string annot = "<< /Subtype /Square /Rect [0 0 10 10] /AP << /N 6 0 R >> >>";
    // An array object is kept, emptied; a direct array goes with its key.
    cos::Document referred =
        open_pdf(flatten_file({"/Annots 7 0 R"}, {annot, appearance("0 0 10 10"), "[5 0 R]"}));
    ASSERT_TRUE(flatten_all(referred, CommentScope::AllComments, false));
    // The page still points to object 7, which now holds an empty array.
    EXPECT_EQ(cos::dict_get_ref(cos::collect_pages(referred)[0].dict, "Annots"),
              (cos::Reference{7, 0}));
    EXPECT_TRUE(cos::get_object(referred, 7)->as_array()->empty());

    // The second annotation is written straight into the array, so it has no object number and can
    // be told apart by its position alone.
    cos::Document direct = open_pdf(flatten_file(
        {"/Annots [5 0 R << /Subtype /Circle /Rect [0 0 10 10] /AP << /N 6 0 R >> >>]"},
        {annot, appearance("0 0 10 10")}));
    EXPECT_EQ(flatten_all(direct, CommentScope::AllComments, false), 2u);
    EXPECT_FALSE(cos::dict_contains(cos::collect_pages(direct)[0].dict, "Annots"));
}

// The annotation is one object but is counted and drawn once per page. Emptying the shared array
// while doing the first page would leave the second with nothing to draw.
TEST(FlattenPages, SharedAnnotsArrayIsDrawnOnEveryPage) {
    // Pages 3 and 4 share the array 8.
    cos::Document document =
        open_pdf(flatten_file({"/Annots 8 0 R", "/Annots 8 0 R"},
                              {"<< /Subtype /Square /Rect [0 0 10 10] /AP << /N 7 0 R >> >>",
                               appearance("0 0 10 10"), "[6 0 R]"}));
    EXPECT_EQ(flatten_all(document, CommentScope::AllComments, false), 2u);
    EXPECT_EQ(flattened_content(document, 0), "q 1 0 0 1 0 0 cm /TSFl0 Do Q\n");
    // Names are chosen page by page, so both pages start at TSFl0.
    EXPECT_EQ(flattened_content(document, 1), "q 1 0 0 1 0 0 cm /TSFl0 Do Q\n");
    // Here the key goes from both pages, whereas an array used by a single page is kept as an
    // empty object.
    EXPECT_EQ(annots_of(document, 0), std::vector<std::string>{"none"});
    EXPECT_EQ(annots_of(document, 1), std::vector<std::string>{"none"});
}

TEST(FlattenPages, AppearanceWithoutSubtypeBecomesAFormXObject) {
    cos::Document document = open_pdf(flatten_file(
        {"/Annots [5 0 R]"}, {"<< /Subtype /Square /Rect [0 0 10 10] /AP << /N 6 0 R >> >>",
                              appearance("0 0 10 10", "1 0 0", "")}));
    ASSERT_TRUE(flatten_all(document, CommentScope::AllComments, false));
    const cos::Stream* stream = cos::get_object(document, 6)->as_stream();
    ASSERT_NE(stream, nullptr);
    // Do needs to know which kind of XObject it paints, so the missing /Subtype is added to the
    // appearance stream itself.
    EXPECT_EQ(cos::dict_get_name(stream->dict, "Subtype"), "Form");
    // The drawing instructions must come through unchanged when the dictionary is completed.
    EXPECT_EQ(decoded(document, cos::Object(cos::Reference{6, 0})), "1 0 0 rg 0 0 1000 1000 re f");
}

TEST(FlattenPages, FieldTreeIsPrunedUpToFields) {
    // 5 parent of 6 (widget on the page) and 7 (its only kid, a widget on
    // no page); 8 a terminal field placed on the page; 9 appearance.
    const std::string file = flatten_file(
        {"/Annots [6 0 R 8 0 R]"},
        {"<< /T (p) /Kids [6 0 R 10 0 R] >>",
         "<< /Subtype /Widget /Parent 5 0 R /T (a) /Rect [0 0 10 10] /AP << /N 9 0 R >> >>",
         "<< /Subtype /Widget /T (unplaced) >>",
         "<< /Subtype /Widget /T (b) /F 2 /Rect [0 0 10 10] /AP << /N 9 0 R >> >>",
         appearance("0 0 10 10"), "<< /T (q) /Kids [7 0 R] >>"},
        "/AcroForm << /Fields [5 0 R 8 0 R] /NeedAppearances false /DA (/Helv 0 Tf) >>");
    // Every page listed: the hidden widget 8 stays, and so does its field;
    // the unplaced widget 7 goes, so 10 and then 5 go.
    cos::Document every = open_pdf(file);
    // Widget 6 is the one drawn. Hidden 8 is not, so the count is 1.
    EXPECT_EQ(flatten_all(every, CommentScope::NoComments, true), 1u);
    EXPECT_EQ(form_fields_of(every), std::vector<std::uint32_t>{8});
    const cos::Dictionary catalog =
        *cos::resolve_dict(every, *cos::dict_get(every.trailer, "Root"));
    const cos::Dictionary form = *cos::dict_get(catalog, "AcroForm")->as_dict();
    // Only the field list is pruned; the form's other entries must survive.
    EXPECT_TRUE(cos::dict_contains(form, "DA"));
    EXPECT_TRUE(cos::dict_contains(form, "NeedAppearances"));

    // Not every page listed: the unplaced field stays.
    cos::Document some = open_pdf(flatten_file(
        {"/Annots [7 0 R 9 0 R]", ""},
        {"<< /T (p) /Kids [7 0 R 11 0 R] >>",
         "<< /Subtype /Widget /Parent 6 0 R /T (a) /Rect [0 0 10 10] /AP << /N 10 0 R >> >>",
         "<< /Subtype /Widget /T (unplaced) >>",
         "<< /Subtype /Widget /T (b) /F 2 /Rect [0 0 10 10] /AP << /N 10 0 R >> >>",
         appearance("0 0 10 10"), "<< /T (q) /Kids [8 0 R] >>", "<< /Fields [6 0 R 9 0 R] >>"},
        "/AcroForm 12 0 R"));
    // Page 2 is left out of the call, so widget 8, found on no listed page, cannot be taken as
    // finished. It stays and holds up 11 and 6.
    EXPECT_EQ(flatten_pages(some, kFirstPage, CommentScope::NoComments, true), 1u);
    EXPECT_EQ(form_fields_of(some), (std::vector<std::uint32_t>{6, 9}));
    const auto kids = cos::dict_get(*cos::get_object(some, 6)->as_dict(), "Kids")->as_array();
    // The drawn widget 7 is gone from the parent's /Kids, and the branch with the unplaced field
    // remains.
    ASSERT_EQ(kids->size(), 1u);
    EXPECT_EQ(kids->at(0).as_ref()->number, 11u);
}

// With no pages at all, an empty list covers every page, so leaf 3 goes as unplaced. Field 4 then
// has no kids left and goes too. Object 3 is both a top field and a kid of 4, and both mentions
// must get the same verdict.
TEST(FlattenPages, DocumentWithoutPagesLosesItsTerminalFields) {
    cos::Document document = open_pdf(testing::pdf_of(
        {"<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [3 0 R 4 0 R] >> >>",
         "<< /Type /Pages /Kids [] /Count 0 >>", "<< /T (leaf) >>", "<< /T (p) /Kids [3 0 R] >>"}));
    EXPECT_EQ(flatten_pages(document, {}, CommentScope::NoComments, true), 0u);
    EXPECT_TRUE(form_fields_of(document).empty());
}

TEST(FlattenPages, SecondRunDrawsNothing) {
    cos::Document document = open_pdf(flatten_file(
        {"/Annots [5 0 R 6 0 R]"},
        {"<< /Subtype /Widget /FT /Tx /T (w) /Rect [0 0 10 10] /AP << /N 7 0 R >> >>",
         "<< /Subtype /Ink /Rect [0 0 10 10] /AP << /N 7 0 R >> >>", appearance("0 0 10 10")},
        "/AcroForm << /Fields [5 0 R] >>"));
    EXPECT_EQ(flatten_all(document, CommentScope::AllComments, true), 2u);
    const auto changed = document.changed_objects.size();
    // The first run took the annotations and the field away, so nothing is left to choose.
    EXPECT_EQ(flatten_all(document, CommentScope::AllComments, true), 0u);
    // An equal size shows that the second run touched no further object.
    EXPECT_EQ(document.changed_objects.size(), changed);
}

// Both indexes lead to page object 3. Treating them as two pages would draw the square twice into
// one page.
TEST(FlattenPages, PageListedTwiceIsFlattenedOnce) {
    cos::Document document = open_pdf(testing::pdf_of(
        {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R 3 0 R] /Count 2 >>",
         "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Annots [4 0 R] >>",
         "<< /Subtype /Square /Rect [0 0 10 10] /AP << /N 5 0 R >> >>", appearance("0 0 10 10")}));
    EXPECT_EQ(flatten_all(document, CommentScope::AllComments, false), 1u);
    // Read through the second index, the content still holds a single drawing line.
    EXPECT_EQ(flattened_content(document, 1), "q 1 0 0 1 0 0 cm /TSFl0 Do Q\n");
}

TEST(FlattenPages, PageIndexIsCheckedFirst) {
    cos::Document document =
        open_pdf(flatten_file({"/Annots [5 0 R]"}, {"<< /Subtype /Square >>"}));
    // The file has one page, so index 0 is valid and index 1 is not.
    const std::uint64_t pages[] = {0, 1};
    auto missing = flatten_pages(document, pages, CommentScope::AllComments, true);
    ASSERT_FALSE(missing.has_value());
    EXPECT_EQ(missing.error().message(), "page 2 does not exist");
    // Page 0 must stay untouched, so the indexes have to be checked before any page is written.
    EXPECT_TRUE(document.changed_objects.empty());
}

// The page dictionary is written inside /Kids and has no object number under which a changed
// version could be stored.
TEST(FlattenPages, DirectPageGetsAnObjectOfItsOwn) {
    cos::Document document = open_pdf(testing::pdf_of(
        {"<< /Type /Catalog /Pages 2 0 R >>",
         "<< /Type /Pages /Count 1 /Kids [<< /Type /Page /MediaBox [0 0 100 100] /Annots [3 0 R] "
         ">>] >>",
         "<< /Subtype /Square /Rect [0 0 10 10] /AP << /N 4 0 R >> >>", appearance("0 0 10 10")}));
    EXPECT_EQ(flatten_all(document, CommentScope::AllComments, false), 1u);
    // Collected again after the call, because the page's entry is expected to differ from before.
    const cos::PageEntry page = cos::collect_pages(document).at(0);
    // Number 0 would mean that the page is still a direct dictionary.
    EXPECT_NE(page.number, 0u);
    EXPECT_EQ(flattened_content(document), "q 1 0 0 1 0 0 cm /TSFl0 Do Q\n");
}

}  // namespace
}  // namespace ts::edit
