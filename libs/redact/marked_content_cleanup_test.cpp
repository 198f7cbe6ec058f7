// The texts of marked-content sequences whose content a redaction changed.
#include <gtest/gtest.h>

#include <string>

#include "redact/testing/interpreter_run.hpp"

namespace ts::redact {
namespace {

using testing::run_interpreter;

// Text moved 100 units to the right starts at x = 200, well clear of this box, which is how the
// cases keep their B.
const cos::Rect kOverA{99, 95, 108, 110};  // the A of "(A) Tj" at 100 100
const std::string kShowA = "BT /F1 10 Tf 100 100 Td ";

TEST(MarkedContentCleanup, StripsTextsOfAffectedSequences) {
    cos::Document document =
        testing::open_annotated({""}, {{20, "<< /ActualText (secret) /Alt (alt) /MCID 3 >>"}});
    // P1 is reached through a reference and P2 is a direct dictionary, so both ways of finding a
    // named list are covered.
    const std::string resources = "<< /Properties << /P1 20 0 R /P2 << /E (x) /T (t) >> >> >>";
    struct Case {
        const char* name;
        std::string content;
        std::string expected;
        std::uint64_t cleaned;
    };
    // Where A is removed, [-667] TJ takes its place: TJ numbers are thousandths of the font size,
    // so at size 10 it moves on by 6.67 units and later text stays put. In the nested case A lies
    // inside both sequences, so both tags are stripped and the count is 2, while B between them
    // survives.
    const Case cases[] = {
        {"inline list", kShowA + "/Span << /ActualText (A) >> BDC (A) Tj EMC ET",
         "BT\n/F1 10 Tf\n100 100 Td\n/Span <<>> BDC\n[-667] TJ\nEMC\nET\n", 1},
        {"named list becomes an inline copy", kShowA + "/Span /P1 BDC (A) Tj EMC ET",
         "BT\n/F1 10 Tf\n100 100 Td\n/Span <</MCID 3>> BDC\n[-667] TJ\nEMC\nET\n", 1},
        {"only an MCID", kShowA + "/Span << /MCID 1 >> BDC (A) Tj EMC ET",
         "BT\n/F1 10 Tf\n100 100 Td\n/Span <</MCID 1>> BDC\n[-667] TJ\nEMC\nET\n", 0},
        {"nested: both lose their texts",
         kShowA + "/Outer /P2 BDC 100 0 Td (B) Tj /Inner << /Alt (a) >> BDC -100 0 Td (A) Tj EMC "
                  "EMC ET",
         "BT\n/F1 10 Tf\n100 100 Td\n/Outer <<>> BDC\n100 0 Td\n(B) Tj\n/Inner <<>> BDC\n-100 0 "
         "Td\n[-667] TJ\nEMC\nEMC\nET\n",
         2},
        {"removal outside any sequence",
         kShowA + "(A) Tj /Span << /Alt (a) >> BDC 300 0 Td (B) Tj EMC ET",
         "BT\n/F1 10 Tf\n100 100 Td\n[-667] TJ\n/Span <</Alt (a)>> BDC\n300 0 Td\n(B) "
         "Tj\nEMC\nET\n",
         0},
        {"unknown name", kShowA + "/Span /Nope BDC (A) Tj EMC ET",
         "BT\n/F1 10 Tf\n100 100 Td\n/Span /Nope BDC\n[-667] TJ\nEMC\nET\n", 0},
        {"open at the end", kShowA + "/Span << /T (t) >> BDC (A) Tj ET",
         "BT\n/F1 10 Tf\n100 100 Td\n/Span <<>> BDC\n[-667] TJ\nET\n", 1},
    };
    for (const Case& c : cases) {
        const auto run =
            run_interpreter(document, {c.content}, {.marks = {kOverA}, .resources = resources});
        EXPECT_EQ(run.stream(0), c.expected) << c.name;
        // The count follows stripped tags, not affected sequences: the list with just an MCID and
        // the unknown name both lose their A but have no text to remove, so they count 0.
        EXPECT_EQ(run.report.marked_content_cleaned, c.cleaned) << c.name;
    }
}

// The mark covers the A here too, yet counting must leave the content as it was, so the tag keeps
// its text and nothing is recorded as cleaned.
TEST(MarkedContentCleanup, NothingInCountOnlyMode) {
    const auto run = run_interpreter({kShowA + "/Span << /ActualText (A) >> BDC (A) Tj EMC ET"},
                                     {.marks = {kOverA}, .count_only = true});
    EXPECT_EQ(run.stream(0), "unchanged");
    EXPECT_EQ(run.report.marked_content_cleaned, 0u);
}

// No mark is involved. The inner sequence belongs to a hidden group and is dropped with its own
// BDC and EMC; that loss happens inside the outer sequence, which therefore loses its ActualText.
TEST(MarkedContentCleanup, HiddenContentRemovedInsideASequence) {
    cos::Document document = testing::open_annotated({""}, {{20, "<< /Type /OCG >>"}});
    const auto run = run_interpreter(
        document, {"/Span << /ActualText (x) >> BDC /OC /L BDC (A) Tj EMC EMC"},
        {.resources = "<< /Properties << /L 20 0 R >> >>", .setup = [](RedactionContext& context) {
             context.remove_hidden_layers = true;
             // The pair is the object number and generation of the group that /L refers to, object
             // 20 above.
             context.hidden_groups.insert({20, 0});
         }});
    EXPECT_EQ(run.stream(0), "/Span <<>> BDC\nEMC\n");
    EXPECT_EQ(run.report.marked_content_cleaned, 1u);
}

}  // namespace
}  // namespace ts::redact
