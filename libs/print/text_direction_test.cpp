/*
 * Builds small PDFs in memory and checks the direction vote of their first page. runs_up wraps a
 * content string as a one-page file and asks page_text_runs_up about it, while form makes the form
 * XObjects that a page draws by name through its /Resources. The content strings hold a known
 * number of text-showing operations, so each case sets an exact vote count and the strict majority
 * can be tested at its edge.
 */
#include "print/text_direction.hpp"

#include <gtest/gtest.h>

#include <chrono>

#include "print/testing/print_fixtures.hpp"

namespace ts::print {
namespace {

using testing::source_pdf;
using testing::stream_object;

// The matrix sends the text's x axis (1, 0) to (0, 1), so the line climbs the page. One Tj makes
// this one vote, and the newline keeps repeated copies apart as separate operators.
constexpr std::string_view kUp = "BT 0 1 -1 0 100 100 Tm (up) Tj ET\n";
// Here (1, 0) goes to (0, -1), so the line descends: one vote against.
constexpr std::string_view kDown = "BT 0 -1 1 0 100 100 Tm (down) Tj ET\n";

std::string repeated(std::string_view text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

// One page with `content`; `objects` are numbered from 5 (the content is 4).
bool runs_up(const std::string& content, const std::string& page_entries = "",
             const std::vector<std::string>& objects = {}) {
    std::vector<std::string> all{stream_object("", content)};
    all.insert(all.end(), objects.begin(), objects.end());
    const auto document = cos::testing::open_text(
        source_pdf({"/MediaBox [0 0 612 792] /Contents 4 0 R " + page_entries}, all));
    EXPECT_TRUE(document);
    return page_text_runs_up(*document, 0);
}

// `entries` lands in the form's own dictionary, which lets a test add a /Matrix or /Resources.
std::string form(std::string_view content, std::string_view entries = "") {
    return stream_object(
        fmt::format("/Type /XObject /Subtype /Form /BBox [0 0 612 792] {}", entries), content);
}

TEST(PageTextDirection, VotesOfTheTextShown) {
    struct Case {
        const char* name;
        std::string content;
        std::string page_entries;
        bool up;
    };
    // /Rotate turns the page clockwise for display, so the vote is taken after it: upward (0, 1)
    // turned by 90 becomes (1, 0), plain upright text, and downward (0, -1) turned by 270 becomes
    // (1, 0) too. Two against two is a tie and gives false.
    const std::vector<Case> cases{
        {"no text", "0 0 10 10 re f", "", false},
        {"upright text", "BT 1 0 0 1 72 700 Tm (a) Tj ET", "", false},
        {"text turned counter-clockwise", std::string(kUp), "", true},
        {"the same on a page turned a quarter", std::string(kUp), "/Rotate 90", false},
        {"downward text on a page turned back", std::string(kDown), "/Rotate 270", false},
        {"turned by the matrix", "0 1 -1 0 300 0 cm BT (a) Tj (b) ' ET", "", true},
        {"two up, two down", repeated(kUp, 2) + repeated(kDown, 2), "", false},
        {"three up, two down", repeated(kUp, 3) + repeated(kDown, 2), "", true},
        {"BT resets the line direction", "BT 0 1 -1 0 0 0 Tm ET BT (a) Tj ET", "", false},
        {"bad Tm operands count as upright", "BT 0 1 -1 /x 0 0 Tm (a) Tj ET", "", false},
        {"every showing operator votes", "BT 0 1 -1 0 0 0 Tm [(a)] TJ (b) ' 1 2 (c) \" ET", "",
         true},
    };
    for (const Case& c : cases) EXPECT_EQ(runs_up(c.content, c.page_entries), c.up) << c.name;
}

TEST(PageTextDirection, PagesPastTheEndAreNotUpward) {
    const auto document = cos::testing::open_text(source_pdf(
        {"/MediaBox [0 0 612 792] /Contents 4 0 R"}, {stream_object("", std::string(kUp))}));
    ASSERT_TRUE(document);
    EXPECT_TRUE(page_text_runs_up(*document, 0));
    EXPECT_FALSE(page_text_runs_up(*document, 1));
}

TEST(PageTextDirection, SavedMatricesStopAt256) {
    // The turned matrix is set before the 300 saves, so each saved copy is turned. Unturned text
    // can then come only from a restore that finds no saved matrix left.
    const std::string start = "0 1 -1 0 300 0 cm " + repeated("q ", 300);
    // The first 256 restores bring back the turned matrix ...
    EXPECT_TRUE(runs_up(start + repeated("Q ", 256) + "BT (a) Tj ET"));
    // ... and the next one the page's own.
    EXPECT_FALSE(runs_up(start + repeated("Q ", 257) + "BT (a) Tj ET"));
}

TEST(PageTextDirection, FormsAreFollowedFourLevelsDeep) {
    const std::string resources = "/Resources << /XObject << /Fx 5 0 R >> >>";
    // Upward text in a form drawn by the page, with the form's own matrix.
    EXPECT_TRUE(runs_up("/Fx Do", resources, {form(kUp)}));
    // A /Matrix that only shifts leaves upright text upright; the quarter turn in the next check
    // makes the same text run up.
    EXPECT_FALSE(runs_up("/Fx Do", resources, {form("BT (a) Tj ET", "/Matrix [1 0 0 1 5 5]")}));
    EXPECT_TRUE(runs_up("/Fx Do", resources, {form("BT (a) Tj ET", "/Matrix [0 1 -1 0 0 0]")}));

    // A chain of forms 5, 6, ...: the text sits in the last one.
    auto chain = [&](int depth) {
        // The form at level n is object 4 + n and draws object 5 + n. With depth 4, objects 5, 6
        // and 7 pass the drawing on and object 8 holds the text; with depth 5 the text is in
        // object 9, one level too deep.
        std::vector<std::string> forms;
        for (int level = 1; level < depth; ++level) {
            forms.push_back(form(
                "/Fn Do", fmt::format("/Resources << /XObject << /Fn {} 0 R >> >>", 5 + level)));
        }
        forms.push_back(form(kUp));
        return runs_up("/Fx Do", resources, forms);
    };
    EXPECT_TRUE(chain(4));
    EXPECT_FALSE(chain(5));

    // A form that draws itself is walked four times: four upward votes.
    const std::string self = form(std::string(kUp) + "/Fx Do", resources);
    // Four upward votes beat three downward ones, but only tie with four.
    EXPECT_TRUE(runs_up(repeated(kDown, 3) + "/Fx Do", resources, {self}));
    EXPECT_FALSE(runs_up(repeated(kDown, 4) + "/Fx Do", resources, {self}));
}

TEST(PageTextDirection, AFormDrawingItselfOftenEndsQuickly) {
    // Ten thousand draws of itself per walk would be 10^16 walks four
    // levels deep; the budget ends it with the votes so far.
    const std::string resources = "/Resources << /XObject << /Fx 5 0 R >> >>";
    // The upward text comes before the draws, so votes are already in when the budget runs out,
    // and none of them is downward.
    const std::string self = form(std::string(kUp) + repeated("/Fx Do\n", 10'000), resources);
    const auto started = std::chrono::steady_clock::now();
    EXPECT_TRUE(runs_up("/Fx Do", resources, {self}));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
}

TEST(PageTextDirection, DamagedFormsAreSkipped) {
    const std::string resources = "/Resources << /XObject << /Fx 5 0 R /Im 6 0 R >> >>";
    // Object 5 is a form whose data cannot be inflated and object 6 is an image. The content also
    // draws a name without a resource, a number, and nothing at all; the upward vote cast before
    // them must survive.
    const std::vector<std::string> objects{
        stream_object("/Type /XObject /Subtype /Form /Filter /FlateDecode", "not zlib"),
        stream_object("/Type /XObject /Subtype /Image /Width 1 /Height 1", "x")};
    EXPECT_TRUE(
        runs_up(std::string(kUp) + "/Fx Do /Im Do /Missing Do 5 Do Do", resources, objects));
}

}  // namespace
}  // namespace ts::print
