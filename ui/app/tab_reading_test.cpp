// A document opened on the open worker lands with the reading the worker
// made of it (pages, initial view, link and comment areas, comment records,
// the session's links): the tab is the one the frame would have made
// itself, and the frames after it read none of it again.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/web_links.hpp"
#include "render/testing/pdf_builder.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/canvas/view_session_areas.hpp"
#include "ui/comments/comment_records.hpp"
#include "ui/document_files/document_tabs.hpp"
#include "ui/files/document_opening.hpp"
#include "ui/files/generated_document.hpp"
#include "ui/links/document_overlays.hpp"
#include "ui/shell/fake_shell.hpp"
#include "ui/testing/app_frames.hpp"
#include "ui/testing/sample_pdf_files.hpp"
#include "ui/testing/test_folder.hpp"

namespace ts::ui {
namespace {

// Three pages of mixed sizes, the second and third turned. Objects 3 to 5
// are the pages; with `comments`, the first page has a note and a reply to
// it, the second a link to the third and the third a square.
std::vector<std::uint8_t> three_pages(const std::string& catalog_entries, bool comments) {
    render::fixtures::PdfBuilder pdf;
    // The order of these reservations matters: the catalog and the page tree come first so that
    // the pages become objects 3 to 5. The open actions in documents() name pages by those
    // numbers, so another object added ahead of them would send the actions to the wrong place.
    const int catalog = pdf.reserve();
    const int tree = pdf.reserve();
    const int first = pdf.reserve();
    const int second = pdf.reserve();
    const int third = pdf.reserve();
    // Writes an indirect reference, such as "3 0 R" for object 3.
    const auto ref = [](int number) { return std::to_string(number) + " 0 R"; };
    // Left empty when `comments` is false, which gives pages with no /Annots entry at all.
    std::string first_annots;
    std::string second_annots;
    std::string third_annots;
    if (comments) {
        const int note = pdf.add(
            "<< /Type /Annot /Subtype /Text /Rect [20 700 40 720] /NM (n1) "
            "/T (Ann) /Contents (Check the figures) /P " +
            ref(first) + " >>");
        // /IRT names the note this one answers, so the note has to be added first to have a
        // number.
        const int reply = pdf.add(
            "<< /Type /Annot /Subtype /Text /Rect [20 700 40 720] /NM (n2) "
            "/T (Bo) /Contents (Done) /IRT " +
            ref(note) + " /P " + ref(first) + " >>");
        // The destination can name the third page before that page is written, because its number
        // is already reserved.
        const int link = pdf.add("<< /Type /Annot /Subtype /Link /Rect [50 50 150 80] /Dest [" +
                                 ref(third) + " /Fit] /P " + ref(second) + " >>");
        const int square = pdf.add(
            "<< /Type /Annot /Subtype /Square /Rect [10 10 60 60] /NM (s1) "
            "/Contents (Box) /P " +
            ref(third) + " >>");
        first_annots = " /Annots [" + ref(note) + " " + ref(reply) + "]";
        second_annots = " /Annots [" + ref(link) + "]";
        third_annots = " /Annots [" + ref(square) + "]";
    }
    // Building a page also adds its content stream to the file, a blue rectangle of 100 by 50
    // units, so each call creates a second object besides the page's own text.
    const auto page = [&](const std::string& entries, const std::string& annots) {
        return "<< /Type /Page /Parent " + ref(tree) + " " + entries + annots + " /Contents " +
               ref(pdf.add_stream("", "0 0 1 rg 20 20 100 50 re f")) + " >>";
    };
    pdf.set(first, page("/MediaBox [0 0 612 792]", first_annots));
    // The turned pages swap their sides when shown: 842 x 595 turned by 90 appears as 595 x 842,
    // and 200 x 100 turned by 270 as 100 x 200. Mixing up width and height would therefore show in
    // the comparison.
    pdf.set(second, page("/MediaBox [0 0 842 595] /Rotate 90", second_annots));
    pdf.set(third, page("/MediaBox [0 0 200 100] /Rotate 270", third_annots));
    pdf.set(tree, "<< /Type /Pages /Kids [" + ref(first) + " " + ref(second) + " " + ref(third) +
                      "] /Count 3 >>");
    pdf.set(catalog, "<< /Type /Catalog /Pages " + ref(tree) + " " + catalog_entries + " >>");
    return pdf.finish(catalog);
}

// One case of the table: `what` labels its failures, and `catalog_entries` is pasted into the
// catalog dictionary as it stands.
struct Document {
    std::string what;
    std::string catalog_entries;
    bool comments = false;
};

const std::vector<Document>& documents() {
    // The open actions cover both forms PDF allows, a bare destination array and a /GoTo action
    // dictionary. In [4 0 R /XYZ null null 2], object 4 is the second page, the nulls leave the
    // position unchanged and 2 is the zoom factor.
    static const std::vector<Document> table{
        {"plain", "", false},
        {"comments and a link", "", true},
        {"opens two-up at page 2 zoomed",
         "/PageLayout /TwoColumnLeft /OpenAction [4 0 R /XYZ null "
         "null 2] /PageMode /UseOutlines",
         true},
        {"opens single at page 3 fitting the width",
         "/PageLayout /SinglePage /OpenAction [5 0 R /FitH null] /PageMode /UseThumbs", false},
        {"opens covered at page 2 fitting the page",
         "/PageLayout /TwoPageRight /OpenAction << /S /GoTo /D [4 0 R /Fit] >>", true},
    };
    return table;
}

void expect_same_pages(const std::vector<PageInfo>& a, const std::vector<PageInfo>& b) {
    // The sizes must match before the loop indexes both vectors. A failed ASSERT_EQ leaves only
    // this helper, so the calling test goes on with its other checks.
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(a[i].x0, b[i].x0);
        EXPECT_EQ(a[i].y0, b[i].y0);
        EXPECT_EQ(a[i].x1, b[i].x1);
        EXPECT_EQ(a[i].y1, b[i].y1);
        EXPECT_EQ(a[i].width, b[i].width);
        EXPECT_EQ(a[i].height, b[i].height);
        EXPECT_EQ(a[i].rotation, b[i].rotation);
        EXPECT_EQ(a[i].label, b[i].label);
    }
}

// Areas are compared position by position, so the same areas in another order count as a
// difference. The indexes are compared as well, since they could differ even when the areas agree.
void expect_same_view_session(const ViewSession& a, const ViewSession& b) {
    expect_same_pages(a.pages, b.pages);
    ASSERT_EQ(a.comment_areas.size(), b.comment_areas.size());
    for (std::size_t i = 0; i < a.comment_areas.size(); ++i) {
        const CommentArea& x = a.comment_areas[i];
        const CommentArea& y = b.comment_areas[i];
        EXPECT_EQ(x.subtype, y.subtype);
        EXPECT_EQ(x.author, y.author);
        EXPECT_EQ(x.contents, y.contents);
        EXPECT_EQ(x.reply_to, y.reply_to);
        EXPECT_EQ(x.page, y.page);
        EXPECT_EQ(x.area, y.area);
    }
    ASSERT_EQ(a.link_areas.size(), b.link_areas.size());
    for (std::size_t i = 0; i < a.link_areas.size(); ++i) {
        EXPECT_EQ(a.link_areas[i].action, b.link_areas[i].action);
        EXPECT_EQ(a.link_areas[i].page, b.link_areas[i].page);
        EXPECT_EQ(a.link_areas[i].area, b.link_areas[i].area);
    }
    EXPECT_EQ(a.comment_index.order, b.comment_index.order);
    EXPECT_EQ(a.comment_index.starts, b.comment_index.starts);
    EXPECT_EQ(a.link_index.order, b.link_index.order);
    EXPECT_EQ(a.link_index.starts, b.link_index.starts);
}

// What the first view of the tab shows, besides its reading.
void expect_same_view(const ViewState& a, const ViewState& b) {
    EXPECT_EQ(a.page_count, b.page_count);
    EXPECT_EQ(a.current_page, b.current_page);
    EXPECT_EQ(a.back_history, b.back_history);
    EXPECT_EQ(a.page_heights, b.page_heights);
    EXPECT_EQ(a.zoom, b.zoom);
    EXPECT_EQ(a.zoom_mode, b.zoom_mode);
    EXPECT_EQ(a.two_up, b.two_up);
    EXPECT_EQ(a.continuous, b.continuous);
    EXPECT_EQ(a.cover_page, b.cover_page);
}

// The tab the worker's answer lands as is the one an open in the frame
// makes, and what the worker read of the session is what the frame's own
// readers would read of it now.
TEST(TabReading, TheWorkersReadingIsWhatTheFrameWouldRead) {
    TestFolder folder;
    for (const Document& d : documents()) {
        SCOPED_TRACE(d.what);
        const std::vector<std::uint8_t> bytes = three_pages(d.catalog_entries, d.comments);
        const std::string path = testing::write_file(folder.path() / "three.pdf",
                                                     std::string(bytes.begin(), bytes.end()));

        FakeShell shell;
        App queued = default_app();
        // This app has a window context, so its document arrives as a result that has to be waited
        // for below.
        queued.gui_context = shell.context().shared_from_this();
        open_paths(area_scope(queued), path);
        ASSERT_TRUE(
            testing::take_results_until(queued, [&] { return !queued.documents.tabs.empty(); }));
        // This app gets no window context, and its tab is there as soon as open_paths returns. It
        // supplies the expected values for the queued one.
        App at_once = default_app();
        open_paths(area_scope(at_once), path);
        ASSERT_EQ(at_once.documents.tabs.size(), 1u);

        DocumentTab& landed = queued.documents.tabs[0];
        const DocumentTab& made_here = at_once.documents.tabs[0];
        expect_same_pages(landed.pages, made_here.pages);
        expect_same_view(landed.view, made_here.view);
        EXPECT_EQ(queued.workspace.side_panel, at_once.workspace.side_panel);
        // Only the presence of a request is compared, not its content.
        EXPECT_EQ(queued.documents.full_screen_request.has_value(),
                  at_once.documents.full_screen_request.has_value());
        EXPECT_EQ(queued.workspace.mode, at_once.workspace.mode);
        ASSERT_EQ(queued.user_settings.recent_files.size(), 1u);
        EXPECT_EQ(queued.user_settings.recent_files, at_once.user_settings.recent_files);
        EXPECT_EQ(queued.user_settings.recent_files[0].pages, 3u);

        engine::Session& session = *session_of(queued.documents, landed.document_id);
        ASSERT_TRUE(session.cached_links.has_value()) << "read by the worker";
        // A copy, because the reset on the next line destroys the cached vector.
        const std::vector<annot::LinkInfo> links = *session.cached_links;
        // With the cache emptied, session_links has to read the links from the document again.
        // Otherwise the worker's list would be compared with itself.
        session.cached_links.reset();
        const std::vector<annot::LinkInfo>& read_now = engine::session_links(session);
        ASSERT_EQ(links.size(), read_now.size());
        for (std::size_t i = 0; i < links.size(); ++i) {
            EXPECT_EQ(links[i].page, read_now[i].page);
            EXPECT_EQ(links[i].index, read_now[i].index);
            EXPECT_EQ(links[i].action, read_now[i].action);
        }
        // Only the /Link annotation on the second page counts here; the note, the reply and the
        // square do not.
        EXPECT_EQ(links.size(), d.comments ? 1u : 0u);

        // The frame's own readers, on a tab that has read nothing yet.
        DocumentTab fresh = new_tab(landed.document_id, landed.pages, {});
        refresh_view_session(fresh, session);
        expect_same_view_session(landed.view_session, fresh.view_session);
        // The areas, and the records further down, carry the edit count they were read at. It must
        // equal the session's count, or the reading would belong to another state of the document.
        EXPECT_EQ(landed.view_session_edit, session.edit_count);
        refresh_comment_records(fresh.comment_reading, &session);
        EXPECT_EQ(landed.comment_reading.records, fresh.comment_reading.records);
        // The note, its reply and the square make three records; the link is not among them.
        EXPECT_EQ(landed.comment_reading.records.size(), d.comments ? 3u : 0u);
        EXPECT_EQ(landed.comment_reading.threads.replies, fresh.comment_reading.threads.replies);
        EXPECT_EQ(landed.comment_reading.records_edit, session.edit_count);
    }
}

// How a document comes to its tab: the edit count may move before it lands
// (a made document opens changed, reading colours repaint it) without
// making the frames read it again.
enum class Arrival { File, Made, ReadingColours };

TEST(TabReading, TheFramesAfterTheLandingReadNothingAgain) {
    TestFolder folder;
    const std::vector<std::uint8_t> bytes = three_pages("", true);
    const std::string path =
        testing::write_file(folder.path() / "three.pdf", std::string(bytes.begin(), bytes.end()));
    for (const Arrival arrival : {Arrival::File, Arrival::Made, Arrival::ReadingColours}) {
        SCOPED_TRACE(static_cast<int>(arrival));
        AppFrames frames;
        App& app = frames.app;
        // Set before the document is opened, because add_document_tab applies the reading colours
        // to the session while the tab is being made.
        if (arrival == Arrival::ReadingColours)
            app.user_settings.reading_params = render::ReadingParams{{255, 255, 255}, {0, 0, 0}};
        frames.start();
        if (arrival == Arrival::Made) {
            // The made document comes from the same bytes as the file, so the counts expected
            // below hold for all three arrivals.
            ASSERT_TRUE(open_generated_document(
                area_scope(app), "made.pdf",
                cos::share_bytes(cos::Bytes(bytes.begin(), bytes.end())), "made"));
        } else {
            open_paths(area_scope(app), path);
        }
        // The answer taken as the frame takes it, without drawing the tab.
        ASSERT_TRUE(testing::take_results_until(app, [&] { return !app.documents.tabs.empty(); }));
        // Both references must stay valid through the frames below, which holds only as long as no
        // tab is added or closed in them.
        const DocumentTab& tab = app.documents.tabs[0];
        const engine::Session& session = *session_of(app.documents, tab.document_id);
        // A plain file lands unedited at 0. The made document and the recoloured one land at 1,
        // which is the case where a reading tied to the old count would be thrown away.
        EXPECT_EQ(session.edit_count, arrival == Arrival::File ? 0u : 1u);
        ASSERT_EQ(tab.comment_reading.records.size(), 3u);
        // The generation and the two buffer addresses are marks to recognise the reading by: one
        // made again would be expected to change them. The pointers are only compared and not
        // followed, so it does no harm if the buffers are replaced.
        const std::uint64_t threads = tab.comment_reading.threads.generation;
        const CommentArea* areas = tab.view_session.comment_areas.data();
        const annot::LinkInfo* links = session.cached_links->data();

        // Several frames rather than one, so that a reading put off to a later frame is noticed
        // too.
        for (int i = 0; i < 3; ++i) frames.frame();
        EXPECT_EQ(tab.comment_reading.threads.generation, threads) << "the records were read again";
        EXPECT_EQ(tab.view_session.comment_areas.data(), areas) << "the areas were read again";
        // Checked again before the next line looks inside, since a frame could have emptied the
        // cache.
        ASSERT_TRUE(session.cached_links.has_value());
        EXPECT_EQ(session.cached_links->data(), links);
        // The note, the reply and the square; the link has its area in link_areas instead.
        EXPECT_EQ(tab.view_session.comment_areas.size(), 3u);
    }
}

}  // namespace
}  // namespace ts::ui
