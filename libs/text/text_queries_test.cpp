/*
 * Pins what the text queries answer on small pages built in memory, with no document behind them.
 * The pages come from two helpers: one takes runs with stated lines, flags, boxes and directions,
 * the other lays words out on a fixed grid so that boxes and run indices can be worked out by
 * hand. The tests go from joining and rectangles over hit tests, words and copying to search, then
 * to the case folding that search rests on. The last test walks through Unicode with ICU itself as
 * the reference.
 */
#include "text/text_queries.hpp"

#include <gtest/gtest.h>
#include <unicode/ucasemap.h>
#include <unicode/uchar.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/utf8.hpp"
#include "text/text_chars.hpp"

namespace ts::text {
namespace {

struct Run {
    std::string text;
    std::uint32_t line = 0;
    bool space = false;
    std::array<float, 4> box{};
    TextPoint direction{1, 0};
};

// Splits the runs into three parallel sequences with one entry per run. If the page is refused,
// the test is marked as failed and goes on with an empty page; the error is read only in that
// case, since gtest evaluates a message only when its check fails.
PageText make(const std::vector<Run>& runs) {
    std::vector<TextRun> out;
    std::vector<std::uint32_t> lines;
    std::vector<bool> spaces;
    for (const Run& r : runs) {
        TextRun t;
        t.text = r.text;
        t.bbox = r.box;
        t.direction32 = r.direction;
        out.push_back(t);
        lines.push_back(r.line);
        spaces.push_back(r.space);
    }
    auto text = PageText::from_sequences(std::move(out), std::move(lines), std::move(spaces));
    EXPECT_TRUE(text.has_value()) << text.error();
    return text.value_or(PageText{});
}

// Glyph runs of the words laid out left to right, one line per entry, 10
// units per glyph and 20 per line; words after the first get a space flag.
PageText lines_of(const std::vector<std::vector<std::string>>& lines) {
    std::vector<Run> runs;
    for (std::uint32_t l = 0; l < lines.size(); ++l) {
        float x = 0;
        const float y = 20.0f * static_cast<float>(l);
        for (std::size_t w = 0; w < lines[l].size(); ++w) {
            std::size_t pos = 0;
            const std::string& word = lines[l][w];
            // Steps by code point and not by byte, so a two-byte letter such as U+00C9 is one run,
            // 10 units wide. Only the first glyph of a later word gets the space flag.
            while (pos < word.size()) {
                const std::size_t start = pos;
                base::next_code_point(word, pos);
                runs.push_back({word.substr(start, pos - start),
                                l,
                                w > 0 && start == 0,
                                {x, y, x + 10, y + 10}});
                x += 10;
            }
            // The gap between words is 5 units of empty space and no run of its own: after "hello"
            // in runs 0 to 4, the next word starts at run 5 and x 55.
            x += 5;
        }
    }
    return make(runs);
}

// The indices asked for here lie beyond a page without runs, so they must be skipped and not read.
TEST(TextQueries, EmptyPageAnswersEmpty) {
    const PageText empty;
    EXPECT_EQ(join_text_runs(empty, 0, 5), "");
    EXPECT_TRUE(text_range_rects(empty, 0, 5).empty());
    EXPECT_FALSE(nearest_text_run(empty, {0, 0}).has_value());
    EXPECT_FALSE(word_run_range(empty, 0).has_value());
    EXPECT_TRUE(search_page_text(empty, "a", false, false, 10).empty());
    EXPECT_EQ(copy_selection_text(empty, std::vector<std::size_t>{0, 1}), "");
}

TEST(TextQueries, JoinPutsLineFeedsBetweenLinesAndSpacesWhereFlagged) {
    const PageText text = make({{"a", 0}, {"b", 0}, {"c", 1}, {"d", 1, true}});
    EXPECT_EQ(join_text_runs(text, 0, 4), "ab\nc d");
    EXPECT_EQ(join_text_runs(text, 1, 100), "b\nc d");
    EXPECT_EQ(join_text_runs(text, 3, 2), "");
}

TEST(TextQueries, RunListSpacesGapsInTheList) {
    const PageText text = lines_of({{"abcdefgh"}});
    // Run 7 does not follow 3, and 0 does not follow 7, so both get a space. 99 is beyond the
    // eight runs and drops out, and 1 follows 0 directly.
    const std::vector<std::size_t> runs{3, 7, 99, 0, 1};
    EXPECT_EQ(run_list_text(text, runs), "d h ab");
    const std::vector<std::size_t> consecutive{2, 3};
    EXPECT_EQ(run_list_text(text, consecutive), "cd");
}

TEST(TextQueries, RectanglesPerStretchOfOneLine) {
    const PageText text = lines_of({{"ab"}, {"cd"}});
    // Runs 1 and 2 are b and c: neighbours by index but on different lines, so each keeps its own
    // rectangle.
    const auto rects = text_range_rects(text, 1, 3);
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(rects[0], (TextRect{10, 0, 20, 10}));
    EXPECT_EQ(rects[1], (TextRect{0, 20, 10, 30}));
    // 0 and 1 merge into one rectangle 20 units wide. 3 and 2 share a line but are listed
    // backwards, which does not count as consecutive, so they stay apart and the total is three.
    const std::vector<std::size_t> listed{0, 1, 3, 2};
    const auto list_rects = run_list_rects(text, listed);
    ASSERT_EQ(list_rects.size(), 3u);
    EXPECT_EQ(list_rects[0], (TextRect{0, 0, 20, 10}));
}

TEST(TextQueries, RunsInRectTakeBoxCentres) {
    const PageText text = lines_of({{"ab"}, {"cd"}});
    // The box centres are (5, 5), (15, 5), (5, 25) and (15, 25). The corners are given bottom
    // right first, so their order must not matter; pulling x in to 14 drops b and d.
    EXPECT_EQ(runs_in_rect(text, {15, 25}, {0, 0}), (std::vector<std::size_t>{0, 1, 2, 3}));
    EXPECT_EQ(runs_in_rect(text, {14, 25}, {0, 0}), (std::vector<std::size_t>{0, 2}));
    EXPECT_EQ(runs_in_rect(text, {5, 5}, {5, 5}), (std::vector<std::size_t>{0}));  // edges count
    // The NaN gives way to the other corner's x, which leaves the single point (5, 5), the centre
    // of run 0.
    EXPECT_EQ(runs_in_rect(text, {std::nanf(""), 5}, {5, 5}), (std::vector<std::size_t>{0}));
}

TEST(TextQueries, NearestRunWeighsVerticalDistanceThreefold) {
    const PageText text = make({{"A", 0, false, {0, 10, 10, 20}}, {"B", 1, false, {20, 0, 30, 8}}});
    // B is level with this point but 15 to the right, so A wins with its 6. At (15, 4) A is 6
    // below, which alone weighs 18, against 5 for B.
    EXPECT_EQ(nearest_text_run(text, {5, 8}), 0u);   // 2 above A: score 6 ...
    EXPECT_EQ(nearest_text_run(text, {15, 4}), 1u);  // ... beats 5 left of B only when level
    // Both boxes are 5 away from x 15, and the earlier run wins the tie.
    const PageText tie = make({{"A", 0, false, {0, 0, 10, 10}}, {"B", 0, false, {20, 0, 30, 10}}});
    EXPECT_EQ(nearest_text_run(tie, {15, 5}), 0u);
}

TEST(TextQueries, WordAroundARunStopsAtSpacesLinesAndBlanks) {
    const PageText text = lines_of({{"hello", "world"}, {"next"}});
    // Run 5 carries a space flag and run 10 starts a line, so either one ends the word before it.
    // The pairs include their last run, unlike the half-open ranges that search returns.
    EXPECT_EQ(word_run_range(text, 2), (std::pair<std::size_t, std::size_t>{0, 4}));
    EXPECT_EQ(word_run_range(text, 5), (std::pair<std::size_t, std::size_t>{5, 9}));
    EXPECT_EQ(word_run_range(text, 10), (std::pair<std::size_t, std::size_t>{10, 13}));
    const PageText blank = make({{"a"}, {" "}, {"b"}, {"c"}});
    EXPECT_EQ(word_run_range(blank, 3), (std::pair<std::size_t, std::size_t>{2, 3}));
    // Asked about the blank itself, the range reaches over the words on both sides of it; asked
    // about run 3, it stops short of the blank.
    EXPECT_EQ(word_run_range(blank, 1), (std::pair<std::size_t, std::size_t>{0, 3}));
    EXPECT_FALSE(word_run_range(blank, 4).has_value());
}

TEST(TextQueries, CopyJoinsCellsOfARowWithTabs) {
    // Two table cells on one row, each its own line, and a line below.
    const PageText text = make({{"a", 0, false, {0, 0, 10, 10}},
                                {"b", 1, false, {100, 1, 110, 11}},
                                {"c", 2, false, {0, 20, 10, 30}}});
    // The boxes of a and b overlap in height, 0 to 10 against 1 to 11, so they form one row
    // although their lines differ. The selection lists b first, yet the row reads a first.
    EXPECT_EQ(copy_selection_text(text, std::vector<std::size_t>{1, 0, 2}), "a\tb\nc");
    // A right-to-left row starts at the right: the letter at x 100 comes before the one at x 0.
    const PageText arabic =
        make({{"\u0627", 0, false, {100, 0, 110, 10}}, {"\u0628", 1, false, {0, 0, 10, 10}}});
    EXPECT_EQ(copy_selection_text(arabic, std::vector<std::size_t>{1, 0}), "\u0627\t\u0628");
    // These boxes are level as well, but the text runs diagonally, so the two lines are not taken
    // for cells of one row.
    const PageText turned = make({{"a", 0, false, {0, 0, 10, 10}, {0.7f, -0.7f}},
                                  {"b", 1, false, {100, 0, 110, 10}, {0.7f, -0.7f}}});
    EXPECT_EQ(copy_selection_text(turned, std::vector<std::size_t>{0, 1}), "a\nb");
}

TEST(TextQueries, SearchTreatsLineChangesAsSpaces) {
    const PageText text = lines_of({{"the", "quick"}, {"brown", "fox"}});
    // "quick" is runs 3 to 7 and "brown" 8 to 12, hence [3, 13). The two spaces in the query match
    // the one line change between them.
    EXPECT_EQ(search_page_text(text, "QUICK  brown", false, false, 10),
              (std::vector<std::pair<std::size_t, std::size_t>>{{3, 13}}));
    EXPECT_TRUE(search_page_text(text, "QUICK brown", true, false, 10).empty());
    // A query of nothing but white space finds nothing, and neither does a maximum of zero.
    EXPECT_TRUE(search_page_text(text, "   ", false, false, 10).empty());
    EXPECT_TRUE(search_page_text(text, "the", false, false, 0).empty());
}

TEST(TextQueries, AStoredSearchTextFindsWhatBuildingOneFinds) {
    const PageText plain = lines_of({{"The", "\u039f\u0394\u039f\u03a3", "caf\u00c9"},
                                     {"\u0130stanbul", "cat."},
                                     {"concatenate", "cats"}});
    ASSERT_TRUE(plain.search_text().run_starts.empty());
    PageText stored = plain;
    stored.set_search_text(build_search_text(plain, false));
    // One start per run is what makes a stored text fit its page.
    ASSERT_EQ(stored.search_text().run_starts.size(), stored.size());
    struct Case {
        const char* query;
        bool case_sensitive, whole_word;
    } cases[] = {{"the \u03bf\u03b4\u03bf\u03c2", false, false},
                 {"caf\u00e9 istanbul", false, false},
                 {"cat", false, true},
                 {"cat", false, false},
                 {"CAT", true, false},
                 {"The", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        const auto found = search_page_text(stored, c.query, c.case_sensitive, c.whole_word, 10);
        EXPECT_EQ(found, search_page_text(plain, c.query, c.case_sensitive, c.whole_word, 10));
        // Two empty answers would agree without proving anything, so these queries must find
        // something. "CAT" with case kept matches nothing on this page and is exempt.
        if (!c.case_sensitive) {
            EXPECT_FALSE(found.empty());
        }
    }
    // A stored text that does not fit the runs is not trusted.
    PageText stale = plain;
    // One start for a page of many runs. A search that read this text would find no "cat", so
    // equal answers show that it was passed over.
    stale.set_search_text({U"zzz", {0}});
    EXPECT_EQ(search_page_text(stale, "cat", false, false, 10),
              search_page_text(plain, "cat", false, false, 10));
}

TEST(TextQueries, SearchMatchesDoNotOverlapAndStopAtTheMaximum) {
    const PageText text = lines_of({{"aaaa"}});
    // After [0, 2) the search goes on at run 2, so the overlapping [1, 3) is not reported.
    EXPECT_EQ(search_page_text(text, "aa", false, false, 10),
              (std::vector<std::pair<std::size_t, std::size_t>>{{0, 2}, {2, 4}}));
    EXPECT_EQ(search_page_text(text, "a", false, false, 3).size(), 3u);
}

TEST(TextQueries, WholeWordSearchSkipsMatchesInsideWords) {
    // The words start at runs 0, 11, 15, 19 and 22. The full stop after the third does not belong
    // to the word, so runs 15 and 19 count as whole words, while the other three hold "cat" beside
    // further letters.
    const PageText text = lines_of({{"concatenate", "cats", "cat."}, {"cat", "scat"}});
    const auto matches = search_page_text(text, "cat", false, true, 10);
    ASSERT_EQ(matches.size(), 2u);
    EXPECT_EQ(join_text_runs(text, matches[0].first, matches[0].second), "cat");
    EXPECT_EQ(matches[0].first, 15u);
    EXPECT_EQ(matches[1].first, 19u);
    EXPECT_EQ(search_page_text(text, "cat", false, false, 10).size(), 5u);
}

TEST(TextQueries, CaseFoldingUnifiesSigmasAndDottedIs) {
    // Plain lower-casing would turn the capital sigma at the end of the word into the final form
    // U+03C2. Folding gives U+03C3 wherever it stands, so both spellings on a page answer to one
    // query.
    EXPECT_EQ(fold_case("\u039f\u0394\u039f\u03a3"), "\u03bf\u03b4\u03bf\u03c3");
    EXPECT_EQ(fold_case("\u03c2"), "\u03c3");
    EXPECT_EQ(fold_case("I\u0130\u0131i"), "iiii");
    EXPECT_EQ(fold_case("Stra\u00dfe \u00c9"), "stra\u00dfe \u00e9");
    for (const char* word : {"\u03bf\u03b4\u03bf\u03c2", "\u03bf\u03b4\u03bf\u03c3"}) {
        const PageText text = lines_of({{word}});
        EXPECT_EQ(search_page_text(text, "\u039f\u0394\u039f\u03a3", false, false, 10).size(), 1u)
            << word;
    }
    for (const char* letter : {"i", "\u0130", "\u0131"}) {
        const PageText text = lines_of({{letter}});
        EXPECT_EQ(search_page_text(text, "I", false, false, 10).size(), 1u) << letter;
    }
}

// A run of a script without case goes into the search text as it stands,
// without the case map; one with upper-case characters through it. Either
// way the run reads as fold_case gives it.
TEST(TextQueries, SearchTextHoldsEachRunAsFoldCaseGivesIt) {
    // The last two entries are broken UTF-8: bytes that start no character, and a three-byte
    // character cut short. The page holds the word as one run per code point while fold_case gets
    // it in one piece, so the result must not depend on neighbouring letters.
    for (const char* run : {"\u0645\u0631\u062d\u0628\u0627", "\u05e9\u05dc\u05d5\u05dd",
                            "\u4e2d\u6587", "\u03bf\u03b4\u03bf\u03c2", "\u039f\u0394\u039f\u03a3",
                            "\u041c\u043e\u0441\u043a\u0432\u0430", "\u0130stanbul", "\u0131\u00e9",
                            "caf\u00c9", "\xff\xfe", "\xe2\x82"}) {
        const PageText text = lines_of({{run}});
        EXPECT_EQ(build_search_text(text, false).folded, to_code_points(fold_case(run))) << run;
    }
}

// Folding skips ICU's case map for a text whose characters are all their
// own simple lower case; that is sound only while ICU's full mapping of each
// such character (U+0130 and the sigmas are mapped before) is the character
// itself. Checked over every code point against the case map.
TEST(TextQueries, CharactersWithoutALowerCaseFoldToThemselves) {
    UErrorCode status = U_ZERO_ERROR;
    UCaseMap* map = ucasemap_open("", 0, &status);
    ASSERT_TRUE(U_SUCCESS(status));
    std::size_t checked = 0;
    for (UChar32 c = 0; c <= 0x10FFFF; ++c) {
        // Surrogates have no UTF-8 form. U+0131 stays in, as it is its own lower case, but folding
        // still turns it into i, which the last check of the loop allows for.
        if ((c >= 0xD800 && c <= 0xDFFF) || c == 0x0130 || c == 0x03A3 || c == 0x03C2 ||
            u_tolower(c) != c)
            continue;
        std::string utf8;
        base::append_utf8(utf8, static_cast<char32_t>(c));
        char out[16];
        // ICU calls return at once when the status passed in already holds a failure, so it is
        // reset for each character.
        status = U_ZERO_ERROR;
        const int32_t length = ucasemap_utf8ToLower(map, out, sizeof out, utf8.data(),
                                                    static_cast<int32_t>(utf8.size()), &status);
        ASSERT_TRUE(U_SUCCESS(status)) << c;
        ASSERT_EQ(std::string(out, static_cast<std::size_t>(length)), utf8) << c;
        EXPECT_EQ(fold_case(utf8), c == 0x0131 ? "i" : utf8) << c;
        ++checked;
    }
    ucasemap_close(map);
    // There are 1,112,064 code points outside the surrogates, and few have a lower case. The bound
    // shows that the filter above did not empty the loop.
    EXPECT_GT(checked, 1000000u);
}

}  // namespace
}  // namespace ts::text
