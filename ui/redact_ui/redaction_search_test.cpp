// What a run of Find text and redact marks on a page: the words' ranges in
// word order, and pattern matches read across line breaks and widened to
// whole runs; pages it cannot read are counted, not taken as searched.
#include "ui/redact_ui/redaction_search.hpp"

#include <gtest/gtest.h>

namespace ts::ui {
namespace {

// The runs with their lines and the flags of a space before them.
text::PageText page_of(const std::vector<std::string>& texts,
                       const std::vector<std::uint32_t>& lines, const std::vector<bool>& spaces) {
    std::vector<text::TextRun> runs;
    float x = 0;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        text::TextRun run;
        run.text = texts[i];
        const float y = static_cast<float>(lines[i]) * 14.0f;
        const float width = 6.0f * static_cast<float>(texts[i].size());
        run.bbox = {x, y, x + width, y + 12.0f};
        x += width + 3.0f;
        runs.push_back(run);
    }
    auto page = text::PageText::from_sequences(std::move(runs), lines, spaces);
    EXPECT_TRUE(page.has_value()) << (page ? "" : page.error());
    return page.value_or(text::PageText{});
}

TEST(RedactionMatchRuns, WordsInWordOrderAndPatternsAcrossLines) {
    // "+1 555" ends a line, "123 4567 Ann" is the next.
    const text::PageText page = page_of({"+1", "555", "123", "4567", "Ann"}, {0, 0, 1, 1, 1},
                                        {false, true, false, true, true});
    RedactSearchQuery phone;
    phone.pattern = redact::PatternKind::PhoneNumbers;
    EXPECT_EQ(redaction_match_runs(page, phone),
              (std::vector<std::pair<std::size_t, std::size_t>>{{0, 3}}))
        << "the line break reads as one space";

    RedactSearchQuery words;
    words.words = {"Ann", "555"};
    EXPECT_EQ(redaction_match_runs(page, words),
              (std::vector<std::pair<std::size_t, std::size_t>>{{4, 4}, {1, 1}}));
    words.words = {"ann"};
    words.case_sensitive = true;
    EXPECT_TRUE(redaction_match_runs(page, words).empty());
    words.case_sensitive = false;
    EXPECT_EQ(redaction_match_runs(page, words).size(), 1u);
}

TEST(FindRedactionMarks, PagesThatCannotBeReadAreCounted) {
    RedactSearchJob job;
    job.document = cos::share_bytes(cos::Bytes{'n', 'o', 't', ' ', 'a', ' ', 'p', 'd', 'f'});
    job.pages.resize(3);
    job.query.words = {"x"};
    const RedactSearchFindings findings = find_redaction_marks(job);
    EXPECT_TRUE(findings.marks.empty());
    EXPECT_EQ(findings.unsearched_pages, 3u);
    EXPECT_FALSE(findings.cancelled);
    EXPECT_EQ(job.progress->load(), 3u);

    job.cancel->store(true);
    EXPECT_TRUE(find_redaction_marks(job).cancelled);
}

}  // namespace
}  // namespace ts::ui
