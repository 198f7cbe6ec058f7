/*
 * Runs the whole optimizer on small built documents and checks what a caller can observe: the
 * sequence of progress reports, the final report or error text, and which objects changed.
 * Recorder serves the tests that look at progress or cancel at a chosen report; the others pass a
 * function that always answers true. Inputs are shaped so that a pass that ran, or failed to run,
 * against expectation shows up in a count or in changed_objects.
 */
#include "optimize/driver.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "optimize/space_audit.hpp"
#include "optimize/testing/object_text.hpp"
#include "optimize/testing/page_files.hpp"

namespace ts::optimize {
namespace {

using testing::build_document;
using testing::object_text;
using testing::one_page_document;
using testing::TestObject;

// One byte per pixel, row by row, which is the layout of an 8-bit DeviceGray image: size 64 gives
// the 4096 bytes that a 64 by 64 image needs.
std::string smooth_gray(unsigned size) {
    std::string out(std::size_t{size} * size, '\0');
    for (std::size_t i = 0; i < out.size(); ++i) {
        // The gray value rises by up to 100 across a row and up to 50 down the rows. For size 64
        // the first pixel is 60 and the last is 60 + 98 + 49 = 207, so the sum always fits in a
        // byte.
        out[i] = static_cast<char>(60 + (i % size) * 100 / size + (i / size) * 50 / size);
    }
    return out;
}

// The function from fn() keeps a pointer to this object, so the Recorder has to stay alive and in
// place while the optimizer runs.
struct Recorder {
    std::vector<OptimizeProgress> seen;
    std::size_t stop_at = SIZE_MAX;  // answer false at this report
    OptimizeProgressFn fn() {
        return [this](const OptimizeProgress& p) {
            seen.push_back(p);
            // The report has just been added, so size() - 1 is its index counted from 0. With
            // stop_at 0 the first report is refused, yet still recorded; the default SIZE_MAX is
            // never reached.
            return seen.size() - 1 != stop_at;
        };
    }
};

TEST(RunOptimizer, NoPageTreeChangesNothing) {
    // The catalog has no /Pages. Stream 4 is unfiltered and 500 bytes long, enough for the Flate
    // pass, so an empty changed_objects shows that the run ended before the clean-up.
    cos::Document doc = build_document(
        {{1, "<< /Type /Catalog >>", "", false}, {4, "/Thumb 1", std::string(500, 'a')}});
    Recorder recorder;
    const auto result = run_optimizer(doc, OptimizeSettings{}, recorder.fn());
    ASSERT_FALSE(result);
    EXPECT_EQ(optimize_error_text(result.error()), "the document has no page tree");
    EXPECT_TRUE(doc.changed_objects.empty());
    EXPECT_TRUE(recorder.seen.empty());
}

TEST(RunOptimizer, WithoutImagesReportsTheEmptyImageStepThenCleaningUp) {
    cos::Document doc = one_page_document("/Thumb 4 0 R", {{4, "", std::string(500, 'a')}});
    Recorder recorder;
    const auto report = run_optimizer(doc, OptimizeSettings{}, recorder.fn());
    ASSERT_TRUE(report);
    EXPECT_EQ(recorder.seen,
              (std::vector<OptimizeProgress>{ImagesProgress{0, 0}, CleaningUpProgress{}}));
    EXPECT_EQ(report->thumbnails_discarded, 1u);
    // This is object 4, the former thumbnail: the page lost its reference, but the object remains
    // and the Flate pass still encodes it.
    EXPECT_EQ(report->streams_flate_encoded, 1u);
}

TEST(RunOptimizer, CancellingAtTheFirstReportChangesNothing) {
    cos::Document doc = one_page_document("/Thumb 4 0 R", {{4, "", std::string(500, 'a')}});
    Recorder recorder;
    // The first report comes from the image step, ahead of the clean-up, so neither the thumbnail
    // entry nor the long stream has been touched when the run stops.
    recorder.stop_at = 0;
    const auto result = run_optimizer(doc, OptimizeSettings{}, recorder.fn());
    ASSERT_FALSE(result);
    EXPECT_EQ(optimize_error_text(result.error()), "the optimization was cancelled");
    EXPECT_TRUE(doc.changed_objects.empty());
}

TEST(RunOptimizer, ImagesGoInObjectOrderWhateverOrderThePagesDrawThem) {
    const std::string image =
        "/Subtype /Image /Width 64 /Height 64 /ColorSpace /DeviceGray /BitsPerComponent 8";
    // The page draws object 12 first, as /A, and object 5 second, as /B. Refusing the report with
    // index 1 leaves one image done, so finding 5 changed and 12 unchanged proves that the object
    // number sets the order.
    cos::Document doc =
        one_page_document("/Contents 4 0 R /Resources << /XObject << /A 12 0 R /B 5 0 R >> >>",
                          {{4, "", "q 72 0 0 72 0 0 cm /A Do Q q 72 0 0 72 100 0 cm /B Do Q"},
                           {5, image, smooth_gray(64)},
                           {12, image, smooth_gray(64)}});
    Recorder recorder;
    recorder.stop_at = 1;  // before the second image
    const auto result = run_optimizer(doc, OptimizeSettings{}, recorder.fn());
    ASSERT_FALSE(result);
    EXPECT_EQ(recorder.seen.front(), OptimizeProgress(ImagesProgress{0, 2}));
    EXPECT_TRUE(doc.changed_objects.contains(5));
    EXPECT_FALSE(doc.changed_objects.contains(12));
}

TEST(RunOptimizer, ADirectCatalogSkipsTheCatalogPasses) {
    // There is no object 1: the catalog sits directly in the trailer text. It holds both a
    // structure tree and a print key, so the false and 0 expected below cannot come from a lack of
    // things to remove.
    cos::Document doc = build_document(
        {{2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>", "", false},
         {3, "<< /Type /Page /Parent 2 0 R /StructParents 1 >>", "", false}},
        "/Root << /Type /Catalog /Pages 2 0 R /StructTreeRoot << >> /ViewerPreferences << "
        "/Duplex /Simplex >> >>");
    OptimizeSettings settings;
    settings.discard_document_tags = true;
    settings.discard_print_settings = true;
    const auto report = run_optimizer(doc, settings, [](const OptimizeProgress&) { return true; });
    ASSERT_TRUE(report) << optimize_error_text(report.error());
    EXPECT_FALSE(report->tags_discarded);
    EXPECT_EQ(report->print_settings_discarded, 0u);
    EXPECT_NE(object_text(doc, 3).find("StructParents"), std::string::npos);
}

TEST(RunOptimizer, FillsTheReportOfEveryCleanUpPass) {
    // Gives the clean-up passes something to count. The content draws only /Im1, so /Im2 goes;
    // /Duplex and /NumCopies make two print keys; the link to page 8 has no target in a one-page
    // document; and no link uses the name /unused. The streams are all shorter than 64 bytes, so
    // none is Flate encoded.
    cos::Document doc = build_document({
        {1,
         "<< /Type /Catalog /Pages 2 0 R /StructTreeRoot 9 0 R /ViewerPreferences << /Duplex "
         "/Simplex /NumCopies 2 >> /Dests << /used [3 0 R] /unused [3 0 R] >> >>",
         "", false},
        {2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>", "", false},
        {3,
         "<< /Type /Page /Parent 2 0 R /Thumb 7 0 R /Contents 4 0 R /Resources << /XObject << "
         "/Im1 5 0 R /Im2 6 0 R >> >> /Annots [<< /Subtype /Link /Dest (used) >> << /Subtype "
         "/Link /Dest [8 /Fit] >>] >>",
         "", false},
        {4, "", "q /Im1 Do Q"},
        {5,
         "/Subtype /Image /Width 1 /Height 1 /BitsPerComponent 8 /ColorSpace /DeviceGray "
         "/Alternates []",
         "x"},
        {6, "/Subtype /Image /Width 1 /Height 1 /BitsPerComponent 8 /ColorSpace /DeviceGray", "y"},
        {7, "", "t"},
        {9, "<< /Type /StructTreeRoot >>", "", false},
    });
    OptimizeSettings settings;
    settings.discard_document_tags = true;
    settings.discard_print_settings = true;
    const auto report = run_optimizer(doc, settings, [](const OptimizeProgress&) { return true; });
    ASSERT_TRUE(report) << optimize_error_text(report.error());
    // Starts from the default values and is compared as a whole, so a count that is not set below
    // must still have its default.
    OptimizeReport expected;
    expected.images_examined = 1;  // too small to re-encode
    expected.xobjects_removed = 1;
    expected.thumbnails_discarded = 1;
    expected.alternate_images_discarded = 1;
    expected.tags_discarded = true;
    expected.print_settings_discarded = 2;
    expected.links_removed = 1;
    expected.destinations_removed = 1;
    EXPECT_EQ(*report, expected);
}

TEST(RunOptimizer, APassErrorEndsTheRun) {
    cos::Document doc = build_document({
        {1, "<< /Type /Catalog /Pages 2 0 R /ViewerPreferences 5 0 R >>", "", false},
        {2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>", "", false},
        {3, "<< /Type /Page /Parent 2 0 R >>", "", false},
        {5, "(text)", "", false},
    });
    OptimizeSettings settings;
    // Object 5 is read only when this pass is on; it is a string where a dictionary is needed.
    settings.discard_print_settings = true;
    const auto result = run_optimizer(doc, settings, [](const OptimizeProgress&) { return true; });
    ASSERT_FALSE(result);
    EXPECT_EQ(optimize_error_text(result.error()), "object 5 0 R is not a dictionary");
}

TEST(RunOptimizer, ASoftMaskIsNoCandidateEvenWhenDrawn) {
    const std::string image =
        "/Subtype /Image /Width 64 /Height 64 /ColorSpace /DeviceGray /BitsPerComponent 8";
    // Object 11 is drawn as /M and is also the /SMask of object 10. The total of 1 in the first
    // report shows that being drawn does not make it a candidate.
    cos::Document doc =
        one_page_document("/Contents 4 0 R /Resources << /XObject << /A 10 0 R /M 11 0 R >> >>",
                          {{4, "", "q 72 0 0 72 0 0 cm /A Do Q q 72 0 0 72 100 0 cm /M Do Q"},
                           {10, image + " /SMask 11 0 R", smooth_gray(64)},
                           {11, image, smooth_gray(64)}});
    Recorder recorder;
    ASSERT_TRUE(run_optimizer(doc, OptimizeSettings{}, recorder.fn()));
    EXPECT_EQ(recorder.seen.front(), OptimizeProgress(ImagesProgress{0, 1}));
}

TEST(RunOptimizer, WithEveryFlagOffOnlyTheXObjectCleanUpRuns) {
    // Holds work for the disabled passes: a thumbnail, an /Alternates entry, a link to a page that
    // does not exist, and 207 bytes of unfiltered content, which is long enough to encode.
    cos::Document doc = one_page_document(
        "/Thumb 5 0 R /Contents 4 0 R /Annots [<< /Subtype /Link /Dest [9 /Fit] >>] /Resources "
        "<< /XObject << /Im1 6 0 R /Im2 7 0 R >> >>",
        {{4, "", "/Im1 Do" + std::string(200, ' ')},
         {5, "", "t"},
         {6, "/Subtype /Image /Width 1 /Height 1 /BitsPerComponent 8 /Alternates []", "x"},
         {7, "/Subtype /Image /Width 1 /Height 1 /BitsPerComponent 8", "y"}});
    OptimizeSettings settings;
    settings.color_images.downsample = false;
    settings.gray_images.downsample = false;
    settings.merge_image_fragments = false;
    settings.discard_thumbnails = false;
    settings.discard_alternate_images = false;
    settings.encode_with_flate = false;
    settings.remove_invalid_links = false;
    settings.remove_unreferenced_destinations = false;
    const auto report = run_optimizer(doc, settings, [](const OptimizeProgress&) { return true; });
    ASSERT_TRUE(report);
    OptimizeReport expected;
    expected.images_examined = 1;
    expected.xobjects_removed = 1;
    EXPECT_EQ(*report, expected);
    // The one change is to the page, object 3, whose own /Resources lose the undrawn /Im2.
    EXPECT_EQ(doc.changed_objects.size(), 1u);
    EXPECT_TRUE(doc.changed_objects.contains(3));
}

TEST(RunOptimizer, HostileFilesEndCleanly) {
    std::string many_annots = "[";
    // No case defines object 7, so none of these links has a target and all 20000 are expected to
    // go.
    for (int i = 0; i < 20000; ++i) many_annots += "<< /Subtype /Link /Dest [7 0 R] >> ";
    many_annots += "]";
    struct Case {
        const char* name;
        std::vector<TestObject> objects;
        std::uint64_t links_removed;
    };
    // Cases supply objects 4 to 6 for the shared skeleton below. Object 5 serves there as both the
    // /Dests name tree and the page's /Annots, so whichever type a case gives it is wrong for one
    // of the two. In the last case objects 5 and 6 point to themselves, and a walk that followed
    // such links without a limit would never end.
    const std::vector<Case> cases = {
        {"damaged Flate content",
         {{4, "/Filter /FlateDecode", "this is not deflate data at all, not even close........"}},
         0},
        {"a huge /Length", {{4, "", "q Q"}, {5, "<< /Length 99999999999 >>", "", false}}, 0},
        {"a huge annotation array", {{5, many_annots, "", false}}, 20000},
        {"self-referencing name tree and outline",
         {{5, "<< /Kids [5 0 R] /Names [(a) [0 /Fit]] >>", "", false},
          {6, "<< /First 6 0 R /Next 6 0 R /Dest [99 /Fit] >>", "", false}},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cos::Document doc = build_document([&] {
            std::vector<TestObject> all = {
                {1, "<< /Type /Catalog /Pages 2 0 R /Names << /Dests 5 0 R >> /Outlines 6 0 R >>",
                 "", false},
                {2, "<< /Type /Pages /Kids [3 0 R] /Count 999999999 >>", "", false},
                {3,
                 "<< /Type /Page /Parent 2 0 R /Contents 4 0 R /Annots 5 0 R /Resources << "
                 "/XObject << /X 4 0 R >> >> >>",
                 "", false},
            };
            all.insert(all.end(), c.objects.begin(), c.objects.end());
            return all;
        }());
        const auto report =
            run_optimizer(doc, OptimizeSettings{}, [](const OptimizeProgress&) { return true; });
        ASSERT_TRUE(report) << optimize_error_text(report.error());
        EXPECT_EQ(report->links_removed, c.links_removed);
        // The audit also has to cope with the document after the run and return an entry for each
        // category.
        EXPECT_EQ(audit_space_usage(doc, doc.file_bytes->size()).size(), kSpaceCategoryCount);
    }
}

}  // namespace
}  // namespace ts::optimize
