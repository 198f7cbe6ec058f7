/*
 * Imports small files built in memory into a three-page document, then reads the comments and
 * field values back. Helpers wrap the varying parts in a full XFDF or FDF file, so a test spells
 * out just what it is about. A refused comment or field tends to show up as a lower count or as
 * the error for nothing matching, not as a failure of its own. The last tests cover the limits on
 * copying values out of an FDF file.
 */
#include "xfdf/comment_import.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "cos/page_tree.hpp"
#include "forms/field_tree.hpp"
#include "forms/testing/form_pdf.hpp"

namespace ts::xfdf {
namespace {

// Three pages (3, 4, 5) without comments and two text fields, T and a.b.
cos::Document three_pages() {
    forms::testing::FormPdf pdf;
    // The numbers are tied together by hand: the form lists 6 and 7, and 8 is a child of 7, which
    // makes its full name a.b. None of the fields has a value, so a value found later came from
    // the import.
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [6 0 R 7 0 R] >> >>");
    pdf.object(2, "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 >>");
    for (std::uint32_t page = 3; page <= 5; ++page) {
        pdf.object(page, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>");
    }
    pdf.object(6, "<< /FT /Tx /T (T) >>");
    pdf.object(7, "<< /T (a) /Kids [8 0 R] >>");
    pdf.object(8, "<< /FT /Tx /T (b) /Parent 7 0 R >>");
    return pdf.open();
}

FormDataResult<ImportSummary> import(cos::Document& document, std::string_view text) {
    return import_comment_and_form_data(
        document, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

std::string xfdf(std::string_view annots, std::string_view fields = "") {
    return fmt::format(R"(<?xml version="1.0"?><xfdf xmlns="http://ns.adobe.com/xfdf/">)"
                       "<annots>{}</annots>{}</xfdf>",
                       annots, fields);
}

// An FDF file whose objects 2.. are the given bodies.
std::string fdf(std::string_view fdf_entries, const std::vector<std::string>& objects) {
    // The catalog takes number 1, so a body at position i in the list becomes object i + 2.
    // References in the test files have to be written with that in mind.
    std::string text = fmt::format("%FDF-1.2\n1 0 obj\n<< /FDF << {} >> >>\nendobj\n", fdf_entries);
    for (std::size_t i = 0; i < objects.size(); ++i) {
        text += fmt::format("{} 0 obj\n{}\nendobj\n", i + 2, objects[i]);
    }
    return text + "trailer\n<< /Root 1 0 R >>\n%%EOF\n";
}

// Copies of the page's annotations in the order of /Annots, pop-ups included, so a size counts
// these as well. A page without /Annots gives an empty list.
std::vector<cos::Dictionary> comments_on(const cos::Document& document, std::size_t page) {
    std::vector<cos::Dictionary> found;
    const auto pages = cos::collect_pages(document);
    const cos::Object* annots = cos::dict_get(pages.at(page).dict, "Annots");
    if (annots == nullptr) return found;
    for (const cos::Object& element : *annots->as_array()) {
        found.push_back(*cos::resolve_object(document, element)->as_dict());
    }
    return found;
}

// "-" stands for an entry that is missing or not a string, which keeps it apart from an empty
// string.
std::string text_of(const cos::Dictionary& dict, std::string_view key) {
    const cos::Object* value = cos::dict_get(dict, key);
    return value && value->as_string() ? cos::decode_text_string(value->as_string()->bytes) : "-";
}

// Gives the first value of the field; "-" covers both an unknown field and one without a value.
std::string field_value(const cos::Document& document, std::string_view name) {
    for (const auto& field : forms::read_form_fields(document).fields) {
        if (field.name == name && !field.value.empty()) return field.value.front();
    }
    return "-";
}

const FormDataError kNothing = FormDataError::NothingMatches{};

TEST(ImportCommentAndFormData, FileKindFollowsTheBytes) {
    struct Case {
        std::string text;
        std::string t;  // T afterwards
        std::size_t comments_on_page_0;
    };
    // The first file shows that repeated marks and white space are skipped before the root is
    // looked at. XFDF in capitals is not the comment format, so its child T is read as a field.
    // The comment element FreeText, however, is accepted with capitals. The last file is a header
    // line with a line of values.
    const std::vector<Case> cases = {
        {"\xEF\xBB\xBF\xEF\xBB\xBF \n" + xfdf(R"(<square page="0" rect="1,1,9,9"/>)"), "-", 1},
        {R"(<XFDF><T>caps</T></XFDF>)", "caps", 0},
        {xfdf(R"(<FreeText page="0" rect="1,1,9,9"/>)"), "-", 1},
        {"T\nplain", "plain", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        cos::Document document = three_pages();
        ASSERT_TRUE(import(document, c.text));
        EXPECT_EQ(field_value(document, "T"), c.t);
        EXPECT_EQ(comments_on(document, 0).size(), c.comments_on_page_0);
    }
    cos::Document document = three_pages();
    const std::string marked_fdf = "\xEF\xBB\xBF" + fdf("/Fields [<< /T (T) /V (x) >>]", {});
    EXPECT_EQ(import(document, marked_fdf).error(), kNothing);  // read as comma-separated text
    // Markup that is never closed must come back as a read error with a message, not as a file in
    // which nothing matched.
    const auto broken = import(document, "<xfdf><annots>");
    ASSERT_FALSE(broken);
    EXPECT_TRUE(display_form_data_error(broken.error()).starts_with("the file can't be read: "));
    EXPECT_EQ(display_form_data_error(import(document, "<!DOCTYPE x><xfdf/>").error()),
              "the file can't be read: document type declarations are not accepted");
}

TEST(ImportCommentAndFormData, XfdfPagesMustBePlainIndexes) {
    // A leading plus is accepted, while a sign alone, a blank, a fraction or a negative number is
    // not. With three pages the index 3 is one too many, and the twenty nines don't fit in 64
    // bits.
    const std::vector<std::pair<std::string_view, std::optional<std::size_t>>> cases = {
        {"+2", 2},   {"0", 0},   {"-1", {}},
        {"2.5", {}}, {" 1", {}}, {"", {}},
        {"+", {}},   {"3", {}},  {"99999999999999999999", {}},
    };
    for (const auto& [page, landed] : cases) {
        SCOPED_TRACE(page);
        cos::Document document = three_pages();
        const auto summary =
            import(document, xfdf(fmt::format(R"(<circle page="{}" rect="1,1,9,9"/>)", page)));
        if (!landed) {
            // The comment was the whole content of the file, so dropping it leaves nothing
            // imported.
            EXPECT_EQ(summary.error(), kNothing);
            continue;
        }
        ASSERT_TRUE(summary);
        EXPECT_EQ(summary->comments, 1u);
        EXPECT_EQ(comments_on(document, *landed).size(), 1u);
    }
}

TEST(ImportCommentAndFormData, XfdfRepliesAreLinkedAfterEveryComment) {
    cos::Document document = three_pages();
    // The first comment answers "p", which comes after it and occurs twice; the second one, on
    // another page, has a title to tell them apart. The last two answer themselves and a name that
    // doesn't exist.
    const auto summary =
        import(document, xfdf(R"(<text page="0" rect="1,1,9,9" name="r" inreplyto="p"/>)"
                              R"(<text page="0" rect="1,1,9,9" name="p"/>)"
                              R"(<text page="1" rect="1,1,9,9" name="p" title="later"/>)"
                              R"(<text page="0" rect="1,1,9,9" name="self" inreplyto="self"/>)"
                              R"(<text page="0" rect="1,1,9,9" inreplyto="nowhere"/>)"));
    ASSERT_TRUE(summary);
    // A reply without a usable parent is still imported and counted.
    EXPECT_EQ(summary->comments, 5u);
    const auto page0 = comments_on(document, 0);
    const auto page1 = comments_on(document, 1);
    ASSERT_EQ(page0.size(), 4u);
    const auto irt = cos::dict_get_ref(page0[0], "IRT");
    ASSERT_TRUE(irt);
    // The title "later" shows that of two comments with the same name the last one is the parent,
    // even though it is on another page.
    EXPECT_EQ(text_of(*cos::get_object(document, irt->number)->as_dict(), "T"), "later");
    EXPECT_EQ(cos::dict_get(page0[2], "IRT"), nullptr);
    EXPECT_EQ(cos::dict_get(page0[3], "IRT"), nullptr);
}

TEST(ImportCommentAndFormData, XfdfPopupsAreIndirectAnnotations) {
    cos::Document document = three_pages();
    // The first square has two pop-ups and the second spells its open attribute "Yes". The other
    // three have a rectangle with three numbers, one with an infinite number and none at all.
    ASSERT_TRUE(
        import(document,
               xfdf(R"(<square page="0" rect="1,1,9,9"><popup rect="40,30,20,10" open="yes"/>)"
                    R"(<popup rect="0,0,1,1"/></square>)"
                    R"(<square page="0" rect="1,1,9,9"><popup rect="0,0,1,1" open="Yes"/></square>)"
                    R"(<square page="0" rect="1,1,9,9"><popup rect="0,0,1"/></square>)"
                    R"(<square page="0" rect="1,1,9,9"><popup rect="0,0,inf,1"/></square>)"
                    R"(<square page="0" rect="1,1,9,9"><popup open="yes"/></square>)")));
    const auto page = comments_on(document, 0);
    // A pop-up follows its square in the list: positions 0 and 1, then 2 and 3. The second pop-up
    // of the first square is dropped, and the squares with an unusable one stand alone at 4, 5 and
    // 6.
    ASSERT_EQ(page.size(), 7u);  // five squares, two pop-ups
    const auto popup = cos::dict_get_ref(page[0], "Popup");
    ASSERT_TRUE(popup);
    const cos::Dictionary& first = page[1];
    EXPECT_TRUE(cos::dict_get(first, "Subtype")->is_name("Popup"));
    const auto parent = cos::dict_get_ref(first, "Parent");
    ASSERT_TRUE(parent);
    // The link has to work in both directions: the parent found through the pop-up must point back
    // to that same pop-up.
    EXPECT_EQ(cos::dict_get_ref(*cos::get_object(document, parent->number)->as_dict(), "Popup"),
              popup);
    EXPECT_EQ(*cos::dict_get(first, "Open")->as_bool(), true);
    // The corners stay in the order the file gives them, although the first one is the upper
    // right.
    EXPECT_TRUE(
        cos::objects_equal(*cos::dict_get(first, "Rect"),
                           cos::Object(cos::Array{cos::Object::real(40), cos::Object::real(30),
                                                  cos::Object::real(20), cos::Object::real(10)})));
    // Just the lower-case "yes" opens a pop-up; "Yes" counts as closed.
    EXPECT_EQ(*cos::dict_get(page[3], "Open")->as_bool(), false);
    for (std::size_t i = 4; i < 7; ++i) EXPECT_EQ(cos::dict_get(page[i], "Popup"), nullptr);
}

TEST(ImportCommentAndFormData, ImportingTwiceKeepsOneCommentPerName) {
    cos::Document document = three_pages();
    const std::string file =
        xfdf(R"(<square page="0" rect="1,1,9,9" name="n"><popup rect="0,0,1,1"/></square>)"
             R"(<circle page="0" rect="1,1,9,9"/>)");
    ASSERT_TRUE(import(document, file));
    // The second run replaces the named square together with its pop-up, while the circle has no
    // name to be recognised by and is added again.
    ASSERT_TRUE(import(document, file));
    const auto page = comments_on(document, 0);
    std::size_t named = 0;
    // The comparison adds 1 for a match and 0 otherwise.
    for (const auto& dict : page) named += text_of(dict, "NM") == "n";
    EXPECT_EQ(named, 1u);
    EXPECT_EQ(page.size(), 4u);  // one square with its pop-up, two circles
}

TEST(ImportCommentAndFormData, XfdfFieldsComeLastAndNothingMatchingIsAnError) {
    cos::Document document = three_pages();
    // The nested elements a and b together name the field a.b. The field "none" isn't in the
    // document; it is left out of the count and doesn't stop the import.
    const auto summary =
        import(document,
               xfdf("", R"(<fields><field name="a"><field name="b"><value>v</value>)"
                        R"(</field></field><field name="none"><value>x</value></field></fields>)"));
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->fields, 1u);
    EXPECT_EQ(field_value(document, "a.b"), "v");
    // Nothing here can be used: a link is not imported as a comment, the text has a rectangle of
    // three numbers, and no field is called zz.
    EXPECT_EQ(
        import(document, xfdf(R"(<link page="0" rect="1,1,9,9"/><text page="0" rect="1,1,9"/>)",
                              R"(<fields><field name="zz"><value>1</value></field></fields>)"))
            .error(),
        kNothing);
}

TEST(ImportCommentAndFormData, FdfCommentsAndFields) {
    cos::Document document = three_pages();
    // The bodies are objects 2 to 9. Of the six annotations listed, 2, 3 and 7 are usable. Object
    // 4 has a fractional page, 5 is a pop-up, and 6 gives its subtype as a string instead of a
    // name. Page 2.0 is a whole number and is accepted for the square.
    const auto summary = import(
        document,
        fdf("/Annots [2 0 R 3 0 R 4 0 R 5 0 R 6 0 R 7 0 R] /Fields [<< /T (T) /V (t) >> "
            "<< /T (a) /Kids [<< /T (b) /V (v) >>] >>]",
            {"<< /Type /Annot /Subtype /Square /Page 2.0 /Rect [1 1 9 9] /NM (sq) /IRT 3 0 R "
             "/Popup 8 0 R /AP << /N 9 0 R >> >>",
             "<< /Type /Annot /Subtype /Text /Page 0 /Rect [1 1 9 9] /IRT 3 0 R >>",
             "<< /Type /Annot /Subtype /Text /Page 2.5 /Rect [1 1 9 9] >>",
             "<< /Type /Annot /Subtype /Popup /Page 0 /Rect [1 1 9 9] >>",
             "<< /Type /Annot /Subtype (Text) /Page 0 /Rect [1 1 9 9] >>",
             "<< /Type /Annot /Subtype /Text /Page 0 /Rect [1 1 9 9] /IRT << /NM (sq) >> >>",
             "<< /Type /Annot /Subtype /Popup /Parent 2 0 R /Rect [0 0 1 1] >>",
             "<< /Length 0 >>\nstream\n\nendstream"}));
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->comments, 3u);
    EXPECT_EQ(summary->fields, 2u);
    EXPECT_EQ(field_value(document, "a.b"), "v");
    const auto page0 = comments_on(document, 0);
    const auto page2 = comments_on(document, 2);
    ASSERT_EQ(page0.size(), 2u);
    ASSERT_EQ(page2.size(), 1u);
    const cos::Dictionary& square = page2[0];
    EXPECT_EQ(cos::dict_get(square, "Popup"), nullptr);  // pop-ups never arrive as copies
    // /Page is how the file names the page; in the document /P refers to it instead, as checked
    // below.
    EXPECT_EQ(cos::dict_get(square, "Page"), nullptr);
    EXPECT_TRUE(cos::dict_get(square, "AP")->as_dict());  // a new appearance, not the file's
    const auto pages = cos::collect_pages(document);
    EXPECT_EQ(cos::dict_get_ref(square, "P"), (cos::Reference{pages[2].number, 0}));
    // The square answers the first text, which answers itself: no link there.
    const cos::Reference* square_irt = cos::dict_get(square, "IRT")->as_ref();
    ASSERT_NE(square_irt, nullptr);
    // The first text on page 0 is object 3, whose /IRT points to itself.
    EXPECT_EQ(cos::dict_get(page0[0], "IRT"), nullptr);
    EXPECT_TRUE(cos::dict_get(page0[1], "IRT") != nullptr);  // found by /NM among the document's
}

TEST(ImportCommentAndFormData, FdfFieldsWithoutAnnots) {
    cos::Document document = three_pages();
    // A field can be given by its full name in a single entry, without the /Kids used in the test
    // above.
    const auto summary =
        import(document, fdf("/Fields [<< /T (T) /V (t) >> << /T (a.b) /V (v) >>]", {}));
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->comments, 0u);
    EXPECT_EQ(summary->fields, 2u);
    EXPECT_EQ(field_value(document, "a.b"), "v");
}

TEST(InlineFdfObject, FanningOutPastTheBudgetSkipsTheComment) {
    std::vector<std::string> objects;
    // Object n is an array of 100 references to object n + 1, for n from 2 to 21. Copied from
    // object 2 the values multiply by 100 at each level, which goes past 100,000 long before the
    // depth limit cuts it off.
    for (int level = 0; level < 20; ++level) {
        std::string refs;
        for (int i = 0; i < 100; ++i) refs += fmt::format("{} 0 R ", level + 3);
        objects.push_back("[" + refs + "]");
    }
    std::string wide =
        fdf("/Annots [<< /Subtype /Square /Page 0 /Rect [1 1 9 9] /X 2 0 R >> "
            "<< /Subtype /Circle /Page 0 /Rect [1 1 9 9] /X 21 0 R >>]",
            objects);
    cos::Document document = three_pages();
    const auto summary = import(document, wide);
    ASSERT_TRUE(summary);
    // The circle still arrives, so the budget spent on the square isn't taken from the next
    // comment, and running out drops one comment rather than the import.
    EXPECT_EQ(summary->comments, 1u);
    ASSERT_EQ(comments_on(document, 0).size(), 1u);
    EXPECT_TRUE(cos::dict_get(comments_on(document, 0)[0], "Subtype")->is_name("Circle"));
}

TEST(InlineFdfObject, DepthLimitAndStreamsBecomeNull) {
    cos::Document fdf = cos::new_document();
    cos::Object nested = cos::Object::integer(1);
    // Twenty arrays around the number 1, more than the limit of 16 lets through. There are no
    // references in it, so the empty document is enough.
    for (int i = 0; i < 20; ++i) nested = cos::Object(cos::Array{nested});
    std::uint64_t budget = kInlineValueBudget;
    const auto inlined = inline_fdf_object(fdf, nested, 0, budget);
    ASSERT_TRUE(inlined);
    const cos::Object* deepest = &*inlined;
    int depth = 0;
    while (deepest->as_array()) {
        deepest = &deepest->as_array()->front();
        ++depth;
    }
    // The arrays at depths 0 to 16 are copied, which makes 17. What lies at depth 17 is past the
    // limit and becomes null.
    EXPECT_EQ(depth, 17);
    EXPECT_TRUE(deepest->is_null());
    // The null at the cut is charged too: 17 arrays and 1 null make 18. The levels below it are
    // not visited and cost nothing.
    EXPECT_EQ(budget, kInlineValueBudget - 18);
    // Three units pay for depths 0, 1 and 2; the value at depth 3 finds the budget empty, and the
    // whole copy is given up.
    budget = 3;
    EXPECT_FALSE(inline_fdf_object(fdf, nested, 0, budget));
}

}  // namespace
}  // namespace ts::xfdf
