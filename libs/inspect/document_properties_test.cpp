/*
 * Builds small one-page documents from text, runs the properties pass over them and compares the
 * resulting summary with what the entries should give. The fixture's `read` does the whole trip:
 * it fills in the catalog, page tree and page, opens the bytes as the source kind under test, sets
 * one page record and hands back the summary. The opened source stays in the fixture, because the
 * context is built from a reference to it. The suite is instantiated for two source kinds, so both
 * must give the same answers.
 */
#include "inspect/document_properties.hpp"

#include <gtest/gtest.h>

#include "inspect/testing/sources.hpp"

namespace ts::inspect {
namespace {

using testing::SourceKind;

class DocumentProperties : public ::testing::TestWithParam<SourceKind> {
  protected:
    // Objects 1 to 3 are overwritten here, so a test numbers its own objects from 4 upwards; the
    // tests below use 8 and 9.
    StructureSummary read(const std::string& catalog, const std::string& page_entries = "",
                          const std::string& trailer = "/Root 1 0 R",
                          std::map<std::uint32_t, std::string> objects = {}) {
        objects[1] = "<< /Type /Catalog /Pages 2 0 R " + catalog + " >>";
        objects[2] = "<< /Type /Pages /Kids [3 0 R] /Count 1 >>";
        objects[3] = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 600 800] " + page_entries + " >>";
        source_ = testing::open_source(GetParam(), testing::pdf_of(objects, trailer));
        EXPECT_NE(source_, nullptr);
        StructureSummary summary;
        // The pass takes the page records as given, so the one page is entered by hand before it
        // runs.
        summary.pages.push_back(SummaryPage{"1", {0, 0, 600, 800}, {600, 800}, 0});
        // EXPECT_NE records a failure but does not stop, so a source that did not open must not be
        // dereferenced below.
        if (!source_) return summary;
        InspectContext context = build_inspect_context(*source_);
        read_document_properties(context, summary);
        return summary;
    }

    std::unique_ptr<InspectSource> source_;
};

TEST_P(DocumentProperties, InfoAndMarks) {
    // `/Title ()` is present but empty and counts as no title. `/Marked 9 0 R` leads to `true`,
    // yet the document is expected to be unmarked: the value counts when it stands directly in the
    // dictionary, as the second read shows.
    StructureSummary summary =
        read("/MarkInfo << /Marked 9 0 R >>", "", "/Root 1 0 R /Info 8 0 R",
             {{8, "<< /Title () /Author (Ann) /Shop (Corner) >>"}, {9, "true"}});
    EXPECT_FALSE(summary.title.has_value());
    EXPECT_EQ(summary.author, "Ann");
    EXPECT_EQ(summary.custom_info,
              (std::vector<std::pair<std::string, std::string>>{{"Shop", "Corner"}}));
    EXPECT_FALSE(summary.marked);
    EXPECT_TRUE(read("/MarkInfo << /Marked true >>").marked);
    EXPECT_FALSE(read("").author.has_value());

    // A /Root that is no reference: the Info fields only.
    source_ = testing::open_reader(testing::pdf_of(
        {{1, "<< /Type /Catalog /Pages 2 0 R >>"},
         {2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"},
         {3, "<< /Type /Page /Parent 2 0 R /Annots [<< /Subtype /Square /Rect [0 0 1 1] >>] >>"},
         {8, "<< /Title (T) >>"}},
        "/Root << /Pages 2 0 R >> /Info 8 0 R"));
    if (source_) {
        InspectContext context = build_inspect_context(*source_);
        StructureSummary direct;
        read_document_properties(context, direct);
        EXPECT_EQ(direct.title, "T");
        // The page does carry a Square annotation; it stays unlisted because the pass cannot get a
        // catalog reference from this trailer.
        EXPECT_TRUE(direct.comments.empty());
    }
}

TEST_P(DocumentProperties, PageTransitions) {
    struct Case {
        const char* name;
        std::string entries;
        std::optional<PageTransition> transition;
    };
    PageTransition five;
    five.duration = 5.0f;
    five.style = TransitionStyle::None;
    five.direction = 0;
    // A negative `/Dur` is dropped without losing the record: the /Trans dictionary beside it
    // still yields the style.
    PageTransition dissolve;
    dissolve.style = TransitionStyle::Dissolve;
    dissolve.direction = 0;
    // 45 is not taken as a direction, so the expected value is 0 rather than the nearest right
    // angle.
    PageTransition wipe;
    wipe.style = TransitionStyle::Wipe;
    wipe.direction = 0;
    // `/Di /None` means no direction at all, which differs from 0. The out-of-range `/D -2` and
    // `/SS 0` both come back as 1.
    PageTransition no_direction;
    no_direction.direction = std::nullopt;
    no_direction.transition_duration = 1;
    no_direction.scale = 1;
    PageTransition vertical;
    vertical.horizontal = false;
    vertical.inward = false;
    vertical.opaque = true;
    vertical.direction = 270;
    vertical.transition_duration = 2.5f;
    const Case cases[] = {
        {"duration only", "/Dur 5", five},
        {"negative duration", "/Dur -1 /Trans << /S /Dissolve >>", dissolve},
        {"odd angle", "/Trans << /S /Wipe /Di 45 /Dm /H >>", wipe},
        {"no direction", "/Trans << /Di /None /D -2 /SS 0 >>", no_direction},
        {"all set", "/Trans << /Dm /V /M /O /B true /Di 270 /D 2.5 >>", vertical},
        {"nothing", "/Dur (x)", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const StructureSummary summary = read("", c.entries);
        // The string `(x)` is no usable duration and there is no /Trans, so the page gets no
        // record, not one full of defaults.
        if (!c.transition) {
            EXPECT_TRUE(summary.transitions.empty());
            continue;
        }
        ASSERT_EQ(summary.transitions.size(), 1u);
        EXPECT_EQ(summary.transitions[0], *c.transition);
    }
}

TEST_P(DocumentProperties, ScriptsAndEmbeddedFiles) {
    // An empty /JavaScript name tree is enough to set the flag, whereas an /OpenAction that is a
    // destination array is not.
    EXPECT_TRUE(read("/Names << /JavaScript << >> >>").has_javascript);
    EXPECT_FALSE(read("/OpenAction [3 0 R /Fit]").has_javascript);
    EXPECT_TRUE(read("/OpenAction << /S /JavaScript /JS (1) >>").has_javascript);
    // The names are given out of order on purpose: a.txt must stay second, with 1 in its locator,
    // so the list follows the file and is not sorted.
    const StructureSummary summary = read(
        "/Names << /EmbeddedFiles << /Names [(b.txt) << /F (b.txt) >> (a.txt) << /UF (a.txt) >>] "
        ">> >>");
    ASSERT_EQ(summary.attachments.size(), 2u);
    EXPECT_EQ(summary.attachments[1].name, "a.txt");
    EXPECT_EQ(summary.attachments[1].locator,
              (AttachmentLocator{AttachmentLocator::Named{"a.txt", 1}}));
    EXPECT_FALSE(summary.has_javascript);
}

INSTANTIATE_TEST_SUITE_P(Sources, DocumentProperties,
                         ::testing::Values(SourceKind::Layer, SourceKind::Reader),
                         testing::source_name);

}  // namespace
}  // namespace ts::inspect
