/*
 * Tests the removal pass on small two-page documents and scan_names on plain strings. Most cases
 * start from the same set of objects, replace or add one, run the pass and check both the count
 * and the document. In the usual setup stream 5 mentions only Im1, so Im2 stays open and the scan
 * has to go on to the later streams, where the case under test sits.
 */
#include "optimize/unused_xobjects.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "annot/comment_model.hpp"
#include "cos/stream.hpp"
#include "cos/testing/save_oracle.hpp"
#include "optimize/testing/object_text.hpp"
#include "optimize/testing/page_files.hpp"

namespace ts::optimize {
namespace {

using testing::build_document;
using testing::object_text;
using testing::TestObject;

// Returning true lets the pass continue at each report.
const OptimizeProgressFn kGoOn = [](const OptimizeProgress&) { return true; };

constexpr const char* kImageEntries = "/Subtype /Image /Width 1 /Height 1 /BitsPerComponent 8";

// Two pages (3 and 4) under tree 2; images 10 and 11, content 5 and 6.
std::vector<TestObject> unused_two_pages(std::string page3, std::string page4, std::string content5,
                                         std::string content6) {
    // Tests replace entries by position, so the order matters: index 0 is the catalog, 2 is page
    // 3, 5 is content stream 6 and 6 is image 10. Entries without a trailing false are written as
    // streams.
    return {
        {1, "<< /Type /Catalog /Pages 2 0 R >>", "", false},
        {2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>", "", false},
        {3, "<< /Type /Page /Parent 2 0 R /Contents 5 0 R " + page3 + " >>", "", false},
        {4, "<< /Type /Page /Parent 2 0 R /Contents 6 0 R " + page4 + " >>", "", false},
        {5, "", content5},
        {6, "", content6},
        {10, kImageEntries, "x"},
        {11, kImageEntries, "y"},
    };
}

// Handed to the pass as they stand, so a page object is examined even when its dictionary does not
// say /Type /Page.
const std::vector<cos::Reference> kTwoPages = {{3, 0}, {4, 0}};
const std::string kBoth = "/Resources << /XObject << /Im1 10 0 R /Im2 11 0 R >> >>";

struct UnusedPassRun {
    cos::Document document;
    OptimizeResult<std::uint64_t> removed;
};

UnusedPassRun run_unused(const std::vector<TestObject>& objects,
                         const OptimizeProgressFn& progress = kGoOn) {
    // The 0 is only a placeholder until the pass has run on the stored document.
    UnusedPassRun r{build_document(objects), 0};
    r.removed = remove_unused_xobjects(r.document, kTwoPages, progress);
    return r;
}

TEST(RemoveUnusedXObjects, RemovesWhatNoStreamNames) {
    // Only page 3 has resources, so it is the single owner, with both dictionaries held directly
    // in the page. Im2 appears in neither stream.
    UnusedPassRun r = run_unused(unused_two_pages(kBoth, "", "q /Im1 Do Q", "BT ET"));
    EXPECT_EQ(r.removed, 1u);
    EXPECT_NE(object_text(r.document, 3).find("<</XObject <</Im1 10 0 R>>>>"), std::string::npos);
    // The image object stays; only its entry went.
    EXPECT_TRUE(cos::get_object(r.document, 11)->as_stream());
}

// Each case must remove nothing and leave no changed object. The reasons differ: the name is
// found, the dictionary has no sole owner, the page does not qualify, or stream 6 makes the pass
// give up.
TEST(RemoveUnusedXObjects, KeepsOrGivesUpAsTheCasesAsk) {
    struct Case {
        const char* name;
        std::vector<TestObject> objects;
    };
    std::vector<Case> cases = {
        {"a slash and the name inside a string elsewhere",
         unused_two_pages(kBoth, "", "q /Im1 Do Q", "BT (/Im2) Tj ET")},
        {"shared resources",
         [] {
             auto o = unused_two_pages("/Resources 7 0 R", "/Resources 7 0 R", "/Im1 Do", "");
             // Object 7 is referenced by both pages, so its count is 2 and neither page may edit
             // it.
             o.push_back({7, "<< /XObject << /Im1 10 0 R /Im2 11 0 R >> >>", "", false});
             return o;
         }()},
        {"a DCT stream that is no image",
         [] {
             auto o = unused_two_pages(kBoth, "", "/Im1 Do", "");
             // Stream 6 is page content without /Subtype /Image, so its image codec leads to
             // giving up, not to passing over.
             o[5] = {6, "/Filter /DCTDecode", "not a jpeg"};
             return o;
         }()},
        {"a Crypt filter",
         [] {
             auto o = unused_two_pages(kBoth, "", "/Im1 Do", "");
             o[5] = {6, "/Filter [/Crypt]", "x"};
             return o;
         }()},
        {"a stream kept in an external file",
         [] {
             auto o = unused_two_pages(kBoth, "", "/Im1 Do", "");
             o[5] = {6, "/F (data.bin)", "x"};
             return o;
         }()},
        {"damaged Flate data",
         [] {
             auto o = unused_two_pages(kBoth, "", "/Im1 Do", "");
             // Nothing in the dictionary rules this stream out; the failure comes from the strict
             // decoding.
             o[5] = {6, "/Filter /FlateDecode", "not flate"};
             return o;
         }()},
        {"parameters that are not integers",
         [] {
             auto o = unused_two_pages(kBoth, "", "/Im1 Do", "");
             o[5] = {6, "/DecodeParms << /Predictor /Up >>", "x"};
             return o;
         }()},
        {"a page without /Type", unused_two_pages("", "", "/Im1 Do", "")},
    };
    // The last case's page 3 carries resources but no /Type.
    cases.back().objects[2] = {3, "<< /Parent 2 0 R /Contents 5 0 R " + kBoth + " >>", "", false};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UnusedPassRun r = run_unused(c.objects);
        EXPECT_EQ(r.removed, 0u);
        // A count of 0 alone would not show that no object was rewritten.
        EXPECT_TRUE(r.document.changed_objects.empty());
    }
}

TEST(RemoveUnusedXObjects, AJpegImageIsNotDecodedAndDoesNotStopTheRemoval) {
    auto objects = unused_two_pages(kBoth, "", "/Im1 Do", "");
    // Image 10 is reached only through the /XObject entry, so it is passed over although its data
    // is no JPEG. Im2 can then still be removed.
    objects[6] = {10, std::string(kImageEntries) + " /Filter /DCTDecode", "not a jpeg"};
    UnusedPassRun r = run_unused(objects);
    EXPECT_EQ(r.removed, 1u);
}

TEST(RemoveUnusedXObjects, OwnersOfEachMode) {
    // Mode 0: an XObject dictionary object; mode 1: a resources object.
    auto xobject_object = unused_two_pages("/Resources << /XObject 7 0 R >>", "", "/Im1 Do", "");
    xobject_object.push_back({7, "<< /Im1 10 0 R /Im2 11 0 R >>", "", false});
    UnusedPassRun r0 = run_unused(xobject_object);
    EXPECT_EQ(r0.removed, 1u);
    // The owner is object 7 itself, so the names are removed from its top level.
    EXPECT_EQ(object_text(r0.document, 7), "<</Im1 10 0 R>>");

    auto resources_object = unused_two_pages("/Resources 7 0 R", "", "/Im1 Do", "");
    resources_object.push_back(
        {7, "<< /Font << >> /XObject << /Im1 10 0 R /Im2 11 0 R /F 12 0 R >> >>", "", false});
    resources_object.push_back({12, "/Subtype /Form /BBox [0 0 1 1]", ""});
    UnusedPassRun r1 = run_unused(resources_object);
    EXPECT_EQ(r1.removed, 2u);
    EXPECT_EQ(object_text(r1.document, 7), "<</Font <<>>/XObject <</Im1 10 0 R>>>>");
}

TEST(RemoveUnusedXObjects, EscapedNamesCount) {
    // "#31" is the byte 49, "1", and "#6d" is 109, "m", so the two names read as Im1 and Im2.
    UnusedPassRun r = run_unused(unused_two_pages(kBoth, "", "/Im#31 Do /I#6d2 Do", ""));
    EXPECT_EQ(r.removed, 0u);
}

TEST(RemoveUnusedXObjects, StopsScanningOnceEveryNameIsSeen) {
    // Stream 6 cannot be decoded, which would give up; it is never reached
    // because stream 5 already names both candidates.
    auto objects = unused_two_pages(kBoth, "", "/Im1 Do /Im2 Do", "");
    // Streams are scanned in the order of their numbers, so 5 comes before 6.
    objects[5] = {6, "/Filter /FlateDecode", "not flate"};
    UnusedPassRun r = run_unused(objects);
    EXPECT_EQ(r.removed, 0u);
}

TEST(ScanNames, ReadsNamesUpToTheirDelimiters) {
    const std::unordered_set<std::string> candidates = {"Im1", "A", "B#", "Im2"};
    struct Case {
        std::string data;
        std::vector<std::string> used;
    };
    const std::vector<Case> cases = {
        {"/Im1 Do", {"Im1"}},  {"/Im1/A[/Im2]", {"A", "Im1", "Im2"}},
        {"/Im10 /Im", {}},     {"/B#", {"B#"}},  // a lone "#" is itself
        {"/B#2", {}},                            // "#2" lacks its second digit: "B#2"
        {"/Im#3", {}},                           // the escape needs both digits inside the data
        {"/I#6D1%c", {"Im1"}},                   // upper-case digits
        {"/Im1111111111", {}},                   // longer than every candidate
        {"(/A)", {"A"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        std::unordered_set<std::string> used;
        scan_names(std::span(reinterpret_cast<const std::uint8_t*>(c.data.data()), c.data.size()),
                   candidates, 3, used);
        EXPECT_EQ(used, std::unordered_set<std::string>(c.used.begin(), c.used.end()));
    }
}

TEST(RemoveUnusedXObjects, ReportsEvery64MiBAndCancelsUnchanged) {
    // One MiB above the report step, so stream 6 alone crosses the first mark.
    const std::string zeros(std::size_t{65} << 20, '\0');
    const cos::Stream packed = cos::new_flate_stream(
        {}, std::span(reinterpret_cast<const std::uint8_t*>(zeros.data()), zeros.size()));
    auto objects = unused_two_pages(kBoth, "", "/Im1 Do", "");
    // Only the compressed bytes are taken over; the filter entry is written anew here.
    objects[5] = {6, "/Filter /FlateDecode",
                  std::string(packed.raw_bytes().begin(), packed.raw_bytes().end())};
    int reports = 0;
    UnusedPassRun cancelled = run_unused(objects, [&](const OptimizeProgress& p) {
        EXPECT_TRUE(std::holds_alternative<CleaningUpProgress>(p));
        ++reports;
        return false;
    });
    // The first report already returns false, so a second one would mean that the scan went on
    // after the cancellation.
    EXPECT_EQ(reports, 1);
    ASSERT_FALSE(cancelled.removed);
    EXPECT_EQ(cancelled.removed.error(), OptimizeError(OptimizeError::Cancelled{}));
    EXPECT_TRUE(cancelled.document.changed_objects.empty());
}

TEST(RemoveUnusedXObjects, ClearTextMetadataInAnEncryptedFileGivesUp) {
    auto objects = unused_two_pages(kBoth, "", "/Im1 Do", "BT ET");
    // The reference from the catalog makes the metadata stream reachable; without it the walk
    // would not find object 7 and the pass would not judge it.
    objects[0] = {1, "<< /Type /Catalog /Pages 2 0 R /Metadata 7 0 R >>", "", false};
    objects.push_back({7, "/Type /Metadata /Subtype /XML", "<x:xmpmeta/>"});
    const cos::SharedBytes plain = build_document(objects).file_bytes;
    // The same document is encrypted twice, differing only in whether its metadata stays readable.
    // The second row shows that encryption by itself does not stop the removal.
    for (const auto& [options, removed] : std::vector<std::pair<std::string, std::uint64_t>>{
             {"--encrypt '' owner 256 --cleartext-metadata --", 0},
             {"--encrypt '' owner 256 --", 1}}) {
        SCOPED_TRACE(options);
        const cos::Bytes encrypted = cos::testing::qpdf_transform(*plain, options);
        auto document = cos::load_document(cos::share_bytes(encrypted),
                                           cos::OpenCredentials::password(std::string()),
                                           cos::kFullDecodeLimit);
        ASSERT_TRUE(document);
        // Page ids are read from the encrypted file, since its objects may be numbered differently
        // from kTwoPages.
        const auto pages = annot::page_object_ids(*document);
        ASSERT_TRUE(pages);
        EXPECT_EQ(remove_unused_xobjects(*document, *pages, kGoOn), removed);
    }
}

}  // namespace
}  // namespace ts::optimize
