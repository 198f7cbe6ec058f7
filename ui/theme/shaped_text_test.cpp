// Interface text of the shaped scripts, drawn through the atlas as HarfBuzz
// shapes it: compared with HarfBuzz's own programs (hb-shape, hb-view) on
// the Telugu face the interface falls back to.
#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

extern "C" {
#include <mupdf/fitz.h>
}

#include "base/utf8.hpp"
#include "ui/system_fonts/system_fonts.hpp"
#include "ui/testing/command_output.hpp"
#include "ui/theme/testing/widget_frame.hpp"
#include "ui/toolkit/cluster_face.hpp"
#include "ui/toolkit/cluster_table.hpp"
#include "ui/toolkit/style.hpp"
#include "ui/toolkit/text.hpp"
#include "ui/toolkit/widget_tree.hpp"

namespace ts::ui {
namespace {

const std::string kTeluguFile = "/usr/share/fonts/truetype/noto/NotoSansTelugu-Regular.ttf";
const std::string kDevanagariFile = "/usr/share/fonts/truetype/noto/NotoSansDevanagari-Regular.ttf";

// తెలుగు (vowel signs over and after the consonants), క్ష (a conjunct of
// one glyph), కృష్ణ (a vowel sign below, a subscript consonant moved under
// its base), పత్రం (a subscript ra and an anusvara).
const std::vector<std::string> kTeluguWords = {
    "\u0C24\u0C46\u0C32\u0C41\u0C17\u0C41", "\u0C15\u0C4D\u0C37", "\u0C15\u0C43\u0C37\u0C4D\u0C23",
    "\u0C2A\u0C24\u0C4D\u0C30\u0C02"};

bool have_tools() {
    return std::filesystem::exists(kTeluguFile) &&
           testing::command_output("hb-shape --version").find("exit 0") != std::string::npos &&
           telugu_fallback_font().has_value();
}

std::vector<std::uint8_t> file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct PlacedGlyph {
    std::uint32_t glyph = 0;
    std::int32_t x = 0;  // pen plus offset, font units
    std::int32_t y = 0;
    std::int32_t advance = 0;
    bool operator==(const PlacedGlyph&) const = default;
};

std::ostream& operator<<(std::ostream& out, const PlacedGlyph& g) {
    return out << "{glyph " << g.glyph << " at " << g.x << "," << g.y << " advance " << g.advance
               << "}";
}

// hb-shape's glyphs of the whole text, in font units.
std::vector<PlacedGlyph> hb_shape(const std::string& font_file, const std::string& text) {
    const std::string output = testing::command_output(
        "hb-shape --font-file='" + font_file +
        "' --output-format=json --no-glyph-names --no-clusters '" + text + "'");
    const std::string json = output.substr(0, output.rfind("\nexit"));
    std::vector<PlacedGlyph> glyphs;
    std::int32_t pen = 0;
    for (const auto& g : nlohmann::json::parse(json)) {
        glyphs.push_back({g["g"].get<std::uint32_t>(), pen + g["dx"].get<std::int32_t>(),
                          g["dy"].get<std::int32_t>(), g["ax"].get<std::int32_t>()});
        pen += g["ax"].get<std::int32_t>();
    }
    return glyphs;
}

// The glyphs the atlas draws for prepared text: each cluster code point as
// its characters shaped in the face, every other character as its glyph.
std::vector<PlacedGlyph> drawn_glyphs(ImGuiContext* context, ClusterFace& face,
                                      std::string_view prepared) {
    std::vector<PlacedGlyph> glyphs;
    std::int32_t pen = 0;
    for (std::size_t pos = 0; pos < prepared.size();) {
        const std::size_t start = pos;
        const char32_t c = base::next_code_point(prepared, pos);
        std::string_view characters = shaped_cluster_text(context, c);
        if (characters.empty()) characters = prepared.substr(start, pos - start);
        for (const fonts::HbGlyph& g : face.shape(characters)) {
            glyphs.push_back({g.glyph, pen + g.x_offset, g.y_offset, g.x_advance});
            pen += g.x_advance;
        }
    }
    return glyphs;
}

std::size_t code_points(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < text.size(); ++count) base::next_code_point(text, pos);
    return count;
}

TEST(ShapedText, TeluguGlyphsAndPositionsAreHarfBuzzs) {
    if (!have_tools()) GTEST_SKIP() << "hb-shape or the Telugu face missing";
    testing::WidgetFrame frame;
    const std::vector<std::uint8_t> bytes = file_bytes(kTeluguFile);
    const FreeTypeLibrary library;
    ClusterFace face(library, FontData{bytes.data(), bytes.size()});
    ASSERT_TRUE(face.usable());
    for (const std::string& word : kTeluguWords) {
        std::string prepared;
        frame.frame([&] { prepared = prepare_for_drawing(word); });
        // Drawn cluster by cluster, not character by character.
        EXPECT_LT(code_points(prepared), code_points(word)) << word;
        EXPECT_EQ(drawn_glyphs(frame.context(), face, prepared), hb_shape(kTeluguFile, word))
            << word;
    }
}

struct Gray {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> values;  // 0 black to 255 white
    std::uint8_t at(int x, int y) const {
        return x < 0 || y < 0 || x >= width || y >= height
                   ? 255
                   : values[static_cast<std::size_t>(y) * width + x];
    }
};

// The smallest box of the picture holding every pixel darker than white,
// `margin` pixels from its edges on (the window's border).
Gray ink(const Gray& picture, int margin = 0) {
    int x0 = picture.width, y0 = picture.height, x1 = -1, y1 = -1;
    for (int y = margin; y < picture.height - margin; ++y)
        for (int x = margin; x < picture.width - margin; ++x)
            if (picture.at(x, y) < 250) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    Gray out;
    if (x1 < 0) return out;
    out.width = x1 - x0 + 1;
    out.height = y1 - y0 + 1;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) out.values.push_back(picture.at(x, y));
    return out;
}

Gray gray_of(const testing::Image& image) {
    Gray out{image.width, image.height, {}};
    for (std::size_t i = 0; i < image.rgba.size(); i += 4) out.values.push_back(image.rgba[i + 1]);
    return out;
}

Gray read_png(const std::string& path) {
    Gray out;
    fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_UNLIMITED);
    if (ctx == nullptr) return out;
    fz_image* image = nullptr;
    fz_pixmap* pixmap = nullptr;
    fz_try(ctx) {
        image = fz_new_image_from_file(ctx, path.c_str());
        pixmap = fz_get_pixmap_from_image(ctx, image, nullptr, nullptr, nullptr, nullptr);
        out.width = pixmap->w;
        out.height = pixmap->h;
        for (int y = 0; y < pixmap->h; ++y)
            for (int x = 0; x < pixmap->w; ++x)
                out.values.push_back(pixmap->samples[static_cast<std::size_t>(y) * pixmap->stride +
                                                     static_cast<std::size_t>(x) * pixmap->n]);
    }
    fz_always(ctx) {
        fz_drop_pixmap(ctx, pixmap);
        fz_drop_image(ctx, image);
    }
    fz_catch(ctx) { out = {}; }
    fz_drop_context(ctx);
    return out;
}

// The picture seen through a 3 by 3 box filter: a glyph that the atlas
// places at a fraction of a pixel looks as it does at its exact place.
Gray blurred(const Gray& picture) {
    Gray out{picture.width, picture.height, {}};
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            int sum = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) sum += picture.at(x + dx, y + dy);
            out.values.push_back(static_cast<std::uint8_t>(sum / 9));
        }
    return out;
}

// Mean absolute difference (0 to 255) of two ink boxes laid over each
// other, over the larger of them, at the best of the placements a pixel
// apart around their top left corners (the two draw at their own
// fractions of a pixel).
double mean_difference(const Gray& a, const Gray& b) {
    const int width = std::max(a.width, b.width);
    const int height = std::max(a.height, b.height);
    double best = 255;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            double sum = 0;
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    sum += std::abs(int(a.at(x, y)) - int(b.at(x + dx, y + dy)));
            best = std::min(best, sum / (static_cast<double>(width) * height));
        }
    return best;
}

// The interface's picture of a label at 17 points on a screen of `density`
// pixels a point, at that density (as the window's renderer scales it).
Gray drawn_label(testing::WidgetFrame& frame, const std::string& label, float density) {
    for (int i = 0; i < 2; ++i) {  // the first frame asks for the clusters, the second draws them
        frame.frame([&] {
            ImDrawList* list = ImGui::GetWindowDrawList();
            list->AddRectFilled(ImVec2(0, 0), ImGui::GetIO().DisplaySize, IM_COL32_WHITE);
            draw_text(list, {17.0f, FontFamily::Proportional}, ImVec2(10.0f, 10.0f), IM_COL32_BLACK,
                      label);
        });
    }
    ImDrawData* data = ImGui::GetDrawData();
    for (int l = 0; l < data->CmdListsCount; ++l)
        for (ImDrawVert& vertex : data->CmdLists[l]->VtxBuffer) {
            vertex.pos.x *= density;
            vertex.pos.y *= density;
        }
    data->ScaleClipRects(ImVec2(density, density));
    data->DisplaySize = ImVec2(data->DisplaySize.x * density, data->DisplaySize.y * density);
    return gray_of(frame.picture());
}

TEST(ShapedText, TeluguLabelLooksAsHbViewDrawsIt) {
    if (!have_tools()) GTEST_SKIP() << "hb-view or the Telugu face missing";
    testing::WidgetFrame frame(false, ImVec2(200.0f, 60.0f));
    toolkit_style(frame.context()).font_alpha_gamma = 1.0f;
    // A 17-point line of 23 pixels: the face's em (a line is 1.352 em) is
    // then 17.01 pixels, which hb-view draws at its whole size 17.
    const float density = 23.01f / 17.0f;
    set_font_pixels_per_point(frame.context(), density);
    const std::string path = ::testing::TempDir() + "shaped_text_hb_view.png";
    for (const std::string& word : kTeluguWords) {
        const Gray ours = ink(drawn_label(frame, word, density), 6);
        ASSERT_NE(testing::command_output("hb-view --font-file='" + kTeluguFile +
                                          "' --font-size=17 --margin=4 -O png -o '" + path + "' '" +
                                          word + "'")
                      .find("exit 0"),
                  std::string::npos);
        const Gray theirs = ink(read_png(path));
        ASSERT_GT(theirs.width, 0) << word;
        EXPECT_NEAR(ours.width, theirs.width, 1) << word;
        EXPECT_NEAR(ours.height, theirs.height, 1) << word;
        // Each cluster lands on the atlas's whole pixels, up to half a pixel
        // from where hb-view puts it: drawn glyph by glyph, without
        // shaping, these words differ by 34 to 50.
        EXPECT_LT(mean_difference(blurred(ours), blurred(theirs)), 18.0) << word;
    }
}

// The number of HarfBuzz's clusters in hb-shape's shaping of the text.
std::size_t hb_clusters(const std::string& font_file, const std::string& text) {
    const std::string output =
        testing::command_output("hb-shape --font-file='" + font_file +
                                "' --output-format=json --no-glyph-names '" + text + "'");
    std::set<int> clusters;
    for (const auto& g : nlohmann::json::parse(output.substr(0, output.rfind("\nexit"))))
        clusters.insert(g["cl"].get<int>());
    return clusters.size();
}

// Vertices of the glyph quads draw_text adds (four a visible glyph).
int drawn_vertices(testing::WidgetFrame& frame, const std::string& text) {
    int vertices = 0;
    for (int i = 0; i < 2; ++i) {  // the second frame draws the baked clusters
        frame.frame([&] {
            ImDrawList* list = ImGui::GetWindowDrawList();
            const int before = list->VtxBuffer.Size;
            draw_text(list, {13.0f, FontFamily::Proportional}, ImVec2(10.0f, 10.0f), IM_COL32_BLACK,
                      text);
            vertices = list->VtxBuffer.Size - before;
        });
    }
    return vertices;
}

TEST(ShapedText, EachClusterIsOneGlyph) {
    if (!have_tools() || !std::filesystem::exists(kDevanagariFile))
        GTEST_SKIP() << "hb-shape or the Devanagari face missing";
    testing::WidgetFrame frame;
    struct Case {
        std::string text;
        std::size_t glyphs;
    };
    const Case cases[] = {
        // नमस्ते: न, म and the conjunct स्ते with its vowel sign.
        {"\u0928\u092E\u0938\u094D\u0924\u0947",
         hb_clusters(kDevanagariFile, "\u0928\u092E\u0938\u094D\u0924\u0947")},
        // हिन्दी: the vowel sign i drawn before its consonant.
        {"\u0939\u093F\u0928\u094D\u0926\u0940",
         hb_clusters(kDevanagariFile, "\u0939\u093F\u0928\u094D\u0926\u0940")},
        // Tiếng Việt with its marks decomposed, as some systems name files:
        // each letter composes to one precomposed glyph.
        {"Tie\u0302\u0301ng Vie\u0323\u0302t", 9},
        // Letters that Unicode has no precomposed form of: one cluster each.
        {"x\u0302 \u0430\u0301", 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(drawn_vertices(frame, c.text), static_cast<int>(4 * c.glyphs)) << c.text;
        std::string prepared;
        frame.frame([&] { prepared = prepare_for_drawing(c.text); });
        std::size_t spaces = std::count(c.text.begin(), c.text.end(), ' ');
        EXPECT_EQ(code_points(prepared), c.glyphs + spaces) << c.text;
    }
}

TEST(ShapedText, EnglishIsDrawnAsWritten) {
    testing::WidgetFrame frame;
    const std::string label = "Recent files \u2013 \u00C9t\u00E9 (12 \u00D7 3)";
    const FontId id{13.0f, FontFamily::Proportional};
    EXPECT_TRUE(drawn_as_written(label));
    frame.frame([&] {
        EXPECT_EQ(prepare_for_drawing(label), label);
        ImDrawList* list = ImGui::GetWindowDrawList();
        const FontRef ref = font_for(frame.context(), id);
        const int start = list->VtxBuffer.Size;
        draw_text(list, id, ImVec2(5.0f, 5.0f), IM_COL32_BLACK, label);
        const int middle = list->VtxBuffer.Size;
        list->AddText(ref.font, ref.size, ImVec2(5.0f, 5.0f), IM_COL32_BLACK, label.data(),
                      label.data() + label.size());
        const int end = list->VtxBuffer.Size;
        ASSERT_EQ(middle - start, end - middle);
        ASSERT_GT(middle - start, 0);
        for (int i = 0; i < middle - start; ++i) {
            const ImDrawVert& a = list->VtxBuffer[start + i];
            const ImDrawVert& b = list->VtxBuffer[middle + i];
            EXPECT_TRUE(a.pos.x == b.pos.x && a.pos.y == b.pos.y && a.uv.x == b.uv.x &&
                        a.uv.y == b.uv.y && a.col == b.col)
                << i;
        }
        const ImVec2 size = text_size(id, label);
        const ImVec2 imgui = ref.font->CalcTextSizeA(ref.size, FLT_MAX, 0.0f, label.data(),
                                                     label.data() + label.size());
        EXPECT_EQ(size.x, imgui.x);
    });
}

TEST(ShapedText, ManyClustersKeepTheAtlasBounded) {
    if (!have_tools()) GTEST_SKIP() << "the Telugu face missing";
    testing::WidgetFrame frame;
    const FontRef body = font_for(frame.context(), {13.0f, FontFamily::Proportional});
    const int glyphs_before = body.font->Glyphs.Size;
    // Consonant, virama, consonant, vowel sign: three times as many distinct
    // conjuncts as clusters are kept, a screenful a frame.
    std::vector<std::string> words;
    for (char32_t first = 0x0C15; first <= 0x0C28 && words.size() < 3 * kMaxClusters; ++first)
        for (char32_t second = 0x0C15; second <= 0x0C39; ++second)
            for (char32_t sign = 0x0C3E; sign <= 0x0C4C; ++sign) {
                if (second == 0x0C29 || sign == 0x0C45 || sign == 0x0C49) continue;  // unassigned
                std::string word;
                for (const char32_t c : {first, char32_t(0x0C4D), second, sign})
                    base::append_utf8(word, c);
                words.push_back(word);
            }
    ASSERT_GE(words.size(), 3 * kMaxClusters);
    std::string last;
    for (std::size_t at = 0; at < words.size(); at += 500) {
        frame.frame([&] {
            for (std::size_t i = at; i < std::min(words.size(), at + 500); ++i)
                last = prepare_for_drawing(words[i]);
        });
    }
    frame.frame([] {});  // the last ones baked
    std::size_t live = 0;
    for (char32_t c = kFirstClusterCode; c <= kLastClusterCode; ++c)
        live += !shaped_cluster_text(frame.context(), c).empty();
    EXPECT_LE(live, kMaxClusters);
    const FontRef rebuilt = font_for(frame.context(), {13.0f, FontFamily::Proportional});
    EXPECT_LE(rebuilt.font->Glyphs.Size, glyphs_before + static_cast<int>(kMaxClusters));
    // The text drawn last still has its glyphs.
    std::size_t pos = 0;
    const char32_t code = base::next_code_point(last, pos);
    ASSERT_TRUE(is_cluster_code(code));
    EXPECT_NE(rebuilt.font->FindGlyphNoFallback(static_cast<ImWchar>(code)), nullptr);
}

// ImGui's widgets get the drawing form of their labels; the widget tree
// (what automation reads) says the characters.
TEST(ShapedText, TheWidgetTreeListsALabelsCharacters) {
    if (!have_tools()) GTEST_SKIP() << "the Telugu face missing";
    testing::WidgetFrame frame;
    const std::string label = kTeluguWords[0] + " " + kTeluguWords[3] + ".pdf";
    start_widget_recording(frame.context());
    for (int i = 0; i < 2; ++i) {
        frame.frame([&] {
            std::string storage;
            const std::string_view drawn = text_for_imgui(label, storage);
            EXPECT_NE(drawn, label);
            ImGui::Button(std::string(drawn).append("##open").c_str());
        });
    }
    const WidgetTree tree = take_widget_tree(frame.context());
    stop_widget_recording(frame.context());
    bool listed = false;
    for (const auto& [id, node] : tree.nodes)
        listed = listed || (node.role == WidgetRole::Button && node.label == label);
    EXPECT_TRUE(listed);
}

// A label whose drawing form differs gets an id from its source, which
// stays when the fonts (and with them the cluster code points) change.
TEST(ShapedText, ImGuiLabelsKeepAnIdFromTheirSource) {
    if (!have_tools()) GTEST_SKIP() << "the Telugu face missing";
    testing::WidgetFrame frame;
    frame.frame([&] {
        const std::string telugu = kTeluguWords[0];
        std::string storage;
        const std::string drawn(text_for_imgui(telugu, storage));
        ASSERT_NE(drawn, telugu);
        const struct {
            std::string label;
            std::string expected;
        } cases[] = {
            {"Open", "Open"},
            {"Open##file", "Open##file"},
            {telugu, drawn + "###" + telugu},
            {telugu + "##file", drawn + "###" + telugu + "##file"},
            {telugu + "###file", drawn + "###file"},
        };
        for (const auto& c : cases) EXPECT_EQ(imgui_label(c.label), c.expected) << c.label;
        EXPECT_EQ(imgui_text(telugu), drawn);
    });
}

}  // namespace
}  // namespace ts::ui
