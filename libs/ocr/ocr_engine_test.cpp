/*
 * Checks recognition from end to end with the installed models: text is drawn on a PDF page,
 * rendered to pixels and recognized, and the words and boxes found are compared with where the
 * text was put. One engine, loaded at first need, serves the tests that recognize pictures, while
 * the test of unreadable models builds its own from paths. Word splitting is tested on hand-made
 * pieces, without models or pictures. The last two tests use threads to check that the process
 * shares one engine and that it can recognize for several callers at once.
 */
#include "ocr/ocr_engine.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <thread>

#include "render/page_renderer.hpp"
#include "render/testing/pdf_builder.hpp"

namespace ts::ocr {
namespace {

namespace fs = std::filesystem;

// The static is initialized once, even when threads race to it. A failed load is reported there
// and leaves null for the rest of the process, so tests assert engine() before they dereference
// it.
const SharedOcrEngine& engine() {
    static const SharedOcrEngine shared = [] {
        auto loaded = load_ocr_engine();
        EXPECT_TRUE(loaded) << (loaded ? "" : loaded.error());
        return loaded.value_or(nullptr);
    }();
    return shared;
}

// Four bytes per pixel, rows without gaps, so rgba holds width * height * 4 bytes, the layout
// recognize_text takes for four channels.
struct Rendered {
    std::vector<std::uint8_t> rgba;
    std::uint32_t width = 0, height = 0;
};

// The lines drawn in Helvetica 24 on a 400 × 220 point page (rotated by
// `rotate`), rendered at 200 dots per inch; `paint` comes first in the
// page's content (a background, the text's colour).
Rendered rendered_text(const std::vector<std::string>& lines, int rotate = 0,
                       const std::string& paint = "") {
    render::fixtures::TestPage page;
    page.entries = "/MediaBox [0 0 400 220] /Rotate " + std::to_string(rotate);
    page.resources = "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >>";
    page.content = paint + " BT /F1 24 Tf 40 160 Td";
    // Each line goes unescaped into a PDF string, so it must not hold an unbalanced parenthesis or
    // a backslash. The baselines lie 160, 110 and 60 points above the page's bottom edge; a fourth
    // line would sit at 10.
    for (const std::string& line : lines) page.content += " (" + line + ") Tj 0 -50 Td";
    page.content += " ET";
    auto renderer = render::new_page_renderer(
        std::make_shared<const std::vector<std::uint8_t>>(render::fixtures::make_pdf({page})), {});
    render::RenderRequest request;
    // A PDF point is 1/72 inch, so the 400 × 220 page becomes about 1111 × 611 pixels.
    request.scale = 200.0f / 72;
    const render::RenderResult result = render::run_render_request(renderer, request);
    EXPECT_FALSE(result.error) << *result.error;
    Rendered out{{}, result.width, result.height};
    for (const render::Rgba& p : result.pixels)
        out.rgba.insert(out.rgba.end(), {p.r, p.g, p.b, p.a});
    return out;
}

// Drops the line breaks but keeps the reading order, so tests can index words across lines.
std::vector<OcrWord> words_of(const OcrLines& lines) {
    std::vector<OcrWord> words;
    for (const auto& line : lines) words.insert(words.end(), line.begin(), line.end());
    return words;
}

TEST(OcrEngine, BadPicturesGiveTheirTexts) {
    ASSERT_TRUE(engine());
    struct Case {
        std::size_t bytes;
        std::uint32_t width, height;
        std::string text;
    };
    // The channel count follows from the length: 8 bytes for 4 pixels would be two channels, and 7
    // divide into no whole number. The last two cases have the right length for one channel, so
    // only their size can refuse them: one is 40,000 pixels long but a single row, the other has
    // 65.6 million pixels in all.
    for (const Case& c : std::vector<Case>{
             {8, 2, 2, "text recognition failed: channel count is not 1, 3 or 4"},
             {7, 2, 2,
              "text recognition failed: data length is not a multiple of `width * height`"},
             {0, 2, 2, "the image is empty"},
             {16, 0, 2, "the image is empty"},
             {16, 2, 0, "the image is empty"},
             // Sizes that cannot hold the data, or whose product overflows.
             {16, 0xFFFFFFFF, 0xFFFFFFFF,
              "text recognition failed: data length is not a multiple of `width * height`"},
             {40'000, 40'000, 1, "text recognition failed: the picture is too large to recognize"},
             {8'200 * 8'000, 8'200, 8'000,
              "text recognition failed: the picture is too large to recognize"},
         }) {
        const std::vector<std::uint8_t> data(c.bytes, 255);
        const auto result = recognize_text(*engine(), data, c.width, c.height);
        ASSERT_FALSE(result) << c.bytes;
        EXPECT_EQ(ocr_error_text(result.error()), c.text);
    }
}

TEST(OcrEngine, BlankPicturesHaveNoWords) {
    ASSERT_TRUE(engine());
    // A 2 × 2 RGBA picture is read as RGB; grey and white pictures too.
    for (const auto& [bytes, side] : std::vector<std::pair<std::size_t, std::uint32_t>>{
             {16, 2}, {12, 2}, {4, 2}, {300 * 300, 300}}) {
        // Every sample is 255, so the pictures are white, and opaque where there is an alpha
        // channel. 16 bytes over 2 × 2 pixels make four channels, 12 make three, and 4 make one.
        const std::vector<std::uint8_t> data(bytes, 255);
        const auto result = recognize_text(*engine(), data, side, side);
        ASSERT_TRUE(result) << ocr_error_text(result.error());
        // Finding no text is a success with no lines, not an error.
        EXPECT_TRUE(result->empty());
    }
}

TEST(OcrEngine, ReadsRenderedTextWhereItIs) {
    ASSERT_TRUE(engine());
    const Rendered picture = rendered_text({"Invoice 2024", "Total 118.50"});
    // The resolution passed here must match the render scale of 200 / 72.
    const auto lines = recognize_text(*engine(), picture.rgba, picture.width, picture.height, 200);
    ASSERT_TRUE(lines) << ocr_error_text(lines.error());
    ASSERT_EQ(lines->size(), 2u);
    const std::vector<OcrWord> words = words_of(*lines);
    ASSERT_EQ(words.size(), 4u);
    // Pixels per point; dividing a box by it gives page points, in which the tolerance of 3 is
    // about 8 pixels.
    const double k = 200.0 / 72;
    // "Invoice" starts at x = 40 points, its baseline at 220 - 160 = 60
    // points from the top; capitals reach about 17 points above it.
    EXPECT_EQ(words[0].text, "Invoice");
    EXPECT_NEAR(words[0].x0 / k, 40, 3);
    EXPECT_NEAR(words[0].y1 / k, 60, 3);
    EXPECT_NEAR(words[0].y0 / k, 60 - 17.3, 3);
    EXPECT_EQ(words[1].text, "2024");
    EXPECT_EQ(words[2].text, "Total");
    // The second baseline is 50 points lower, at 110 from the bottom, which is also 220 - 110 =
    // 110 from the top.
    EXPECT_NEAR(words[2].y1 / k, 110, 3);
    EXPECT_EQ(words[3].text, "118.50");
}

// A grey picture goes to the runtime as one channel however many it came
// with, and is read exactly alike; a coloured one keeps its colours and is
// still read.
TEST(OcrEngine, PicturesAreReadAlikeInEveryChannelLayout) {
    ASSERT_TRUE(engine());
    const Rendered black = rendered_text({"Invoice 2024", "Total 118.50"});
    const auto expected = recognize_text(*engine(), black.rgba, black.width, black.height, 200);
    ASSERT_TRUE(expected) << ocr_error_text(expected.error());
    const std::vector<OcrWord> expected_words = words_of(*expected);
    ASSERT_EQ(expected_words.size(), 4u);
    // Keeps the first `keep` bytes of each RGBA pixel: 3 drops alpha, 1 leaves red alone, which
    // stands for the grey value only where red, green and blue are equal, as in the black text on
    // white.
    const auto channels = [](const std::vector<std::uint8_t>& rgba, std::size_t keep) {
        std::vector<std::uint8_t> out;
        for (std::size_t i = 0; i < rgba.size(); i += 4) {
            out.insert(out.end(), rgba.begin() + static_cast<std::ptrdiff_t>(i),
                       rgba.begin() + static_cast<std::ptrdiff_t>(i + keep));
        }
        return out;
    };
    // Fills the whole page light yellow, then sets a dark red fill colour, which stays in force
    // for the text that follows.
    const Rendered coloured = rendered_text({"Invoice 2024", "Total 118.50"}, 0,
                                            "1 1 0.7 rg 0 0 400 220 re f 0.5 0 0.1 rg");
    struct Case {
        std::string name;
        std::vector<std::uint8_t> pixels;
        bool grey;
    };
    for (const Case& c : std::vector<Case>{{"grey", channels(black.rgba, 1), true},
                                           {"grey as RGB", channels(black.rgba, 3), true},
                                           {"coloured RGBA", coloured.rgba, false},
                                           {"coloured RGB", channels(coloured.rgba, 3), false}}) {
        // The size of the black picture serves the coloured ones too, since both pages have the
        // same box and scale.
        const auto lines = recognize_text(*engine(), c.pixels, black.width, black.height, 200);
        ASSERT_TRUE(lines) << c.name;
        const std::vector<OcrWord> words = words_of(*lines);
        if (c.grey) {
            // Compares whole words, so boxes and quarter turns must be identical too; for coloured
            // pictures only the texts are compared.
            EXPECT_EQ(words, expected_words) << c.name;
            continue;
        }
        ASSERT_EQ(words.size(), expected_words.size()) << c.name;
        for (std::size_t i = 0; i < words.size(); ++i) {
            EXPECT_EQ(words[i].text, expected_words[i].text) << c.name;
        }
    }
}

// Enough text for the orientation model to be sure of its answer.
const std::vector<std::string> kTurnedLines{"Invoice 2024 for the quarter",
                                            "Delivered goods and services", "Total 118.50"};

TEST(OcrEngine, TurnedPicturesAreReadUpright) {
    ASSERT_TRUE(engine());
    const Rendered upright = rendered_text(kTurnedLines);
    const auto expected =
        recognize_text(*engine(), upright.rgba, upright.width, upright.height, 200);
    ASSERT_TRUE(expected);
    for (const int rotate : {90, 180, 270}) {
        const Rendered turned = rendered_text(kTurnedLines, rotate);
        const auto lines = recognize_text(*engine(), turned.rgba, turned.width, turned.height, 200);
        ASSERT_TRUE(lines) << rotate;
        const std::vector<OcrWord> words = words_of(*lines);
        ASSERT_EQ(words.size(), words_of(*expected).size()) << rotate;
        EXPECT_EQ(words[0].text, "Invoice") << rotate;
        EXPECT_EQ(words.back().text, "118.50") << rotate;
        // The box of "Invoice" in the turned picture is the upright box turned
        // the same way (clockwise, as /Rotate turns the page).
        const OcrWord a = words_of(*expected)[0];
        // Both sizes are those of the upright picture; at 90 and 270 degrees the turned picture
        // has them swapped.
        const float w = static_cast<float>(upright.width), h = static_cast<float>(upright.height);
        OcrWord want = a;
        // A clockwise quarter turn takes (x, y) to (h - y, x), so the bottom edge becomes the left
        // one. With h about 611, a box with x0 = 111 and y1 = 167 gets its left edge at 444 and
        // its top at 111. The corners are swapped as needed to keep x0 < x1 and y0 < y1.
        if (rotate == 90) want = {a.text, h - a.y1, a.x0, h - a.y0, a.x1};
        if (rotate == 180) want = {a.text, w - a.x1, h - a.y1, w - a.x0, h - a.y0};
        if (rotate == 270) want = {a.text, a.y0, w - a.x1, a.y1, w - a.x0};
        EXPECT_NEAR(words[0].x0, want.x0, 8) << rotate;
        EXPECT_NEAR(words[0].y0, want.y0, 8) << rotate;
        EXPECT_NEAR(words[0].x1, want.x1, 8) << rotate;
        EXPECT_NEAR(words[0].y1, want.y1, 8) << rotate;
    }
}

TEST(OcrEngine, LinesAreSplitIntoWordsAtSpaces) {
    // "AB" joins (0, 0, 5, 10) and (6, 1, 11, 12) into (0, 0, 11, 12). The double space after it
    // makes no empty word. A tab does not separate words, but a word made of it alone is blank and
    // is dropped.
    const OcrLines shaped = shape_recognized_lines({
        {{" "}, {" "}},  // a line of spaces only
        {{"A", 0, 0, 5, 10},
         {"B", 6, 1, 11, 12},
         {" "},
         {" "},
         {"C", 20, 0, 25, 10},
         {"D", 26, 0, 31, 9}},
        {{"\t"}, {" "}, {" x ", 1, 2, 3, 4}},
        {},
    });
    ASSERT_EQ(shaped.size(), 2u);
    EXPECT_EQ(shaped[0], (std::vector<OcrWord>{{"AB", 0, 0, 11, 12}, {"CD", 20, 0, 31, 10}}));
    // Kept words keep their untrimmed text.
    EXPECT_EQ(shaped[1], (std::vector<OcrWord>{{" x ", 1, 2, 3, 4}}));
}

class ModelFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's folder.
        root_ = fs::temp_directory_path() / ("ts-ocr-engine-" + std::to_string(::getpid()));
        fs::create_directories(root_);
    }
    void TearDown() override { fs::remove_all(root_); }
    fs::path root_;
};

TEST_F(ModelFiles, UnreadableModelsAreLoadErrors) {
    // The real paths fill the other half of each pair, so just one model is at fault in each case.
    const auto real = find_ocr_models();
    ASSERT_TRUE(real);
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is loaded.
    std::ofstream(root_ / "junk") << "not a model";
    const ModelPaths bad_detection{root_ / "junk", real->recognition};
    const ModelPaths bad_recognition{real->detection, root_ / "junk"};
    const ModelPaths missing{root_ / "absent", real->recognition};
    for (const ModelPaths& paths : {bad_detection, bad_recognition}) {
        const auto built = build_ocr_engine(paths);
        ASSERT_FALSE(built);
        EXPECT_EQ(ocr_error_text(built.error()),
                  "loading " + (root_ / "junk").string() +
                      ": not a model the Tesseract runtime can read");
    }
    const auto built = build_ocr_engine(missing);
    ASSERT_FALSE(built);
    // Only the start is compared, which leaves the wording of the reason open.
    EXPECT_TRUE(
        ocr_error_text(built.error()).starts_with("loading " + (root_ / "absent").string()));
}

TEST(OcrEngineSlot, ThreadsShareOneEngine) {
    // Sized before the threads start, so the references they hold stay valid; each thread writes
    // only its own element, and the joins come before the reads, so no lock is needed.
    std::vector<SharedOcrEngine> got(4);
    std::vector<std::thread> threads;
    for (auto& slot : got) {
        threads.emplace_back([&slot] { slot = load_ocr_engine().value_or(nullptr); });
    }
    for (auto& t : threads) t.join();
    for (const auto& e : got) {
        ASSERT_TRUE(e);
        EXPECT_EQ(e.get(), got[0].get());
    }
}

TEST(OcrEngineSlot, RecognitionsRunAtTheSameTime) {
    // Loads the engine on this thread first, so a failure ends the test before any thread
    // dereferences it.
    ASSERT_TRUE(engine());
    const Rendered picture = rendered_text({"Invoice 2024"});
    std::vector<std::string> first(3);
    std::vector<std::thread> threads;
    for (auto& text : first) {
        threads.emplace_back([&] {
            const auto lines =
                recognize_text(*engine(), picture.rgba, picture.width, picture.height, 200);
            // A failed or empty recognition leaves the slot empty, which the comparison after the
            // joins reports. The inner front() is valid because lines are never empty lists.
            if (lines && !lines->empty()) text = lines->front().front().text;
        });
    }
    for (auto& t : threads) t.join();
    for (const auto& text : first) EXPECT_EQ(text, "Invoice");
}

}  // namespace
}  // namespace ts::ocr
