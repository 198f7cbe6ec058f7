// Paths, shadings and inline images under marks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "redact/testing/interpreter_run.hpp"

namespace ts::redact {
namespace {

using testing::run_interpreter;

const std::string kClip4060 =
    "-10 0 m\n110 0 l\n110 40 l\n-10 40 l\nh\n40 0 m\n40 50 l\n60 50 l\n60 0 l\nh\nW*\nn\n";

struct PathCase {
    const char* name;
    std::string content;
    std::vector<cos::Rect> marks;
    std::string expected;
    std::uint64_t removed = 0;
    std::uint64_t clipped = 0;
};

TEST(PathRedaction, RemovesClipsOrKeeps) {
    const cos::Rect mark{40, 0, 60, 50};
    const std::vector<PathCase> cases = {
        {"re f inside with slack", "45 -0.005 10 50.01 re f", {mark}, "", 1, 0},
        {"re f just past the slack",
         "45 -0.02 10 50 re f",
         {mark},
         "q\n35 -10.02 m\n65 -10.02 l\n65 59.98 l\n35 59.98 l\nh\n40 0 m\n40 50 l\n60 50 l\n60 0 "
         "l\nh\nW*\nn\n45 -0.02 10 50 re\nf\nQ\n",
         0,
         1},
        {"line across a mark",
         "0 10 m 100 30 l S",
         {mark},
         "q\n" + kClip4060 + "0 10 m\n100 30 l\nS\nQ\n",
         0,
         1},
        {"flat line", "0 20 m 100 20 l S", {mark}, "unchanged"},
        {"vertical line", "50 -10 m 50 80 l S", {mark}, "unchanged"},
        {"box touching the edge", "60 0 10 10 re f", {mark}, "unchanged"},
        {"clip path inside", "45 5 5 5 re W n", {mark}, "unchanged"},
        {"clip and fill inside",
         "45 5 5 5 re W f 1 0 0 RG",
         {mark},
         "45 5 5 5 re\nW\nn\n1 0 0 RG\n",
         1,
         0},
        {"clip and fill across",
         "0 10 100 20 re W f",
         {mark},
         "q\n" + kClip4060 + "0 10 100 20 re\nf\nQ\n0 10 100 20 re\nW\nn\n",
         0,
         1},
        {"n never tested", "0 10 100 20 re n", {mark}, "unchanged"},
        {"path never painted", "45 5 5 5 re BT ET", {mark}, "unchanged"},
        {"no marks", "45 5 5 5 re f", {}, "unchanged"},
    };
    for (const PathCase& c : cases) {
        const auto run = run_interpreter({c.content}, {.marks = c.marks});
        EXPECT_EQ(run.stream(0), c.expected) << c.name;
        EXPECT_EQ(run.report.paths_removed, c.removed) << c.name;
        EXPECT_EQ(run.report.paths_clipped, c.clipped) << c.name;
    }
}

TEST(PathRedaction, SingularMatrixDropsCrossingPaintingButKeepsClips) {
    // [1 1 1 1 0 0] has no inverse yet maps a line onto a diagonal with area.
    const std::string diagonal = "1 1 1 1 0 0 cm ";
    const cos::Rect mark{40, 0, 60, 50};
    const auto stroke = run_interpreter({diagonal + "0 0 m 100 0 l S"}, {.marks = {mark}});
    EXPECT_EQ(stroke.stream(0), "1 1 1 1 0 0 cm\n");
    EXPECT_EQ(stroke.report.paths_clipped, 1u);
    const auto clip = run_interpreter({diagonal + "0 0 m 100 0 l W S"}, {.marks = {mark}});
    EXPECT_EQ(clip.stream(0), "1 1 1 1 0 0 cm\n0 0 m\n100 0 l\nW\nn\n");
}

TEST(ShadingRedaction, WrappedInAClipAlways) {
    const std::vector<cos::Rect> two{{10, 10, 20, 20}, {30, 30, 40, 40}};
    const auto run = run_interpreter({"/Sh0 sh"}, {.marks = two});
    const std::string out = run.stream(0);
    EXPECT_TRUE(out.starts_with("q\n-1000010 -1000010 m\n")) << out;
    EXPECT_TRUE(out.ends_with("W*\nn\n/Sh0 sh\nQ\n")) << out;
    EXPECT_NE(out.find("h\nW*\nn\n-1000010"), std::string::npos) << out;
    EXPECT_EQ(run_interpreter({"/Sh0 sh"}, {}).stream(0), "q\n/Sh0 sh\nQ\n");
    EXPECT_EQ(run_interpreter({"/Sh0 sh"}, {.marks = two, .count_only = true}).stream(0),
              "unchanged");
    EXPECT_EQ(run_interpreter({"0 0 0 0 0 0 cm /Sh0 sh"}, {.marks = two}).stream(0), "unchanged");
}

TEST(InlineImageRedaction, RemovedWhenTheUnitSquareMeetsAMark) {
    const std::string image = "q 100 0 0 100 50 50 cm BI /W 1 /H 1 /BPC 8 /CS /G ID \x7f EI Q";
    const cos::Rect touching{150, 50, 200, 150};
    const cos::Rect crossing{140, 50, 200, 150};
    const auto kept = run_interpreter({image}, {.marks = {touching}});
    EXPECT_EQ(kept.stream(0), "unchanged");
    const auto removed = run_interpreter({image}, {.marks = {crossing}});
    EXPECT_EQ(removed.stream(0), "q\n100 0 0 100 50 50 cm\nQ\n");
    EXPECT_EQ(removed.report.images_removed, 1u);
    const auto counted =
        run_interpreter({image}, {.marks = {crossing, {60, 60, 70, 70}}, .count_only = true});
    EXPECT_EQ(counted.content.found_count, 1u);
    EXPECT_EQ(counted.stream(0), "unchanged");
}

TEST(PathRedaction, CountOnlyLeavesPathsAlone) {
    const auto run = run_interpreter({"45 5 5 5 re f 0 10 m 100 30 l S"},
                                     {.marks = {{40, 0, 60, 50}}, .count_only = true});
    EXPECT_EQ(run.stream(0), "unchanged");
    EXPECT_EQ(run.content.found_count, 0u);
    EXPECT_EQ(run.report, RedactionReport{});
}

}  // namespace
}  // namespace ts::redact
