// The word count worker over test-built files: known totals with and
// without the exclusions, its failures, cancelling and the one answer.
#include "ui/word_count_ui/word_count_job.hpp"

#include <gtest/gtest.h>

#include <limits>

#include "render/testing/pdf_builder.hpp"
#include "ui/word_count_ui/testing/word_count_pdf.hpp"

namespace ts::ui {
namespace {

using testing::KnownCounts;

cos::SharedBytes share(const std::vector<std::uint8_t>& bytes) {
    return cos::share_bytes(cos::Bytes(bytes.begin(), bytes.end()));
}

// Keeps the receiving end alive beside the job, so that a test can decide when either end goes
// away.
struct JobParts {
    WordCountJob job;
    js::ChannelReceiver<WordCountAnswer> receiver;
};

// Builds a job with the three exclusions off and no repaint callback. count_words accepts an empty
// callback, but it needs progress and cancel, so both are created here.
JobParts job_over(cos::SharedBytes bytes, std::uint64_t page_count,
                  std::vector<std::uint64_t> pages) {
    auto [sender, receiver] = js::make_channel<WordCountAnswer>();
    WordCountJob job(std::move(sender));
    job.document = std::move(bytes);
    job.page_count = page_count;
    job.pages = std::move(pages);
    // Starts at a value no test expects, so a later reading of 0 or 1 must have been stored by the
    // count itself.
    job.progress = std::make_shared<std::atomic<std::uint64_t>>(99);
    job.cancel = std::make_shared<std::atomic<bool>>(false);
    return {std::move(job), std::move(receiver)};
}

void expect_page(const PageWordCount& page, std::uint64_t index, KnownCounts known) {
    EXPECT_EQ(page.page_index, index);
    EXPECT_EQ(page.words, known.words) << "page " << index + 1;
    EXPECT_EQ(page.characters, known.characters) << "page " << index + 1;
    EXPECT_EQ(page.characters_without_spaces, known.characters_without_spaces)
        << "page " << index + 1;
}

// Runs the same bytes twice, and only page 2 may differ between the passes. Page 3 must give zeros
// both times, which is why the expected sums add just the first two pages.
TEST(WordCountJob, KnownWordsWithAndWithoutTheTaggedTable) {
    const cos::SharedBytes file = share(testing::known_words_pdf());
    for (const bool exclude : {false, true}) {
        SCOPED_TRACE(exclude ? "tables excluded" : "everything");
        JobParts parts = job_over(file, 3, {0, 1, 2});
        parts.job.exclude_tables = exclude;
        int repaints = 0;
        // Called synchronously from count_words on this thread, so a plain int captured by
        // reference is enough.
        parts.job.repaint = [&] { ++repaints; };
        const WordCountAnswer answer = count_words(parts.job);
        ASSERT_TRUE(answer.has_value()) << answer.error();
        ASSERT_EQ(answer->pages.size(), 3u);
        const KnownCounts two = exclude ? testing::kPageTwoWithoutTable : testing::kPageTwo;
        expect_page(answer->pages[0], 0, testing::kPageOne);
        expect_page(answer->pages[1], 1, two);
        expect_page(answer->pages[2], 2, {0, 0, 0});
        EXPECT_EQ(answer->words, testing::kPageOne.words + two.words);
        EXPECT_EQ(answer->characters, testing::kPageOne.characters + two.characters);
        EXPECT_EQ(answer->characters_without_spaces,
                  testing::kPageOne.characters_without_spaces + two.characters_without_spaces);
        EXPECT_EQ(answer->empty_pages, 1u) << "page 3 has no text and still counts";
        EXPECT_FALSE(answer->unclassified);
        EXPECT_EQ(parts.job.progress->load(), 3u);
        // Three pages give one report at the start, one ahead of each page and one at the end: 1 +
        // 3 + 1 = 5.
        EXPECT_GE(repaints, 5) << "at the start, before each page and at the end";
    }
}

// The first half tags the table with a custom type that the role map turns into Table, and expects
// the same words as for the standard type. The second half sets every exclusion on a file without
// tags and expects nothing to be dropped.
TEST(WordCountJob, ATableTypeTheRoleMapMapsIsExcludedAndUntaggedTextIsKept) {
    JobParts mapped = job_over(
        share(testing::known_words_pdf("MyTable", "/RoleMap << /MyTable /Table >>")), 3, {1});
    mapped.job.exclude_tables = true;
    const WordCountAnswer custom = count_words(mapped.job);
    ASSERT_TRUE(custom.has_value()) << custom.error();
    EXPECT_EQ(custom->words, testing::kPageTwoWithoutTable.words);

    // Untagged text counts whatever the options, and a file without a
    // structure tree has nothing unclassified.
    const std::vector<std::uint8_t> plain = render::fixtures::make_pdf(
        {{"/MediaBox [0 0 300 200]",
          "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >>",
          "BT /F1 12 Tf 20 150 Td (three plain words) Tj ET"}});
    JobParts untagged = job_over(share(plain), 1, {0});
    // With all three flags set the tag map is built, yet without a structure tree the unclassified
    // flag must stay false.
    untagged.job.exclude_tables = untagged.job.exclude_code = untagged.job.exclude_images = true;
    const WordCountAnswer all = count_words(untagged.job);
    ASSERT_TRUE(all.has_value()) << all.error();
    EXPECT_EQ(all->words, 3u);
    EXPECT_FALSE(all->unclassified);
}

// The first job checks that a lone index 1 is reported as page 1 and not as position 0 in the
// result. The second lists page 0 three times and must add its words once.
TEST(WordCountJob, OnePageAndRepeatedIndicesCountOnce) {
    const cos::SharedBytes file = share(testing::known_words_pdf());
    JobParts current = job_over(file, 3, {1});
    const WordCountAnswer one = count_words(current.job);
    ASSERT_TRUE(one.has_value());
    ASSERT_EQ(one->pages.size(), 1u);
    expect_page(one->pages[0], 1, testing::kPageTwo);

    JobParts repeated = job_over(file, 3, {0, 0, 1, 0});
    const WordCountAnswer twice = count_words(repeated.job);
    ASSERT_TRUE(twice.has_value());
    EXPECT_EQ(twice->pages.size(), 2u);
    EXPECT_EQ(twice->words, testing::kPageOne.words + testing::kPageTwo.words);
}

TEST(WordCountJob, FailuresEndTheJobWithoutTotals) {
    const cos::SharedBytes file = share(testing::known_words_pdf());
    // Each row stops the count at a different stage: the range check, the tag map and the text
    // extraction. The last two use the same unreadable bytes. With tables excluded the tag map
    // reads them first and its error comes back unchanged; without exclusions the map is skipped
    // and the extraction error gets a page prefix. The list {1, 0} starts at index 1, so that
    // prefix says page 2.
    const struct {
        const char* what;
        cos::SharedBytes bytes;
        std::uint64_t page_count;
        std::vector<std::uint64_t> pages;
        bool tables;
        std::string error;
    } cases[] = {
        {"a page past the end",
         file,
         3,
         {0, 3},
         false,
         "the word-count page range is out of bounds"},
        {"unreadable bytes for the tag map",
         share({'x'}),
         1,
         {0},
         true,
         "not a PDF file (no %PDF- header)"},
        {"unparseable bytes for the text",
         share({'x'}),
         2,
         {1, 0},
         false,
         "page 2: the document could not be parsed"},
    };
    for (const auto& c : cases) {
        JobParts parts = job_over(c.bytes, c.page_count, c.pages);
        parts.job.exclude_tables = c.tables;
        const WordCountAnswer answer = count_words(parts.job);
        ASSERT_FALSE(answer.has_value()) << c.what;
        EXPECT_EQ(answer.error(), c.error) << c.what;
    }
}

TEST(WordCountJob, ATreePastTheWalkLimitsIsKeptInTheCount) {
    // The cell's marked content lies 200 table levels deep, past the walk.
    std::string deep = "0";
    // Each pass wraps the previous text in one more Table element, so the innermost value, marked
    // content 0, ends up 200 levels down. It is the same id that the page's content stream gives
    // to its text.
    for (int i = 0; i < 200; ++i) deep = "<< /S /Table /Pg 3 0 R /K " + deep + " >>";
    render::fixtures::PdfBuilder pdf;
    // The order of these three reservations matters: the object texts below refer to the page tree
    // as 2 0 R and to the page as 3 0 R in plain text.
    const int catalog = pdf.reserve();
    const int tree = pdf.reserve();
    const int page = pdf.reserve();
    const int content =
        pdf.add_stream("", "BT /F1 12 Tf 20 150 Td /Span <</MCID 0>> BDC (cell words) Tj EMC ET");
    pdf.set(page,
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 200] /Resources << /Font << "
            "/F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >> /Contents " +
                std::to_string(content) + " 0 R >>");
    const int root = pdf.add("<< /Type /StructTreeRoot /K " + deep + " >>");
    pdf.set(tree, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.set(catalog,
            "<< /Type /Catalog /Pages 2 0 R /StructTreeRoot " + std::to_string(root) + " 0 R >>");
    JobParts parts = job_over(share(pdf.finish(catalog)), 1, {0});
    parts.job.exclude_tables = true;
    const WordCountAnswer answer = count_words(parts.job);
    ASSERT_TRUE(answer.has_value()) << answer.error();
    // The text does sit inside tables, but the walk stops before reaching it. The answer therefore
    // keeps both words and raises the flag instead of leaving them out silently.
    EXPECT_TRUE(answer->unclassified);
    EXPECT_EQ(answer->words, 2u) << "what could not be classified stays in the count";
}

TEST(WordCountJob, ACancelledJobAnswersSoBeforeAnyPage) {
    JobParts parts = job_over(share(testing::known_words_pdf()), 3, {0, 1, 2});
    parts.job.cancel->store(true);
    const WordCountAnswer answer = count_words(parts.job);
    EXPECT_EQ(answer.error(), "word count cancelled");
    // Reads 0 and not the initial 99 because count_words reports the start before it looks at the
    // cancel flag.
    EXPECT_EQ(parts.job.progress->load(), 0u);
}

TEST(WordCountJob, CancellingBetweenPagesStopsAtTheNextPage) {
    JobParts parts = job_over(share(testing::known_words_pdf()), 3, {0, 1, 2});
    std::shared_ptr<std::atomic<bool>> cancel = parts.job.cancel;
    std::shared_ptr<std::atomic<std::uint64_t>> progress = parts.job.progress;
    // The callback runs after the new progress value is stored and before the cancel flag is read.
    // Progress reaches 1 when page 0 is done and page 1 is next, so a cancel set here takes effect
    // in that same step and page 1 is never extracted.
    parts.job.repaint = [&] {
        if (progress->load() == 1) cancel->store(true);
    };
    EXPECT_EQ(count_words(parts.job).error(), "word count cancelled");
    EXPECT_EQ(progress->load(), 1u) << "the second page was not started";
}

TEST(WordCountJob, SumsSaturate) {
    constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
    WordCountResult result;
    // The two calls overflow each sum in a different way: words by (max - 1) + 2, characters by
    // max + 1, and characters without spaces by 5 + max, where the large operand comes second.
    add_page_count(result, {0, kMax - 1, kMax, 5});
    add_page_count(result, {1, 2, 1, kMax});
    EXPECT_EQ(result.words, kMax);
    EXPECT_EQ(result.characters, kMax);
    EXPECT_EQ(result.characters_without_spaces, kMax);
    EXPECT_EQ(result.pages.size(), 2u);
}

// Calls the worker body directly on the test thread, so the answer is already in the channel when
// the first receive runs and a deadline of now is enough.
TEST(WordCountJob, TheWorkerSendsOneAnswerAndIgnoresAGoneReceiver) {
    JobParts parts = job_over(share(testing::known_words_pdf()), 3, {0});
    run_word_count(std::move(parts.job));
    std::optional<WordCountAnswer> answer;
    ASSERT_EQ(parts.receiver.receive(std::chrono::steady_clock::now(), answer),
              js::ReceiveStatus::Value);
    EXPECT_EQ((*answer)->words, testing::kPageOne.words);
    // The job was moved into run_word_count and its sender went with it. Once that call is over
    // the channel is closed, which shows that no second answer follows.
    EXPECT_EQ(parts.receiver.receive(std::chrono::steady_clock::now(), answer),
              js::ReceiveStatus::Closed);

    // The receiver is moved into an inner scope and destroyed there, before the worker starts, so
    // the send meets a closed receiving end.
    JobParts orphan = job_over(share(testing::known_words_pdf()), 3, {0});
    { auto dropped = std::move(orphan.receiver); }
    run_word_count(std::move(orphan.job));  // no crash, nothing waits
}

}  // namespace
}  // namespace ts::ui
