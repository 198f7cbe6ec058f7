/*
 * Checks the way from raw document text to the payload sent to the model: cleaning, cutting into
 * pieces, the snapshot limits, and the choice and numbering of excerpts. Snapshots are built
 * through add_text, so the preparation tests also depend on its trimming and cutting. Many sizes
 * are picked to land exactly on a limit or one byte past it, so changing a limit constant means
 * working out the numbers here again.
 */
#include "local_ai/excerpts.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace ts::local_ai {
namespace {

// Locations count the texts from "Page 1". A text of white space would use up a page number
// without adding a unit.
ContentSnapshot snapshot_of(std::initializer_list<std::string> texts) {
    ContentSnapshot snapshot;
    snapshot.label = "Page 1";
    int n = 0;
    for (const auto& text : texts) add_text(snapshot, "Page " + std::to_string(++n), text);
    return snapshot;
}

// The explicit length 3 is needed because a plain literal would end at its NUL. The "evil" literal
// is split because a hex escape takes in following hex digits, and "e" is one. C2 85 and C2 9F are
// the C1 controls U+0085 and U+009F, while the marks U+200E and U+200F are expected to stay.
TEST(CleanText, RemovesControlsAndReorderingCharacters) {
    struct Case {
        std::string input;
        std::string expected;
    } cases[] = {
        {"a\tb\nc\rd", "a\tb\ncd"},
        {std::string("x\0y", 3), "xy"},
        {"\x1F\x7F", ""},
        {"c1\xC2\x85\xC2\x9F.", "c1."},
        {"\xE2\x80\xAA\xE2\x80\xAE"
         "evil\xE2\x81\xA6\xE2\x81\xA9",
         "evil"},
        {"marks \xE2\x80\x8E\xE2\x80\x8F stay", "marks \xE2\x80\x8E\xE2\x80\x8F stay"},
        {"caf\xC3\xA9 \xE6\x97\xA5", "caf\xC3\xA9 \xE6\x97\xA5"},
        {"bad \xFF byte", "bad \xEF\xBF\xBD byte"},
    };
    for (const auto& c : cases) EXPECT_EQ(clean_text(c.input), c.expected) << c.input;
}

// 4000 bytes split into 1600, 1600 and 800, and each piece carries the location cut from 200 to
// 180 bytes.
TEST(AddText, CutsPiecesAndLocations) {
    ContentSnapshot snapshot;
    EXPECT_TRUE(add_text(snapshot, std::string(200, 'L'), std::string(4000, 'a')));
    ASSERT_EQ(snapshot.units.size(), 3u);
    EXPECT_EQ(snapshot.units[0].text.size(), 1600u);
    EXPECT_EQ(snapshot.units[1].text.size(), 1600u);
    EXPECT_EQ(snapshot.units[2].text.size(), 800u);
    for (const auto& unit : snapshot.units) {
        EXPECT_EQ(unit.location, std::string(180, 'L'));
        EXPECT_TRUE(unit.id.empty());
    }
    EXPECT_EQ(snapshot.total, 4000u);
    EXPECT_FALSE(snapshot.truncated);
}

TEST(AddText, CutsFallOnCharacterBoundaries) {
    ContentSnapshot snapshot;
    // 1,599 ASCII bytes and then a two-byte letter: the first piece stops before it.
    EXPECT_TRUE(add_text(snapshot, "\xC3\xA9" + std::string(179, 'L'),
                         std::string(1599, 'a') + "\xC3\xA9" + "z"));
    ASSERT_EQ(snapshot.units.size(), 2u);
    // Byte 1600 is the second half of the letter, so the cut moves back to 1599 and the letter
    // opens the next piece whole.
    EXPECT_EQ(snapshot.units[0].text.size(), 1599u);
    EXPECT_EQ(snapshot.units[1].text, "\xC3\xA9z");
    // The location has 181 bytes. Its two-byte letter stands at the front, so the cut at 180 falls
    // between plain letters and needs no step back.
    EXPECT_EQ(snapshot.units[0].location.size(), 180u);
}

TEST(AddText, StopsAtTheSnapshotLimits) {
    ContentSnapshot full;
    // One-byte texts reach the limit of 256 pieces long before the byte limit matters.
    for (int i = 0; i < 256; ++i) ASSERT_TRUE(add_text(full, "p", "x"));
    EXPECT_FALSE(add_text(full, "p", "more"));
    EXPECT_EQ(full.units.size(), 256u);
    EXPECT_TRUE(full.truncated);

    ContentSnapshot big;
    for (int i = 0; i < 163; ++i) ASSERT_TRUE(add_text(big, "p", std::string(1600, 'b')));
    // False does not mean that nothing was added: the first 1344 bytes are stored, and the next
    // round finds the snapshot full.
    EXPECT_FALSE(add_text(big, "p", std::string(1600, 'c')));  // 262,144 - 260,800 = 1,344 fit
    EXPECT_EQ(big.units.back().text.size(), 1344u);
    EXPECT_EQ(big.total, 262144u);
    EXPECT_TRUE(big.truncated);
}

TEST(AddText, WhiteSpaceOnlyAddsNothingAndCleaningKeepsPieces) {
    ContentSnapshot snapshot;
    // E3 80 80 is the ideographic space U+3000, which is trimmed like the ASCII ones.
    EXPECT_TRUE(add_text(snapshot, "p", " \t\n\xE3\x80\x80 "));
    EXPECT_TRUE(snapshot.units.empty());
    EXPECT_TRUE(add_text(snapshot, "p", "a\rb\tc\nd"));
    // Control characters are not trimmed as white space here, so they still make a unit, and
    // cleaning then leaves its text empty. Its location and place in the order remain.
    EXPECT_TRUE(add_text(snapshot, "p", "\x01\x02"));
    ASSERT_EQ(snapshot.units.size(), 2u);
    EXPECT_EQ(snapshot.units[0].text, "ab\tc\nd");
    EXPECT_EQ(snapshot.units[1].text, "");
}

// The limit applies after trimming, so 2000 letters with spaces and a line feed around them pass.
// The last row is not blank before cleaning but has nothing left after it, and is refused like a
// blank question.
TEST(PrepareQuestion, ChecksTheQuestionFirst) {
    const std::string bad = "Enter a question of 1–2000 UTF-8 bytes.";
    struct Case {
        std::string question;
        bool accepted;
    } cases[] = {
        {std::string(2000, 'q'), true},  {"  " + std::string(2000, 'q') + "\n", true},
        {std::string(2001, 'q'), false}, {"    ", false},
        {"\x01\x02\r", false},
    };
    for (const auto& c : cases) {
        const auto result = prepare_question(snapshot_of({"text"}), c.question);
        EXPECT_EQ(result.has_value(), c.accepted) << c.question.size();
        if (!c.accepted) {
            EXPECT_EQ(result.error(), bad);
        }
    }
    // With both faults present the complaint about the question wins; the empty snapshot is
    // reported once the question is good.
    EXPECT_EQ(prepare_question(ContentSnapshot{}, " ").error(), bad);
    EXPECT_EQ(prepare_question(ContentSnapshot{}, "Why?").error(),
              "No readable text in this scope. Select text, choose another scope, or OCR scanned "
              "pages first.");
}

TEST(PrepareQuestion, PrefersUnitsWithTheQuestionsTerms) {
    auto snapshot = snapshot_of({"Nothing here.", "Shipping terms.", "The warranty covers parts.",
                                 "\xC3\x89T\xC3\x89 report"});
    auto prepared = prepare_question(std::move(snapshot), "What does the Warranty cover?");
    ASSERT_TRUE(prepared.has_value());
    // All four fit, so all are sent, in document order, labelled S1..S4.
    ASSERT_EQ(prepared->excerpts.size(), 4u);
    EXPECT_EQ(prepared->excerpts[0].id, "S1");
    EXPECT_EQ(prepared->excerpts[3].id, "S4");
    EXPECT_FALSE(prepared->partial);

    // With only two slots' worth of budget the scored unit wins.
    ContentSnapshot tight;
    // The nine filler units score nothing. The warranty unit matches "the", "warranty" and
    // "cover", and the last one matches "été" whatever its case. These two are taken first and six
    // fillers complete the eight slots, with 11996 bytes in total, just under the 12000 allowed.
    for (int i = 0; i < 9; ++i) add_text(tight, "p", std::string(1500, 'x'));
    add_text(tight, "p", "The warranty covers " + std::string(1480, 'y'));
    add_text(tight, "p", "\xC3\xA9t\xC3\xA9 " + std::string(1490, 'z'));
    prepared =
        prepare_question(std::move(tight), "What does the warranty cover in \xC3\x89T\xC3\x89?");
    ASSERT_TRUE(prepared.has_value());
    ASSERT_EQ(prepared->excerpts.size(), 8u);
    EXPECT_TRUE(prepared->partial);
    // The scored units were chosen first but come last here, because the excerpts are sorted back
    // into document order.
    EXPECT_TRUE(prepared->excerpts[6].text.starts_with("The warranty"));
    EXPECT_TRUE(prepared->excerpts[7].text.starts_with("\xC3\xA9t\xC3\xA9"));
    EXPECT_EQ(prepared->excerpts[7].id, "S8");
}

// Words of one letter give no terms, so the ten units tie at zero although they contain "a" and
// "b". The stable sort then leaves the first eight.
TEST(PrepareQuestion, SingleLetterWordsScoreNothingSoDocumentOrderDecides) {
    ContentSnapshot snapshot;
    for (int i = 0; i < 10; ++i) add_text(snapshot, "p", "unit " + std::to_string(i) + " a b");
    auto prepared = prepare_question(std::move(snapshot), "a b c");
    ASSERT_TRUE(prepared.has_value());
    ASSERT_EQ(prepared->excerpts.size(), 8u);
    EXPECT_EQ(prepared->excerpts[0].text, "unit 0 a b");
    EXPECT_EQ(prepared->excerpts[7].text, "unit 7 a b");
    EXPECT_TRUE(prepared->partial);
}

TEST(PrepareQuestion, JapaneseRunsGiveWholeRunAndCharacterTerms) {
    ContentSnapshot snapshot;
    // Five of these units and the three short ones come to 5030 bytes, so the limit of eight
    // excerpts decides here and not the byte budget.
    for (int i = 0; i < 7; ++i) add_text(snapshot, "p", std::string(1000, 'x'));
    add_text(snapshot, "p", "内容です");
    add_text(snapshot, "p", "保証内容");
    add_text(snapshot, "p", "保証");
    // 保証内容 is one word term, and each of its four ideographs a term too.
    auto prepared = prepare_question(std::move(snapshot), "保証内容");
    ASSERT_TRUE(prepared.has_value());
    ASSERT_EQ(prepared->excerpts.size(), 8u);
    // The three scored units and the first five others, in document order.
    EXPECT_EQ(prepared->excerpts[4].text, std::string(1000, 'x'));
    EXPECT_EQ(prepared->excerpts[4].id, "S5");
    EXPECT_EQ(prepared->excerpts[5].text, "内容です");
    EXPECT_EQ(prepared->excerpts[6].text, "保証内容");
    EXPECT_EQ(prepared->excerpts[7].text, "保証");
    EXPECT_EQ(prepared->excerpts[7].id, "S8");
    // The whole-run match (five terms) beats eight units with two terms each.
    ContentSnapshot ranked;
    // The nine units are one more than can be sent. The full match stands last in the document, so
    // it gets in by its score alone, and the eighth "内容" is the one dropped.
    for (int i = 0; i < 8; ++i) add_text(ranked, "p", "内容");
    add_text(ranked, "p", "保証内容");
    prepared = prepare_question(std::move(ranked), "保証内容");
    ASSERT_TRUE(prepared.has_value());
    ASSERT_EQ(prepared->excerpts.size(), 8u);
    EXPECT_EQ(prepared->excerpts[6].text, "内容");
    EXPECT_EQ(prepared->excerpts[7].text, "保証内容");
}

TEST(PrepareQuestion, StopsAtTheByteBudgetWithoutSkipping) {
    ContentSnapshot snapshot;
    for (int i = 0; i < 8; ++i) add_text(snapshot, "p", std::string(1600, 'a'));
    add_text(snapshot, "p", "c");
    // No unit contains "question", so the scores tie and the one-byte unit stays last in the
    // order. It would have fitted: 11200 + 1 bytes.
    auto prepared = prepare_question(std::move(snapshot), "question");
    ASSERT_TRUE(prepared.has_value());
    // Seven pieces make 11,200 bytes; the eighth would pass 12,000 and the
    // short one after it is not tried.
    EXPECT_EQ(prepared->excerpts.size(), 7u);
    EXPECT_TRUE(prepared->partial);
}

TEST(PrepareQuestion, WritesThePrettyPayload) {
    auto snapshot = snapshot_of({"The \"warranty\"\tcovers \\ parts.", "Caf\xC3\xA9"});
    // The label becomes source_label and does not appear in the payload.
    snapshot.label = "Selection";
    auto prepared = prepare_question(std::move(snapshot), "  Warranty?\r ");
    ASSERT_TRUE(prepared.has_value());
    EXPECT_EQ(prepared->question, "Warranty?");
    EXPECT_EQ(prepared->source_label, "Selection");
    // The keys come out in alphabetical order because nlohmann::json keeps object members sorted,
    // not because of the order in which they were written. Quotes, tabs and backslashes are
    // escaped, while "é" stays as raw UTF-8.
    EXPECT_EQ(prepared->payload,
              "{\n"
              "  \"coverage\": \"all extracted text in the chosen scope\",\n"
              "  \"excerpts\": [\n"
              "    {\n"
              "      \"id\": \"S1\",\n"
              "      \"location\": \"Page 1\",\n"
              "      \"text\": \"The \\\"warranty\\\"\\tcovers \\\\ parts.\"\n"
              "    },\n"
              "    {\n"
              "      \"id\": \"S2\",\n"
              "      \"location\": \"Page 2\",\n"
              "      \"text\": \"Caf\xC3\xA9\"\n"
              "    }\n"
              "  ],\n"
              "  \"question\": \"Warranty?\"\n"
              "}");
    // Its single unit is sent, yet the coverage is partial, because text was already lost when the
    // snapshot was filled.
    ContentSnapshot truncated = snapshot_of({"x"});
    truncated.truncated = true;
    prepared = prepare_question(std::move(truncated), "q?");
    ASSERT_TRUE(prepared.has_value());
    EXPECT_EQ(nlohmann::json::parse(prepared->payload)["coverage"], "partial excerpts only");
}

}  // namespace
}  // namespace ts::local_ai
