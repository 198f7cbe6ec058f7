/*
 * Checks the reduction of a document from both ends. One group of tests builds the job by hand
 * from generated bytes, so it meets none of the refusals a session can raise, and watches the
 * phases, stops and failures of the run itself. The other group opens a document in an engine and
 * checks which sessions yield a job and that the run leaves the session's own document alone. The
 * reporter lambdas are the tests' view into a run: they see each phase as it comes and can end it
 * by returning false.
 */
#include "engine/optimize_job.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "cos/open.hpp"
#include "cos/testing/pdf_builder.hpp"
#include "engine/testing/session_fixtures.hpp"
#include "optimize/testing/many_pages.hpp"

namespace ts::engine {
namespace {

using testing::open_in;

cos::Document load_optimized(const cos::SharedBytes& bytes) {
    auto document = cos::load_document(bytes, cos::OpenCredentials::password(std::nullopt),
                                       std::uint64_t{1} << 30);
    EXPECT_TRUE(document.has_value());
    return std::move(*document);
}

// Needs no engine or session. The braces fill OptimizeJob by position, so this line has to follow
// the order of its fields.
OptimizeJob job_of(const cos::SharedBytes& bytes, std::vector<std::uint8_t> sanitize = {}) {
    return OptimizeJob{load_optimized(bytes), std::move(sanitize), cos::SaveOptions{}, {}};
}

// The phase kinds as the variant's index, and the optimizer's progress kinds
// as 10 + their index.
int phase_code(const OptimizePhase& phase) {
    if (const auto* progress = std::get_if<optimize::OptimizeProgress>(&phase)) {
        // The offset keeps the two numberings apart: a bare 2 is the merging phase, while 12 is
        // the optimizer's third kind of progress. Code 1 never comes out, since that index is the
        // optimizer's progress itself.
        return 10 + static_cast<int>(progress->index());
    }
    return static_cast<int>(phase.index());
}

TEST(OptimizeDocument, ReportsItsPhasesInOrder) {
    std::vector<int> phases;
    const auto result = optimize_document(job_of(optimize::testing::many_page_pdf(2)),
                                          [&](const OptimizePhase& phase) {
                                              phases.push_back(phase_code(phase));
                                              return true;
                                          });
    ASSERT_TRUE(result) << result.error().message();
    // User data, image 1 of 1, after the last image, cleaning up, merging, writing.
    EXPECT_EQ(phases, (std::vector<int>{0, 10, 10, 12, 2, 3}));
    EXPECT_EQ(result->report.thumbnails_discarded, 2u);
    EXPECT_EQ(result->report.xobjects_removed, 1u);
    EXPECT_TRUE(result->sanitized.empty());
}

TEST(OptimizeDocument, AStopAtAnyPhaseIsCancelled) {
    // The bound matches the six reports that ReportsItsPhasesInOrder lists for the same two-page
    // file. A phase more or less there changes this bound too: with a stop of 6, no report would
    // be refused and the run would succeed.
    for (std::size_t stop = 0; stop < 6; ++stop) {
        SCOPED_TRACE(stop);
        std::size_t seen = 0;
        // The post-increment compares the number of earlier calls. With stop = 2, calls 0 and 1
        // return true and the third returns false. Each round builds a new job because the run
        // consumes the one it is given.
        const auto result = optimize_document(job_of(optimize::testing::many_page_pdf(2)),
                                              [&](const OptimizePhase&) { return seen++ != stop; });
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error().message(), "cancelled");
    }
}

TEST(OptimizeDocument, OptimizerFailuresKeepTheirText) {
    cos::testing::PdfBuilder pdf;
    // A catalog without /Pages still loads, so the failure arises in the optimizer and not in
    // job_of.
    pdf.object(1, "<< /Type /Catalog >>");
    pdf.startxref(pdf.table(pdf.all_objects(), "/Size 2 /Root 1 0 R"));
    const auto result =
        optimize_document(job_of(pdf.bytes()), [](const OptimizePhase&) { return true; });
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().kind(), EngineError::Kind::Optimize);
    EXPECT_EQ(result.error().message(), "the document has no page tree");
}

TEST(OptimizeDocument, NothingToSanitizeIsNoFailure) {
    // Comments are asked for and there are none.
    const auto result = optimize_document(job_of(optimize::testing::many_page_pdf(1), {2, 200}),
                                          [](const OptimizePhase&) { return true; });
    ASSERT_TRUE(result) << result.error().message();
    EXPECT_TRUE(result->sanitized.empty());
}

TEST(OptimizeSaveOptions, RefusesWhatCannotBeRewritten) {
    Engine engine;
    const DocumentId id = open_in(engine, optimize::testing::many_page_pdf(1));
    EXPECT_EQ(optimize_save_options(engine, id + 1, {}, {}).error().message(), "no such document");

    Session& session = *find_session(engine, id);
    sign::SignatureInfo signature;
    signature.is_signed = true;
    // The session holds its signatures as a shared pointer to a const vector, so the test swaps in
    // a whole new list instead of changing the old one.
    session.signatures = std::make_shared<const std::vector<sign::SignatureInfo>>(
        std::vector<sign::SignatureInfo>{signature});
    EXPECT_EQ(reduce_file_size(engine, id, {}, {}).error().message(),
              "this document is signed: rewriting it would invalidate its signatures (save it "
              "incrementally instead)");

    // The signatures are emptied first so that the refusal seen next can only come from the absent
    // document, whose stored edit_error ends the message.
    session.signatures = std::make_shared<const std::vector<sign::SignatureInfo>>();
    session.document.reset();
    session.edit_error = "its cross-reference table is damaged";
    EXPECT_EQ(optimize_save_options(engine, id, {}, {}).error().message(),
              "this document can't be edited: its cross-reference table is damaged");
}

TEST(OptimizeSaveOptions, TheJobOwnsACopy) {
    Engine engine;
    const DocumentId id = open_in(engine, optimize::testing::many_page_pdf(1));
    auto job = optimize_save_options(engine, id, {}, {3});
    ASSERT_TRUE(job);
    // The settings passed in are defaults, so compression is switched on by optimize_save_options
    // itself.
    EXPECT_TRUE(job->save_options.compress);
    EXPECT_EQ(job->sanitize, std::vector<std::uint8_t>{3});
    ASSERT_TRUE(optimize_document(std::move(*job), [](const OptimizePhase&) { return true; }));
    // The run has finished on the moved job by now. An empty change list in the session shows that
    // the work was done on the job's document and not on the open one.
    EXPECT_TRUE(find_session(engine, id)->document->changed_objects.empty());
}

}  // namespace
}  // namespace ts::engine
