// Comments and field values written as XFDF and as FDF come back whole when
// imported into the same document without them, and MuPDF draws every
// imported comment from the appearance the import made.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <map>
#include <regex>

#include "annot/testing/mupdf_page.hpp"
#include "cos/full_save.hpp"
#include "cos/page_tree.hpp"
#include "forms/field_tree.hpp"
#include "forms/testing/form_pdf.hpp"
#include "xfdf/comment_import.hpp"
#include "xfdf/comment_subtypes.hpp"
#include "xfdf/fdf_writer.hpp"
#include "xfdf/xfdf_writer.hpp"

namespace ts::xfdf {
namespace {

// Extra entries of each of the 17 kinds, in the order of kCommentSubtypes.
constexpr std::string_view kKindEntries[] = {
    "/Name /Comment /Contents (a note) /T (Ann)",
    "/Contents (free) /DA (/Helv 10 Tf 0 g) /CL [1 2 3 4] /RD [1 1 1 1] /IT /FreeTextCallout "
    "/LE /OpenArrow",
    "/L [{x0} {y0} {x1} {y1}] /LE [/OpenArrow /None] /C [1 0 0]",
    "/C [0 0 1] /IC [1 1 0] /BS << /W 2 /S /S >> /CA 0.5",
    "/C [0 1 0]",
    "/Vertices [{x0} {y0} {x1} {y0} {x1} {y1}] /C [1 0 0]",
    "/Vertices [{x0} {y0} {x1} {y1} {x0} {y1}] /C [0 0 1]",
    "/QuadPoints [{x0} {y1} {x1} {y1} {x0} {y0} {x1} {y0}] /C [1 1 0]",
    "/QuadPoints [{x0} {y1} {x1} {y1} {x0} {y0} {x1} {y0}] /C [0 0 1]",
    "/QuadPoints [{x0} {y1} {x1} {y1} {x0} {y0} {x1} {y0}] /C [0 1 0]",
    "/QuadPoints [{x0} {y1} {x1} {y1} {x0} {y0} {x1} {y0}] /C [1 0 0]",
    "/Name /TSCross /C [1 0 0]",
    "/C [0 0 1]",
    "/InkList [[{x0} {y0} {x1} {y1}]] /C [0 0 0] /BS << /W 2 /S /S >>",
    "/Name /PushPin /C [0 0 1]",
    "/Name /Speaker /C [0 0 1]",
    "/IC [0 0 0] /C [1 0 0] /QuadPoints [{x0} {y1} {x1} {y1} {x0} {y0} {x1} {y0}]",
};

// Comment i is object 20 + 2i and its pop-up the number after it, so the 17 comments and their
// pop-ups fill 20 to 53. The two replies continue the even numbers with 54 and 56.
constexpr std::uint32_t kFirstComment = 20;

// Two files with the same page and field objects under the same numbers. What is exported from the
// first is imported into the second.
struct Fixture {
    std::string with_comments;
    std::string bare;
};

// A page of 17 comments in a grid, each with a pop-up, two replies, and two
// filled fields; and the same document without comments and values.
Fixture documents() {
    auto build = [](bool filled) {
        forms::testing::FormPdf pdf;
        pdf.object(1,
                   "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [4 0 R 5 0 R] "
                   "/DA (/Helv 0 Tf 0 g) >> >>");
        pdf.object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
        std::string annots = "4 0 R 5 0 R";
        if (filled) {
            // Lists 19 comments but just 17 pop-ups, as the replies have none. The numbers must
            // agree with the objects created further down; with the two widgets the page has 38
            // annotations.
            for (std::uint32_t i = 0; i < 19; ++i) {
                annots += fmt::format(" {} 0 R", kFirstComment + 2 * i);
                if (i < 17) annots += fmt::format(" {} 0 R", kFirstComment + 2 * i + 1);
            }
        }
        pdf.object(3, fmt::format("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 600 600] "
                                  "/Annots [{}] >>",
                                  annots));
        pdf.object(4, fmt::format("<< /Type /Annot /Subtype /Widget /FT /Tx /T (name) /P 3 0 R "
                                  "/Rect [10 560 200 590] /DA (/Helv 10 Tf 0 g) {} >>",
                                  filled ? "/V (Ada)" : ""));
        // /AS and /V change together, so the button's shown state and its value agree in both
        // files. Both states draw the same empty form, object 6.
        pdf.object(5, fmt::format("<< /Type /Annot /Subtype /Widget /FT /Btn /T (agree) /P 3 0 R "
                                  "/Rect [210 560 230 580] /AS /{0} /V /{0} /AP << /N << /Yes 6 0 "
                                  "R /Off 6 0 R >> >> >>",
                                  filled ? "Yes" : "Off"));
        pdf.object(6, "<< /Type /XObject /Subtype /Form /BBox [0 0 20 20] /Length 0 >>");
        if (filled) {
            for (std::size_t i = 0; i < 17; ++i) {
                // Five columns 110 apart and rows 120 apart, with squares of 80. Comment 7 is in
                // column 2, row 1, at 240, 160. The division i / 5 has to stay an integer one to
                // give the row. The squares don't overlap, so ink found in one can't come from its
                // neighbour.
                const double x0 = 20 + static_cast<double>(i % 5) * 110, y0 = 40 + (i / 5) * 120.0;
                const double x1 = x0 + 80, y1 = y0 + 80;
                // The corner values are moved in by 5 on each side, so points built from them lie
                // inside the rectangle. The pattern is chosen at run time, hence fmt::runtime;
                // patterns without placeholders ignore the arguments.
                const std::string entries = fmt::format(
                    fmt::runtime(std::string(kKindEntries[i])), fmt::arg("x0", x0 + 5),
                    fmt::arg("y0", y0 + 5), fmt::arg("x1", x1 - 5), fmt::arg("y1", y1 - 5));
                const std::uint32_t number = kFirstComment + 2 * static_cast<std::uint32_t>(i);
                // The entries and the subtype are taken by the same index, so the two tables must
                // keep the same order. /NM gives each comment a name of its own, c0 to c16, by
                // which the repeated import is checked.
                pdf.object(
                    number,
                    fmt::format("<< /Type /Annot /Subtype /{} /Rect [{} {} {} {}] /P 3 0 R "
                                "/NM (c{}) /F 4 /M (D:20261219120000Z) /Popup {} 0 R {} >>",
                                kCommentSubtypes[i].pdf, x0, y0, x1, y1, i, number + 1, entries));
                // The pop-up points back to its comment, and the open state alternates so that
                // both values pass through the export.
                pdf.object(number + 1,
                           fmt::format("<< /Type /Annot /Subtype /Popup /Rect [400 400 500 500] "
                                       "/Parent {} 0 R /Open {} >>",
                                       number, i % 2 == 0 ? "true" : "false"));
            }
            // Two replies to the first comment, one of them answering the other.
            pdf.object(54,
                       "<< /Type /Annot /Subtype /Text /Rect [560 10 580 30] /P 3 0 R "
                       "/NM (r1) /IRT 20 0 R /Contents (yes) /F 4 >>");
            // Spells out the reply type that the first reply leaves to its default, and answers
            // object 54, which gives a thread two replies deep.
            pdf.object(56,
                       "<< /Type /Annot /Subtype /Text /Rect [560 40 580 60] /P 3 0 R "
                       "/NM (r2) /IRT 54 0 R /RT /R /Contents (no) /F 4 >>");
        }
        return pdf.finish();
    };
    return {build(true), build(false)};
}

// A file that doesn't load makes value() throw, which fails the test that called it.
cos::Document open(const std::string& text) { return cos::testing::open_text(text).value(); }

// Matches self-closing popup elements alone. It lets two exports be compared where one document
// has pop-ups and the other has none.
std::string without_popups(const std::string& xfdf) {
    return std::regex_replace(xfdf, std::regex("<popup [^>]*/>"), "");
}

// Returns the whole /Annots list of the first page in order, widgets and pop-ups included, so
// callers filter for themselves. It expects a direct array that holds nothing but references.
std::vector<cos::Reference> listed_comments(const cos::Document& document) {
    std::vector<cos::Reference> refs;
    const auto page = cos::collect_pages(document).at(0);
    for (const cos::Object& element : *cos::dict_get(page.dict, "Annots")->as_array()) {
        refs.push_back(*element.as_ref());
    }
    return refs;
}

// A field that is missing and one without a value both give "-", which none of the expected values
// equals.
std::string first_value_of(const cos::Document& document, std::string_view name) {
    for (const auto& field : forms::read_form_fields(document).fields) {
        if (field.name == name && !field.value.empty()) return field.value.front();
    }
    return "-";
}

// Every comment was replaced in place, but the Redact, which stays and gets
// an unnamed twin.
void expect_one_comment_per_name(const cos::Document& document, std::size_t names) {
    std::map<std::string, int> seen;
    std::size_t unnamed_redacts = 0;
    for (const cos::Reference& ref : listed_comments(document)) {
        const cos::Dictionary dict = *cos::get_object(document, ref.number)->as_dict();
        // Widgets and pop-ups have no /NM and are passed over by the subtype test, so what remains
        // without a name is the Redact's twin.
        if (const cos::Object* nm = cos::dict_get(dict, "NM")) {
            ++seen[nm->as_string()->bytes];
        } else if (cos::dict_get(dict, "Subtype")->is_name("Redact")) {
            ++unnamed_redacts;
        }
    }
    // For the caller's 19 names, c0 to c16 and r1 and r2, a lost comment lowers the size and a
    // duplicated one raises its count above 1.
    EXPECT_EQ(seen.size(), names);
    for (const auto& [name, count] : seen) EXPECT_EQ(count, 1) << name;
    EXPECT_EQ(unnamed_redacts, 1u);
}

// MuPDF draws each comment (pop-ups and sounds aside) inside its rectangle, without a
// warning, from the saved imported document.
void expect_drawn(const cos::Document& document) {
    // The document is saved and rendered from those bytes, so the check covers what another
    // program would see and not the objects in memory. A failed ASSERT leaves this helper only;
    // the calling test goes on.
    auto saved = cos::save_document(document, {});
    ASSERT_TRUE(saved);
    const auto page = annot::testing::render_first_page(std::string(saved->begin(), saved->end()));
    ASSERT_FALSE(page.failed);
    EXPECT_TRUE(page.warnings.empty()) << page.warnings.front();
    for (const cos::Reference& ref : listed_comments(document)) {
        const cos::Dictionary dict = *cos::get_object(document, ref.number)->as_dict();
        if (!cos::dict_get(dict, "NM")) continue;  // widgets and pop-ups
        const std::string subtype(*cos::dict_get_name(dict, "Subtype"));
        SCOPED_TRACE(subtype);
        if (subtype == "Sound") continue;  // the comment library draws no sound icon
        // The normal appearance must be a reference to a stream, made by the import, as the source
        // comments have no /AP.
        const cos::Object* ap = cos::dict_get(dict, "AP");
        ASSERT_TRUE(ap && ap->as_dict());
        const cos::Object* normal = cos::dict_get(*ap->as_dict(), "N");
        ASSERT_TRUE(normal && normal->as_ref());
        EXPECT_TRUE(cos::get_object(document, normal->as_ref()->number)->as_stream());
        const auto rect = cos::read_rect(document, cos::dict_get(dict, "Rect"));
        ASSERT_TRUE(rect);
        // Looks for a single inked point, in whole units, which proves that something was drawn
        // but not what. An 80 by 80 square takes at most 6,400 probes. The break leaves the inner
        // loop, so the outer condition tests inked as well.
        bool inked = false;
        for (int x = static_cast<int>(rect->x0); x < static_cast<int>(rect->x1) && !inked; ++x) {
            for (int y = static_cast<int>(rect->y0); y < static_cast<int>(rect->y1); ++y) {
                if (page.inked(x, y)) {
                    inked = true;
                    break;
                }
            }
        }
        EXPECT_TRUE(inked);
    }
}

TEST(ImportRoundTrip, XfdfBringsBackEveryCommentReplyPopupAndValue) {
    const Fixture fixture = documents();
    const cos::Document original = open(fixture.with_comments);
    const std::string exported = export_xfdf(original, true, true, "form.pdf");
    cos::Document target = open(fixture.bare);
    // A view into exported, which has to stay alive and unchanged until the second import near the
    // end.
    const auto bytes =
        std::span(reinterpret_cast<const std::uint8_t*>(exported.data()), exported.size());
    const auto summary = import_comment_and_form_data(target, bytes);
    ASSERT_TRUE(summary);
    // The 17 comments and two replies are counted; the pop-ups are not.
    EXPECT_EQ(summary->comments, 19u);
    EXPECT_EQ(summary->fields, 2u);
    // The strictest check here: exporting the filled target must give the same text as the
    // original, so any exported property lost or altered on the way shows up.
    EXPECT_EQ(export_xfdf(target, true, true, "form.pdf"), exported);
    EXPECT_EQ(first_value_of(target, "name"), "Ada");
    EXPECT_EQ(first_value_of(target, "agree"), "Yes");
    const std::vector<cos::Reference> refs = listed_comments(target);
    std::size_t popups = 0;
    for (const cos::Reference& ref : refs) {
        const cos::Dictionary dict = *cos::get_object(target, ref.number)->as_dict();
        if (const cos::Object* popup = cos::dict_get(dict, "Popup")) {
            ASSERT_TRUE(popup->as_ref());  // an annotation of its own, listed on the page
            // A pop-up that was created but not listed in /Annots would not belong to the page, so
            // the reference alone isn't enough.
            EXPECT_NE(std::ranges::find(refs, *popup->as_ref()), refs.end());
            ++popups;
        }
    }
    // One for each of the 17 comments and none for the replies.
    EXPECT_EQ(popups, 17u);
    expect_drawn(target);

    // Importing the same data again must find the comments by name and replace them. It comes
    // after the drawing check, since it adds the second Redact.
    ASSERT_TRUE(import_comment_and_form_data(target, bytes));
    expect_one_comment_per_name(target, 19);
}

TEST(ImportRoundTrip, FdfBringsBackEveryCommentWithoutPopups) {
    const Fixture fixture = documents();
    const cos::Document original = open(fixture.with_comments);
    const auto exported = export_fdf(original, true, true, "form.pdf");
    ASSERT_TRUE(exported);
    cos::Document target = open(fixture.bare);
    const auto summary = import_comment_and_form_data(target, *exported);
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->comments, 19u);
    // The target has no pop-ups while the original has 17, so they are removed from both texts
    // before the comparison; the rest must match exactly.
    EXPECT_EQ(without_popups(export_xfdf(target, true, true, "form.pdf")),
              without_popups(export_xfdf(original, true, true, "form.pdf")));
    // Checks the objects themselves, because the comparison above would hide pop-ups that were
    // made by mistake.
    for (const cos::Reference& ref : listed_comments(target)) {
        EXPECT_EQ(cos::dict_get(*cos::get_object(target, ref.number)->as_dict(), "Popup"), nullptr);
    }
    EXPECT_EQ(first_value_of(target, "name"), "Ada");
    expect_drawn(target);
    // The second import checks that FDF comments are matched by name too, with no duplicates
    // beyond the Redact's twin.
    ASSERT_TRUE(import_comment_and_form_data(target, *exported));
    expect_one_comment_per_name(target, 19);
}

}  // namespace
}  // namespace ts::xfdf
