#include "ui/editing/paragraph_face.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "edit/testing/edit_fixtures.hpp"
#include "fonts/glyph_outline.hpp"
#include "ui/editing/edit_text_line_input.hpp"
#include "ui/theme/fonts.hpp"
#include "ui/toolkit/headless_test_support.hpp"
#include "ui/toolkit/page_faces.hpp"

namespace ts::ui {
namespace {

constexpr const char* kDejaVuSerif = "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf";

// One page drawing "Hello world" in font F1 of that base name, the program
// (when given) embedded as its FontFile2.
cos::Document page_in_font(std::string_view base_font, std::string_view program_path = "") {
    const bool embedded = !program_path.empty();
    cos::Document document = edit::testing::open_pdf(edit::testing::pdf_of({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 400] /Contents 4 0 R "
        "/Resources << /Font << /F1 5 0 R >> >> >>",
        edit::testing::stream_body("", "BT /F1 24 Tf 50 300 Td (Hello world) Tj ET"),
        fmt::format("<< /Type /Font /Subtype /{} /BaseFont /{} /Encoding /WinAnsiEncoding "
                    "/FirstChar 32 /LastChar 126 {} >>",
                    embedded ? "TrueType" : "Type1", base_font,
                    embedded ? "/FontDescriptor 6 0 R" : ""),
        fmt::format("<< /Type /FontDescriptor /FontName /{} /Flags 32 /FontBBox [0 0 1000 1000] "
                    "/ItalicAngle 0 /Ascent 800 /Descent -200 /CapHeight 700 /StemV 80 {} >>",
                    base_font, embedded ? "/FontFile2 7 0 R" : ""),
    }));
    if (embedded)
        cos::set_object(document, 7, 0,
                        cos::Object(cos::new_flate_stream(
                            {}, edit::testing::font_file(program_path))));
    return document;
}

std::string fontconfig_family(std::string_view pattern) {
    const std::string command = "fc-match -f '%{family}' '" + std::string(pattern) + "'";
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
        pclose(pipe);
    }
    return out.substr(0, out.find(','));
}

// The page's whole embedded program where it draws the text; a subset or a
// standard font without a program takes fontconfig's face for its family.
TEST(ParagraphFace, TheEmbeddedWholeProgramElseTheSystemsMatchOfTheFamily) {
    if (!std::filesystem::exists(kDejaVuSerif)) GTEST_SKIP() << "DejaVu Serif missing";
    const auto whole = find_paragraph_face(page_in_font("DejaVuSerif", kDejaVuSerif), 0,
                                           "DejaVuSerif", false, false, "Hello world");
    ASSERT_TRUE(whole);
    EXPECT_TRUE(whole->embedded);
    EXPECT_EQ(whole->name, "DejaVuSerif");
    EXPECT_EQ(whole->program->size(), std::filesystem::file_size(kDejaVuSerif));
    // DejaVu Serif's ascender to descender is 1901 + 483 of its 2048 units.
    EXPECT_NEAR(whole->line_per_em, 2384.0f / 2048.0f, 0.001f);
    EXPECT_NEAR(whole->ascender, 1901.0f / 2048.0f, 0.001f);
    ASSERT_TRUE(whole->page_ascent);
    EXPECT_NEAR(*whole->page_ascent, 0.8f, 0.001f) << "the descriptor's /Ascent";

    const std::string times = fontconfig_family("Times");
    ASSERT_FALSE(times.empty()) << "fontconfig matches nothing for Times";
    const auto standard =
        find_paragraph_face(page_in_font("Times-Roman"), 0, "Times-Roman", false, false, "Hello");
    ASSERT_TRUE(standard);
    EXPECT_FALSE(standard->embedded);
    EXPECT_EQ(standard->name, times);

    const auto subset = find_paragraph_face(page_in_font("ABCDEF+Times-Roman", kDejaVuSerif), 0,
                                            "ABCDEF+Times-Roman", false, false, "Hello");
    ASSERT_TRUE(subset);
    EXPECT_FALSE(subset->embedded) << "a subset lacks the glyphs new text needs";
    EXPECT_EQ(subset->name, times);
}

// The field's text is drawn in the paragraph's face, baked at the size it
// is shown (not scaled from an interface bake), once the atlas has it; the
// interface's face until then and for text the face cannot draw.
TEST(ParagraphFace, TheLineInputDrawsInTheParagraphsFaceOnceBaked) {
    if (!std::filesystem::exists(kDejaVuSerif)) GTEST_SKIP() << "DejaVu Serif missing";
    const auto face = find_paragraph_face(page_in_font("DejaVuSerif", kDejaVuSerif), 0,
                                          "DejaVuSerif", false, false, "Hello world");
    ASSERT_TRUE(face);
    testing::HeadlessImGui imgui(load_interface_fonts());
    offer_page_face(imgui.context(), face->key, face->program);
    LayoutSnapshot snapshot;
    snapshot.size = 24;
    const float scale = 1.5f;  // a 36 point em on the screen
    struct Drawn {
        std::string name;
        float size = 0;
        float advance = 0;  // of "W" at the size drawn
    };
    const auto drawn = [&](std::string_view text) {
        Drawn d;
        imgui.frame([&] {
            const LayoutSnapshot faced =
                with_paragraph_face(snapshot, face->key, face->line_per_em, 0, scale, text);
            const LineInputFont font(faced, scale, {});
            d.name = ImGui::GetFont()->GetDebugName();
            d.size = ImGui::GetFontSize();
            d.advance = ImGui::CalcTextSize("W").x;
        });
        return d;
    };
    EXPECT_EQ(drawn("Hello").name.rfind("Inter", 0), 0u) << "not baked yet";
    EXPECT_TRUE(imgui.upload_fonts()) << "the bake asked for rebuilds the atlas";
    const Drawn faced = drawn("Hello");
    EXPECT_EQ(faced.name.rfind("embedded DejaVuSerif", 0), 0u) << faced.name;
    EXPECT_NEAR(faced.size, 36.0f * face->line_per_em, 0.01f);
    // The face's own "W" at a 36 point em, not Inter's.
    const auto w = fonts::char_glyph_outline(*face->program, U'W');
    ASSERT_TRUE(w);
    EXPECT_NEAR(faced.advance, 36.0 * w->advance, 0.75);
    EXPECT_NEAR(ImGui::GetIO().Fonts->Fonts.back()->FontSize, std::round(faced.size * 2) / 2, 0.01f)
        << "baked at the size shown";
    EXPECT_EQ(drawn("Hello \u4e16").name.rfind("Inter", 0), 0u)
        << "a character the face lacks keeps the interface's face";

    // The lines move down by the difference of the page's ascent and the
    // face's, so the first baseline is the page's.
    imgui.frame([&] {
        const LayoutSnapshot faced =
            with_paragraph_face(snapshot, face->key, face->line_per_em, 0.25f, scale, "Hello\nyou");
        const LaidOutText laid = line_input_layouter(faced, scale, "Hello\nyou", 0);
        ASSERT_EQ(laid.runs.size(), 2u);
        EXPECT_NEAR(laid.runs[0].offset.y, 0.25f * 36.0f, 0.01f);
        EXPECT_NEAR(laid.runs[1].offset.y - laid.runs[0].offset.y, laid.line_height, 0.01f);
        EXPECT_EQ(laid_out_offset_at(laid, "Hello\nyou", ImVec2(0, laid.runs[1].offset.y + 1)),
                  6u)
            << "a click finds the line where it is painted";
    });
}

// Faces no editor asks for any more are let go of at a rebuild, the
// newest kept within the bound.
TEST(ParagraphFace, PageFacesStayWithinTheirBound) {
    if (!std::filesystem::exists(kDejaVuSerif)) GTEST_SKIP() << "DejaVu Serif missing";
    testing::HeadlessImGui imgui(load_interface_fonts());
    const FaceProgram program = std::make_shared<const std::vector<std::uint8_t>>(
        edit::testing::font_file(kDejaVuSerif));
    for (int i = 0; i < 6; ++i) {
        const std::string key = "face " + std::to_string(i);
        imgui.frame([&] {
            offer_page_face(imgui.context(), key, program);
            (void)page_face_font(imgui.context(), key, 20.0f);
        });
        imgui.upload_fonts();
    }
    EXPECT_FALSE(has_page_face(imgui.context(), "face 0"));
    EXPECT_FALSE(has_page_face(imgui.context(), "face 1"));
    EXPECT_TRUE(has_page_face(imgui.context(), "face 5"));
    imgui.frame([&] { EXPECT_TRUE(page_face_font(imgui.context(), "face 5", 20.0f)); });

    // Once no editor draws in a face for long, the next rebuild lets it go.
    for (int i = 0; i < 700; ++i) imgui.frame([] {});
    imgui.frame([&] {
        offer_page_face(imgui.context(), "face 6", program);
        (void)page_face_font(imgui.context(), "face 6", 20.0f);
    });
    ASSERT_TRUE(imgui.upload_fonts());
    EXPECT_FALSE(has_page_face(imgui.context(), "face 5"));
    EXPECT_TRUE(has_page_face(imgui.context(), "face 6"));
}

// A new size of a face already baked waits until it has been asked for a
// few frames running (a zoom going on rebuilds the atlas once, not every
// frame), the other size standing in until then.
TEST(ParagraphFace, ANewSizeIsBakedOnceItHolds) {
    if (!std::filesystem::exists(kDejaVuSerif)) GTEST_SKIP() << "DejaVu Serif missing";
    testing::HeadlessImGui imgui(load_interface_fonts());
    ImGuiContext* context = imgui.context();
    offer_page_face(context, "face", std::make_shared<const std::vector<std::uint8_t>>(
                                         edit::testing::font_file(kDejaVuSerif)));
    imgui.frame([&] { EXPECT_FALSE(page_face_font(context, "face", 20.0f)); });
    ASSERT_TRUE(imgui.upload_fonts());
    int frames = 0;
    ImFont* shown = nullptr;
    while (frames < 10) {
        imgui.frame([&] { shown = page_face_font(context, "face", 30.0f); });
        ++frames;
        ASSERT_TRUE(shown) << "the 20 point bake stands in";
        if (imgui.upload_fonts()) break;
        EXPECT_EQ(shown->FontSize, 20.0f);
    }
    EXPECT_GT(frames, 1);
    imgui.frame([&] { shown = page_face_font(context, "face", 30.0f); });
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->FontSize, 30.0f);
}

}  // namespace
}  // namespace ts::ui
