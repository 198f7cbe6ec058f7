/*
 * Tests reading, writing and refusing initial views against a small three-page document whose
 * catalog entries vary from case to case. Reading is checked by comparing whole records, so a
 * field changed by accident fails a case too. Writing is checked against the exact text of the
 * catalog object, which also pins the order of its keys.
 */
#include "organize/initial_view.hpp"

#include <gtest/gtest.h>

#include "organize/testing/fixture.hpp"

namespace ts::organize {
namespace {

// Three pages (3, 4, 5) and a catalog with `entries`.
cos::Document with_catalog(const std::string& entries) {
    // The page order makes objects 3, 4 and 5 the zero-based pages 0, 1 and 2. Objects 6 and 7 are
    // unused unless `entries` refers to them; they serve the cases with an indirect flag or an
    // indirect preferences dictionary.
    return testing::open_objects({
        {1, "<< /Type /Catalog /Pages 2 0 R " + entries + " >>"},
        {2, "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 /MediaBox [0 0 612 792] >>"},
        {3, "<< /Type /Page /Parent 2 0 R >>"},
        {4, "<< /Type /Page /Parent 2 0 R >>"},
        {5, "<< /Type /Page /Parent 2 0 R >>"},
        {6, "true"},
        {7, "<< /DisplayDocTitle true /FitWindow true >>"},
    });
}

// Object 1 is the catalog in every document that with_catalog builds.
std::string catalog_object_text(const cos::Document& document) {
    return cos::testing::written(*cos::get_object(document, 1));
}

TEST(ReadInitialView, ReadsTheCatalogEntries) {
    struct Case {
        std::string entries;
        InitialView view;
    };
    // Starts from the defaults and applies the change, so each case names only the fields it
    // expects to differ.
    const auto view = [](auto&& change) {
        InitialView v;
        change(v);
        return v;
    };
    // The cases pair usable entries with ones that must fall back, such as an unknown layout, an
    // empty language, a zoom of 0, a short XYZ array and a named destination. CenterWindow given
    // as 6 0 R is expected to stay false although object 6 is true.
    const Case cases[] = {
        {"", InitialView{}},
        {"/PageMode /FullScreen", view([](auto& v) { v.full_screen = true; })},
        {"/PageMode /UseThumbs /PageLayout /TwoColumnRight", view([](auto& v) {
             v.page_mode = PageMode::UseThumbs, v.page_layout = PageLayout::TwoColumnRight;
         })},
        {"/PageMode /UseNone /PageLayout /Other", InitialView{}},
        {"/Lang (en-US ) /ViewerPreferences << /HideToolbar true /CenterWindow 6 0 R /Direction "
         "/R2L >>",
         view([](auto& v) { v.lang = "en-US ", v.hide_toolbar = true, v.right_to_left = true; })},
        {"/Lang ()", InitialView{}},
        {"/OpenAction [4 0 R /XYZ 0 792 1]",
         view([](auto& v) { v.open_page = 1, v.open_view = OpenView::ActualSize; })},
        {"/OpenAction [5 0 R /XYZ null null 2.5]", view([](auto& v) {
             // Object 5 is the third page, hence index 2, and the factor 2.5 is 250 percent.
             v.open_page = 2, v.open_view = OpenView::Zoom, v.zoom_percent = 250;
         })},
        {"/OpenAction [5 0 R /XYZ null null 0]", view([](auto& v) { v.open_page = 2; })},
        {"/OpenAction [5 0 R /XYZ]", view([](auto& v) { v.open_page = 2; })},
        {"/OpenAction << /S /GoTo /D [4 0 R /FitBH 3] >>",
         view([](auto& v) { v.open_page = 1, v.open_view = OpenView::FitVisible; })},
        {"/OpenAction << /S /GoTo /D (named) >>", InitialView{}},
        {"/OpenAction [9 0 R /Fit]", view([](auto& v) { v.open_view = OpenView::FitPage; })},
        {"/OpenAction [5 /FitH 3]",
         view([](auto& v) { v.open_page = 5, v.open_view = OpenView::FitWidth; })},
        {"/OpenAction [-2 /FitV 3]", view([](auto& v) { v.open_view = OpenView::FitHeight; })},
        {"/OpenAction [3 0 R /FitR 0 0 1 1]", InitialView{}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(read_initial_view(with_catalog(c.entries)), c.view) << c.entries;
    }
}

// The two readers differ on purpose here: object 6 holds true, which display_doc_title finds by
// following the reference while the record's flag stays false. A preferences dictionary that is
// itself a reference works as well.
TEST(DisplayDocTitle, FollowsAReferenceThatTheRecordDoesNot) {
    const cos::Document document = with_catalog("/ViewerPreferences << /DisplayDocTitle 6 0 R >>");
    EXPECT_TRUE(display_doc_title(document));
    EXPECT_FALSE(read_initial_view(document).display_doc_title);
    EXPECT_FALSE(display_doc_title(with_catalog("")));
    EXPECT_TRUE(display_doc_title(with_catalog("/ViewerPreferences 7 0 R")));
}

TEST(SetInitialView, WritesTheRecordBack) {
    struct Case {
        const char* name;
        std::string entries;
        InitialView view;
        std::string catalog;
    };
    const auto view = [](auto&& change) {
        InitialView v;
        change(v);
        return v;
    };
    // Keys already in the catalog keep their place and new ones follow in the order they are set.
    // In "everything", ViewerPreferences therefore comes before PageMode, and the two flags from
    // object 7 disappear because the record has them false. "script kept" shows that an unrelated
    // action and an unrelated preference both survive a default record.
    const Case cases[] = {
        {"default removes",
         "/PageMode /UseOutlines /PageLayout /OneColumn /Lang (de) "
         "/OpenAction [4 0 R /Fit] /ViewerPreferences << /FitWindow true >>",
         InitialView{}, "<</Type /Catalog/Pages 2 0 R>>"},
        {"script kept",
         "/OpenAction << /S /JavaScript /JS (x) >> /ViewerPreferences << /PrintScaling /None "
         "/HideMenubar true >>",
         InitialView{},
         "<</Type /Catalog/Pages 2 0 R/OpenAction <</S /JavaScript/JS (x)>>"
         "/ViewerPreferences <</PrintScaling /None>>>>"},
        {"full screen wins", "",
         view([](auto& v) { v.full_screen = true, v.page_mode = PageMode::UseOC; }),
         "<</Type /Catalog/Pages 2 0 R/PageMode /FullScreen>>"},
        {"everything", "/ViewerPreferences 7 0 R", view([](auto& v) {
             // The spaces around the language are expected to be trimmed, and page index 2 to be
             // written as 5 0 R.
             v.page_mode = PageMode::UseAttachments, v.page_layout = PageLayout::TwoPageLeft,
             v.lang = " en-US ", v.center_window = true, v.hide_window_ui = true,
             v.right_to_left = true, v.open_page = 2, v.open_view = OpenView::FitWidth;
         }),
         "<</Type /Catalog/Pages 2 0 R/ViewerPreferences <</CenterWindow true/HideWindowUI true"
         "/Direction /R2L>>/PageMode /UseAttachments/PageLayout /TwoPageLeft/Lang (en-US)"
         "/OpenAction [5 0 R /FitH null]>>"},
        {"actual size", "", view([](auto& v) { v.open_view = OpenView::ActualSize; }),
         "<</Type /Catalog/Pages 2 0 R/OpenAction [3 0 R /XYZ null null 1]>>"},
        {"default view on page 2", "", view([](auto& v) { v.open_page = 1; }),
         "<</Type /Catalog/Pages 2 0 R/OpenAction [4 0 R /XYZ null null null]>>"},
        {"zoom clamped up", "",
         view([](auto& v) { v.open_view = OpenView::Zoom, v.zoom_percent = 10000; }),
         "<</Type /Catalog/Pages 2 0 R/OpenAction [3 0 R /XYZ null null 64]>>"},
        {"zoom clamped down", "",
         view([](auto& v) { v.open_view = OpenView::Zoom, v.zoom_percent = 0.5; }),
         "<</Type /Catalog/Pages 2 0 R/OpenAction [3 0 R /XYZ null null 0.01]>>"},
        {"blank language", "/Lang (x)", view([](auto& v) { v.lang = "   "; }),
         "<</Type /Catalog/Pages 2 0 R>>"},
        {"fit visible and height", "", view([](auto& v) { v.open_view = OpenView::FitVisible; }),
         "<</Type /Catalog/Pages 2 0 R/OpenAction [3 0 R /FitB]>>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh document, because set_initial_view changes the one it is given.
        cos::Document document = with_catalog(c.entries);
        ASSERT_TRUE(set_initial_view(document, c.view));
        EXPECT_EQ(catalog_object_text(document), c.catalog);
        testing::save_and_compare(document);
    }
}

// Compares records and not catalog text, so a value may be spelled differently after writing as
// long as it reads the same. The entries use only forms the record can hold in full; the
// coordinate in /FitV 3, for example, would be written back as null.
TEST(SetInitialView, RoundTripsWhatItReads) {
    for (const std::string entries :
         {"/PageMode /FullScreen", "/OpenAction [4 0 R /FitV null] /PageLayout /SinglePage",
          "/ViewerPreferences << /HideMenubar true /DisplayDocTitle true >> /Lang (fr)"}) {
        cos::Document document = with_catalog(entries);
        const InitialView view = read_initial_view(document);
        ASSERT_TRUE(set_initial_view(document, view));
        EXPECT_EQ(read_initial_view(document), view) << entries;
    }
}

TEST(SetInitialView, RefusesAPageOutsideTheDocument) {
    // The integer 5 is read as a zero-based index without a range check, so the refusal comes from
    // writing. The message counts from one and therefore names page 6.
    cos::Document document = with_catalog("/OpenAction [5 /Fit]");
    const InitialView view = read_initial_view(document);
    EXPECT_EQ(set_initial_view(document, view).error().message(), "page 6 does not exist");
    // The refusal happens before set_object, so no object is marked as changed.
    EXPECT_TRUE(document.changed_objects.empty());

    // Without a root there is no catalog: reading falls back to the default record, while writing
    // reports an error.
    cos::dict_remove(document.trailer, "Root");
    EXPECT_EQ(read_initial_view(document), InitialView{});
    EXPECT_EQ(set_initial_view(document, InitialView{}).error(), OrganizeError::no_page_tree());
}

}  // namespace
}  // namespace ts::organize
