// Paths, shadings and inline images under marks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cos/stream.hpp"
#include "redact/testing/interpreter_run.hpp"

namespace ts::redact {
namespace {

using testing::run_interpreter;

// The clip expected for the mark 40 0 60 50 and a path whose box runs from 0 to 100 across and 10
// to 30 up. The outer rectangle is that box grown by 10 on each side, the second one is the mark,
// and the even-odd rule of W* leaves the mark out.
const std::string kClip4060 =
    "-10 0 m\n110 0 l\n110 40 l\n-10 40 l\nh\n40 0 m\n40 50 l\n60 50 l\n60 0 l\nh\nW*\nn\n";

// An expected text of "unchanged" is what the run gives for a stream it did not alter; an empty
// one means that the stream was rewritten to nothing.
struct PathCase {
    const char* name;
    std::string content;
    std::vector<cos::Rect> marks;
    std::string expected;
    std::uint64_t removed = 0;
    std::uint64_t clipped = 0;
};

// The first two cases pin the tolerance for lying inside a mark: a box reaching 0.005 past the
// edge is still removed whole, while one 0.02 past it is clipped. The cases with W check that the
// clip outlives the painting it came with.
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

// The matrix sends 100 0 to 100 100, so a flat line gets a box of 100 by 100 that meets the mark.
// Clipping needs the marks in the path's own coordinates, which takes an inverse.
TEST(PathRedaction, SingularMatrixDropsCrossingPaintingButKeepsClips) {
    // [1 1 1 1 0 0] has no inverse yet maps a line onto a diagonal with area.
    const std::string diagonal = "1 1 1 1 0 0 cm ";
    const cos::Rect mark{40, 0, 60, 50};
    const auto stroke = run_interpreter({diagonal + "0 0 m 100 0 l S"}, {.marks = {mark}});
    EXPECT_EQ(stroke.stream(0), "1 1 1 1 0 0 cm\n");
    // The stroke is gone from the stream, yet it counts as clipped, because the count goes up
    // before the clip is tried.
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
    // Without marks there is no clip to write, but the q and Q still go around the shading.
    EXPECT_EQ(run_interpreter({"/Sh0 sh"}, {}).stream(0), "q\n/Sh0 sh\nQ\n");
    EXPECT_EQ(run_interpreter({"/Sh0 sh"}, {.marks = two, .count_only = true}).stream(0),
              "unchanged");
    // The all-zero matrix has no inverse, so no clip is built and the operation stays as it was.
    EXPECT_EQ(run_interpreter({"0 0 0 0 0 0 cm /Sh0 sh"}, {.marks = two}).stream(0), "unchanged");
}

// The matrix places the image from 50 to 150 both ways. A mark starting at 150 shares just an edge
// with it and does not count as meeting it.
TEST(InlineImageRedaction, RemovedWhenInsideAMarkCountedWhenItMeetsOne) {
    const std::string image = "q 100 0 0 100 50 50 cm BI /W 1 /H 1 /BPC 8 /CS /G ID \x7f EI Q";
    const cos::Rect touching{150, 50, 200, 150};
    const cos::Rect crossing{140, 50, 200, 150};
    const auto kept = run_interpreter({image}, {.marks = {touching}});
    EXPECT_EQ(kept.stream(0), "unchanged");
    const auto removed = run_interpreter({image}, {.marks = {{49.995, 50, 150, 150}}});
    // The image goes but the operators around it stay, so the graphics state remains balanced.
    EXPECT_EQ(removed.stream(0), "q\n100 0 0 100 50 50 cm\nQ\n");
    EXPECT_EQ(removed.report.images_removed, 1u);
    const auto counted =
        run_interpreter({image}, {.marks = {crossing, {60, 60, 70, 70}}, .count_only = true});
    // Two marks meet the image and it still counts once: images are counted here, not marks.
    EXPECT_EQ(counted.content.found_count, 1u);
    EXPECT_EQ(counted.stream(0), "unchanged");
}

// The mark runs from 40 to 90 across, over an image two samples wide that spans 50 to 150. The
// first sample covers 50 to 100 and is blanked whole although the mark ends at 90; the second is
// outside and keeps its 7f.
TEST(InlineImageRedaction, PartlyCoveredIsDrawnAsABlankedImageXObject) {
    struct Case {
        std::string name;
        std::string entries;
        std::string resources;
        std::string space;  // the new image's /ColorSpace, as text
        std::string samples;
    };
    // The samples are built with an explicit length, since a plain string would end at the zero
    // byte.
    const std::vector<Case> cases = {
        {"abbreviated grey", "/W 2 /H 1 /BPC 8 /CS /G", "<< >>", "/DeviceGray",
         std::string("\x00\x7f", 2)},
        {"a colour space the resources name", "/W 2 /H 1 /BPC 8 /CS /CS0 /F /AHx",
         "<< /ColorSpace << /CS0 /DeviceGray >> >>", "/DeviceGray", std::string("\x00\x7f", 2)},
        {"abbreviated indexed", "/W 2 /H 1 /BPC 8 /CS [/I /RGB 1 <000000FFFFFF>]", "<< >>",
         "[/Indexed /DeviceRGB 1 <000000FFFFFF>]", std::string("\x00\x7f", 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool hex = c.entries.find("/AHx") != std::string::npos;
        const std::string data = hex ? "7f7f>" : "\x7f\x7f";
        // The document is opened here and not by the run, so that the object the run adds can be
        // fetched from it below.
        cos::Document document = testing::open_annotated({""}, {});
        const auto run = run_interpreter(
            document, {"q 100 0 0 100 50 50 cm BI " + c.entries + " ID " + data + " EI Q"},
            {.marks = {{40, 40, 90, 160}}, .resources = c.resources});
        EXPECT_EQ(run.stream(0), "q\n100 0 0 100 50 50 cm\n/TSRedacted1 Do\nQ\n");
        EXPECT_EQ(run.report.images_redacted, 1u);
        ASSERT_EQ(run.content.added_xobjects.size(), 1u);
        const cos::SharedObject added =
            cos::get_object(document, run.content.added_xobjects[0].second.number);
        ASSERT_NE(added->as_stream(), nullptr);
        const cos::Dictionary& dict = added->as_stream()->dict;
        EXPECT_TRUE(dict_get(dict, "Subtype")->is_name("Image"));
        EXPECT_EQ(dict_get_int(dict, "Width"), 2);
        // The colour space must stand written out in the new object: the short names belong to
        // inline images, and a name from the page's resources would not resolve there.
        EXPECT_TRUE(
            cos::objects_equal(*dict_get(dict, "ColorSpace"), testing::parse_text_object(c.space)));
        // The samples are compared after decoding, so the test does not depend on the filter they
        // are stored with.
        const auto samples = cos::decode_stream(*added->as_stream(), cos::kFullDecodeLimit);
        ASSERT_TRUE(samples.has_value());
        EXPECT_EQ(std::string(samples->begin(), samples->end()), c.samples);
    }
    // Data that cannot be decoded: kept, and named for the refusal.
    const auto refused =
        run_interpreter({"q 100 0 0 100 50 50 cm BI /W 2 /H 1 /BPC 8 /CS /G /F /DCT ID xx EI Q"},
                        {.marks = {{40, 40, 90, 160}}});
    EXPECT_EQ(refused.stream(0), "unchanged");
    EXPECT_EQ(refused.content.uneditable_images, std::vector<std::string>{"an inline image"});
}

// One path lies inside the mark and the other crosses it, yet neither adds to the count or the
// report.
TEST(PathRedaction, CountOnlyLeavesPathsAlone) {
    const auto run = run_interpreter({"45 5 5 5 re f 0 10 m 100 30 l S"},
                                     {.marks = {{40, 0, 60, 50}}, .count_only = true});
    EXPECT_EQ(run.stream(0), "unchanged");
    EXPECT_EQ(run.content.found_count, 0u);
    EXPECT_EQ(run.report, RedactionReport{});
}

}  // namespace
}  // namespace ts::redact
