/*
 * Checks collect_annotations on small PDFs built in memory: which link actions are kept, dropped
 * or reduced to their bare action name, which subtypes become comments or attachments, and how
 * comments are ordered and limited. Most tests hand /Annots arrays to the fixture's collect, which
 * wraps them in a two-page document, opens it, builds a context and returns the filled summary.
 * Tests that need other limits or another page tree build the document themselves, but keep the
 * opened source in the same fixture member. The whole suite runs once for each source kind, so
 * both kinds must give the same results.
 */
#include "inspect/annotations.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "inspect/testing/sources.hpp"

namespace ts::inspect {
namespace {

using testing::SourceKind;

// Parameterised by the way the document is opened; a test reads GetParam() through collect or
// passes it to open_source itself.
class Annotations : public ::testing::TestWithParam<SourceKind> {
  protected:
    // Two pages (objects 3 and 4) whose /Annots are given; `extra` objects
    // from 10 on.
    StructureSummary collect(const std::string& first, const std::string& second = "[]",
                             std::map<std::uint32_t, std::string> extra = {}) {
        // Objects 1 to 4 are set after the caller's map is taken, so entries under those numbers
        // are overwritten. The name tree defines one destination, (here), which leads to the first
        // page; any other name is unresolvable.
        extra[1] =
            "<< /Type /Catalog /Pages 2 0 R /Names << /Dests << /Names [(here) [3 0 R /Fit]] >> >> "
            ">>";
        extra[2] = "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>";
        extra[3] = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 600 800] /Annots " + first + " >>";
        extra[4] = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 600 800] /Annots " + second + " >>";
        // Held in the fixture instead of a local, so the source stays open after collect returns,
        // until the next call replaces it or the test ends.
        source_ = testing::open_source(GetParam(), testing::pdf_of(extra));
        EXPECT_NE(source_, nullptr);
        StructureSummary summary;
        // ASSERT_NE cannot be used in a function that returns a value, so a failed open is
        // recorded above and an empty summary goes back instead of a null dereference.
        if (!source_) return summary;
        InspectContext context = build_inspect_context(*source_);
        collect_annotations(context, summary);
        return summary;
    }

    std::unique_ptr<InspectSource> source_;
};

// The size check does not end the test, so an empty list gives a default target rather than an
// index past the end; the caller's own comparison can then run.
LinkTarget only_link(const StructureSummary& summary) {
    EXPECT_EQ(summary.links.size(), 1u);
    return summary.links.empty() ? LinkTarget{} : summary.links[0].target;
}

TEST_P(Annotations, LinksAreKeptOrDropped) {
    struct Case {
        const char* name;
        std::string annot;
        std::optional<LinkTarget> target;  // none: dropped
    };
    // Object 3 is the first of /Kids, so (here) must resolve to page index 0 with the /Fit view.
    const LinkTarget go_to{
        LinkTarget::GoTo{Destination{0, DestinationView{DestinationView::Fit{}}}}};
    const auto other = [](std::string s) { return LinkTarget{LinkTarget::Other{std::move(s)}}; };
    // Every case is one link's entries beside /Subtype and /Rect. In the first, /Dest decides even
    // though it is bad and /A is good, so the link is dropped. A remote action whose file or page
    // cannot be used, such as page -1 or an empty /UF, is kept as Other under its action name. In
    // the layer case 20 0 R comes before any mode and is skipped, /OFF takes 21, /Toggle takes 22,
    // and the unknown /Other leaves 23 without a mode, so two states remain.
    const Case cases[] = {
        {"bad dest beside good action", "/Dest (nowhere) /A << /S /GoTo /D (here) >>",
         std::nullopt},
        {"named dest", "/Dest (here)", go_to},
        {"no /S", "/A << /URI (x) >>", std::nullopt},
        {"URI not a string", "/A << /S /URI /URI /name >>", std::nullopt},
        {"URI", "/A << /S /URI /URI (https://a.example) >>",
         LinkTarget{LinkTarget::Uri{"https://a.example"}}},
        {"GoTo without /D", "/A << /S /GoTo >>", std::nullopt},
        {"Launch", "/A << /S /Launch /F (x.exe) >>", other("Launch")},
        {"JavaScript", "/A << /S /JavaScript /JS (1) >>", other("JavaScript")},
        {"remote URL", "/A << /S /GoToR /F << /FS /URL /F (a.pdf) >> >>", other("GoToR")},
        {"remote without /D", "/A << /S /GoToR /F (a.pdf) >>",
         LinkTarget{LinkTarget::RemoteGoTo{"a.pdf", {}, std::nullopt}}},
        {"remote page -1", "/A << /S /GoToR /F (a.pdf) /D [-1 /Fit] >>", other("GoToR")},
        {"remote empty /UF", "/A << /S /GoToR /F << /UF () /F (a.pdf) >> >>", other("GoToR")},
        {"remote /F without /UF",
         "/A << /S /GoToR /F << /F (b.pdf) >> /D (chap) /NewWindow true >>",
         LinkTarget{LinkTarget::RemoteGoTo{
             "b.pdf", RemoteDestination{RemoteDestination::Named{"chap"}}, true}}},
        {"remote page 2", "/A << /S /GoToR /F (a.pdf) /D [2 /FitH 100] >>",
         LinkTarget{LinkTarget::RemoteGoTo{"a.pdf",
                                           RemoteDestination{RemoteDestination::Explicit{
                                               2, DestinationView{DestinationView::FitH{100.0f}}}},
                                           std::nullopt}}},
        {"layer states",
         "/A << /S /SetOCGState /State [20 0 R /OFF 21 0 R /Toggle 22 0 R /Other 23 0 R] >>",
         LinkTarget{LinkTarget::SetOcgState{
             {{OcgStateMode::Off, {21, 0}}, {OcgStateMode::Toggle, {22, 0}}}, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const StructureSummary summary =
            collect("[<< /Subtype /Link /Rect [1 2 3 4] " + c.annot + " >>]");
        // A dropped link must leave the list empty; there is then no target to compare.
        if (!c.target) {
            EXPECT_TRUE(summary.links.empty());
            continue;
        }
        EXPECT_EQ(only_link(summary), *c.target);
        // The flag must be set by the JavaScript action and by no other kept link in the table,
        // /Launch included.
        EXPECT_EQ(summary.has_javascript, std::string_view(c.name) == "JavaScript");
    }
    // Without /Rect no link; a malformed /Rect gives zeros.
    EXPECT_TRUE(collect("[<< /Subtype /Link /Dest (here) >>]").links.empty());
    // A /Rect that is present but is no array still counts as present: the link stays, with a zero
    // rectangle.
    const StructureSummary malformed = collect("[<< /Subtype /Link /Rect 5 /Dest (here) >>]");
    ASSERT_EQ(malformed.links.size(), 1u);
    EXPECT_EQ(malformed.links[0].rect, (Rect{0, 0, 0, 0}));
}

TEST_P(Annotations, LayerStatesReadOnlyTheFirst1024Elements) {
    // The mode name takes up element 0, so of the first 1024 elements 1023 are references,
    // although 2000 are listed. They all name object 20, which also shows that repeats are not
    // merged.
    std::string state = "/ON";
    for (int i = 0; i < 2000; ++i) state += " 20 0 R";
    const StructureSummary summary = collect(
        "[<< /Subtype /Link /Rect [0 0 1 1] /A << /S /SetOCGState /State [" + state + "] >> >>]");
    // A named copy is needed because target below refers into it; binding to the returned
    // temporary would leave a dangling reference.
    const LinkTarget link = only_link(summary);
    const auto& target = std::get<LinkTarget::SetOcgState>(link.value);
    EXPECT_EQ(target.states.size(), 1023u);
    // The action has no /PreserveRB, and the expected default is true.
    EXPECT_TRUE(target.preserve_radio_groups);
}

TEST_P(Annotations, CommentsAttachmentsAndIgnoredSubtypes) {
    // The first page's entries have positions 0 to 6: popup, no subtype, attachment with a file,
    // attachment without one, square, widget, watermark. Popup, widget and watermark give no
    // comment, which leaves four here and the circle on the second page.
    const StructureSummary summary = collect(
        "[<< /Subtype /Popup /Rect [0 0 1 1] >> << /Rect [0 0 1 1] >> "
        "<< /Subtype /FileAttachment /Rect [0 500 1 500] /FS << /F (a.txt) >> >> "
        "<< /Subtype /FileAttachment /Rect [0 0 1 100] >> "
        "<< /Subtype /Square /Rect [0 0 1 700] /C [1 (x) 0.5] /F 128 /Contents (a\\r\\nb\\rc) "
        "/M (D:20240102030405Z) /T (Ann) >> "
        "<< /Subtype /Widget /Rect [0 0 1 1] >> << /Subtype /Watermark /Rect [0 0 1 1] >>]",
        "[<< /Subtype /Circle /Rect [0 0 5 900] /C [1 0 0 1] /F 4 >>]");
    // Both file attachments are comments, but only the one with /FS is an attachment too. Its
    // locator holds the raw position 2 in /Annots, counting the entries that were skipped.
    ASSERT_EQ(summary.attachments.size(), 1u);
    EXPECT_EQ(summary.attachments[0].name, "a.txt");
    EXPECT_EQ(summary.attachments[0].locator,
              (AttachmentLocator{AttachmentLocator::Annotation{0, 2}}));
    ASSERT_EQ(summary.comments.size(), 5u);
    // Page 1 first, top edges downwards; page 2 after.
    EXPECT_EQ(summary.comments[0].subtype, "Square");
    EXPECT_EQ(summary.comments[0].annotation_index, 4u);
    // The string in /C [1 (x) 0.5] reads as 0 and does not spoil the other two components.
    EXPECT_EQ(summary.comments[0].colour, (std::array<float, 3>{1, 0, 0.5f}));
    // /F 128 is the Locked flag, bit 8; the circle's /F 4 is Print and must not count as locked.
    EXPECT_TRUE(summary.comments[0].locked);
    // Both CR LF and a lone CR come out as one LF.
    EXPECT_EQ(summary.comments[0].contents, "a\nb\nc");
    EXPECT_EQ(summary.comments[0].modified, "2024-01-02 03:04");
    EXPECT_EQ(summary.comments[0].author, "Ann");
    EXPECT_EQ(summary.comments[1].rect[3], 500.0f);
    EXPECT_EQ(summary.comments[2].rect[3], 100.0f);
    // Without /Subtype an annotation is still a comment, of no named kind.
    EXPECT_EQ(summary.comments[3].subtype, "");
    EXPECT_EQ(summary.comments[3].annotation_index, 1u);
    EXPECT_EQ(summary.comments[4].subtype, "Circle");
    EXPECT_EQ(summary.comments[4].page_index, 1u);
    // A /C of four components gives no colour at all.
    EXPECT_FALSE(summary.comments[4].colour.has_value());
    EXPECT_FALSE(summary.comments[4].locked);
}

TEST_P(Annotations, FreeTextColourQuadsAndMarks) {
    const StructureSummary summary = collect(
        "[<< /Subtype /FreeText /Rect [0 0 1 900] /C [1 1 1] /DA (0 0 1 rg /Helv 12 Tf) >> "
        "<< /Subtype /FreeText /Rect [0 0 1 800] /C [1 1 1] /DA (1 rg 0 0 0 rg) "
        "/IT /FreeTextTypeWriter >> "
        "<< /Subtype /Highlight /Rect [0 0 1 700] /QuadPoints [1 2 3 4 5 6 7 8 9 10 11 12] >> "
        "<< /Subtype /Stamp /Rect [0 0 1 600] /Name /TSCustomSignature >> "
        "<< /Subtype /Stamp /Rect [0 0 1 500] /Name /TSCheck >> "
        "<< /Subtype /Ink /Rect [0 0 1 400] /Subj (Signature) >>]");
    ASSERT_EQ(summary.comments.size(), 6u);
    // The rg operator in /DA wins over /C: blue text, not white.
    EXPECT_EQ(summary.comments[0].colour, (std::array<float, 3>{0, 0, 1}));
    EXPECT_FALSE(summary.comments[0].fill_and_sign_mark);
    // The black `0 0 0 rg` that follows a one-operand rg must not decide the colour; white is
    // expected.
    EXPECT_EQ(summary.comments[1].colour, (std::array<float, 3>{1, 1, 1}));
    EXPECT_TRUE(summary.comments[1].fill_and_sign_mark);
    // Twelve numbers make one quad of eight, and the four left over are dropped.
    ASSERT_EQ(summary.comments[2].quad_points.size(), 1u);
    EXPECT_EQ(summary.comments[2].quad_points[0][7], 8.0f);
    // The stamp's name decides: TSCustomSignature is no mark, TSCheck is one. The ink below counts
    // through its /Subj.
    EXPECT_FALSE(summary.comments[3].fill_and_sign_mark);
    EXPECT_TRUE(summary.comments[4].fill_and_sign_mark);
    EXPECT_TRUE(summary.comments[5].fill_and_sign_mark);
}

TEST_P(Annotations, SharedAnnotsAreReadOnce) {
    // One /Annots array of 3,000 comments shared by 1,000 pages: 3,000,000
    // entries if every page read it.
    std::map<std::uint32_t, std::string> objects{{1, "<< /Type /Catalog /Pages 2 0 R >>"}};
    std::string annots, kids;
    for (int i = 0; i < 3000; ++i) annots += "<< /Subtype /Square /Rect [0 0 1 1] >> ";
    objects[5] = "[" + annots + "]";
    for (std::uint32_t i = 0; i < 1000; ++i) {
        objects[10 + i] = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 1 1] /Annots 5 0 R >>";
        kids += std::to_string(10 + i) + " 0 R ";
    }
    objects[2] = "<< /Type /Pages /Kids [" + kids + "] /Count 1000 >>";
    source_ = testing::open_source(GetParam(), testing::pdf_of(objects));
    ASSERT_NE(source_, nullptr);
    InspectLimits limits;
    // The budget allows one reading of 3,000 entries but not 1,000 of them. Reading per page would
    // pass 3,000 comments on the second page and hit the list cap on the 17th, so neither limit
    // can produce the expected count by chance.
    limits.walk_elements = 100'000;
    limits.list_cap = 50'000;
    InspectContext context = build_inspect_context(*source_, limits);
    StructureSummary summary;
    collect_annotations(context, summary);
    ASSERT_EQ(summary.comments.size(), 3'000u);
    // The first page to list the shared array owns its comments.
    for (const InspectComment& comment : summary.comments) EXPECT_EQ(comment.page_index, 0u);
}

// A list longer than the reader takes at a time is read whole, each comment
// under its own place in the list, and a walk budget ending inside it stops
// at its last element.
TEST_P(Annotations, LongListsAreReadInOrderUpToTheWalkBudget) {
    // Against the 256-element chunk of walk_elements, 700 entries make chunks of 256, 256 and 188,
    // so the positions must carry over two chunk borders.
    constexpr std::size_t kListed = 700;
    std::string annots = "[";
    for (std::size_t i = 0; i < kListed; ++i)
        annots += "<< /Subtype /Square /Rect [0 0 1 " + std::to_string(i) + "] >> ";
    annots += "]";
    // The budgets end far past the list, one element into the second chunk, exactly at the first
    // chunk's end, and after a single element.
    const struct {
        std::uint64_t walk_elements;
        std::size_t read;
    } cases[] = {{100'000, kListed}, {257, 257}, {256, 256}, {1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.walk_elements);
        source_ = testing::open_source(
            GetParam(), testing::pdf_of({{1, "<< /Type /Catalog /Pages 2 0 R >>"},
                                         {2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"},
                                         {3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 1 1] "
                                             "/Annots " + annots + " >>"}}));
        ASSERT_NE(source_, nullptr);
        InspectLimits limits;
        limits.walk_elements = c.walk_elements;
        InspectContext context = build_inspect_context(*source_, limits);
        StructureSummary summary;
        collect_annotations(context, summary);
        ASSERT_EQ(summary.comments.size(), c.read);
        // Sorted by the top edge downwards: the last listed comes first.
        for (std::size_t k = 0; k < c.read; ++k) {
            // Entry i has top edge i, so sorting reverses the list. With 257 read, k = 0 expects
            // entry 256 and k = 256 expects entry 0.
            const std::size_t listed = c.read - 1 - k;
            EXPECT_EQ(summary.comments[k].annotation_index, listed);
            EXPECT_EQ(summary.comments[k].rect[3], static_cast<float>(listed));
        }
    }
}

TEST_P(Annotations, CommentsSortByPageThenTopEdgeKeepingTheOrderOfEqualEdges) {
    // Top edges drawn from a few values, so many are equal, on both pages;
    // the expected order is a stable sort of the annotation indexes.
    std::string first = "[", second = "[";
    for (std::size_t i = 0; i < 60; ++i) {
        // The edges cycle through 300, 0, 200, 400 and 100. Every third annotation goes to the
        // second page, so the first page gets 40 with each edge eight times and the second gets 20
        // with each edge four times.
        const float top = static_cast<float>((i * 7 + 3) % 5) * 100.0f;
        const std::string annot =
            "<< /Subtype /Square /Rect [0 0 1 " + std::to_string(static_cast<int>(top)) + "] >> ";
        (i % 3 == 0 ? second : first) += annot;
    }
    first += "]";
    second += "]";
    const StructureSummary summary = collect(first, second);
    ASSERT_EQ(summary.comments.size(), 60u);
    // A copy is sorted and compared with the summary, so any comment out of place makes the two
    // differ.
    std::vector<InspectComment> sorted = summary.comments;
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
        if (a.page_index != b.page_index) return a.page_index < b.page_index;
        if (a.rect[3] != b.rect[3]) return a.rect[3] > b.rect[3];
        // Equal edges fall back to the place in /Annots, which makes the expected order unique.
        return a.annotation_index < b.annotation_index;
    });
    EXPECT_EQ(summary.comments, sorted);
    EXPECT_EQ(summary.comments.front().page_index, 0u);
    EXPECT_EQ(summary.comments.front().rect[3], 400.0f);
    EXPECT_EQ(summary.comments.back().page_index, 1u);
    EXPECT_EQ(summary.comments.back().rect[3], 0.0f);
}

// Without this the TEST_P bodies would not run; source_name labels each instance.
INSTANTIATE_TEST_SUITE_P(Sources, Annotations,
                         ::testing::Values(SourceKind::Layer, SourceKind::Reader),
                         testing::source_name);

}  // namespace
}  // namespace ts::inspect
