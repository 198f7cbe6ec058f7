/*
 * Checks the family lists that install_fonts builds, the atlas baked from them, and the
 * preparation and measuring of text. The list tests need no atlas; the others set up a headless
 * ImGui, change one input such as pixel density, gamma or requested glyphs, and call upload_fonts,
 * whose result tells whether anything was rebuilt. Fonts are looked up again with font_for after a
 * rebuild, because an earlier FontRef describes the old bake.
 */
#include "ui/theme/fonts.hpp"

#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <cmath>

#include "ui/i18n/catalog.hpp"
#include "ui/i18n/languages.hpp"
#include "ui/toolkit/headless_test_support.hpp"
#include "ui/toolkit/style.hpp"
#include "ui/toolkit/text.hpp"

namespace ts::ui {
namespace {

using Names = std::vector<std::string>;

// Passing an empty set, not a variant, keeps the machine's own fonts out of the expected lists.
TEST(InterfaceFonts, FamiliesWithoutFallbacks) {
    const FontDefinitions defs = install_fonts(SystemFallbackFonts{});
    EXPECT_EQ(defs.families.at(FontFamily::Proportional), (Names{"Inter", "ProggyClean"}));
    EXPECT_EQ(defs.families.at(FontFamily::Monospace),
              (Names{"JetBrainsMono", "Inter", "ProggyClean"}));
    EXPECT_EQ(defs.families.at(FontFamily::Medium),
              (Names{"Inter-Medium", "Inter", "ProggyClean"}));
    EXPECT_EQ(defs.families.at(FontFamily::SemiBold),
              (Names{"Inter-SemiBold", "Inter", "ProggyClean"}));
    for (const char* name : {"Inter", "Inter-Medium", "Inter-SemiBold", "JetBrainsMono"}) {
        const FontData& data = defs.fonts.at(name);
        // Stops the test before the four tag bytes are read from a face that is too short.
        ASSERT_GT(data.size, 100000u) << name;
        // OpenType: CFF ("OTTO") for Inter, TrueType for JetBrains Mono.
        const std::string_view tag(reinterpret_cast<const char*>(data.bytes), 4);
        // The TrueType tag starts with a zero byte, so its length must be given: from the literal
        // alone the view would be empty.
        EXPECT_TRUE(tag == "OTTO" || tag == std::string_view("\0\1\0\0", 4)) << name;
    }
}

TEST(InterfaceFonts, FallbacksAppendedToEveryFamily) {
    // Four bytes stand in for a whole font, since only names are compared here and no atlas is
    // built from them. They are static so that the pointers kept in FontData stay valid.
    static const std::uint8_t fake[] = {0, 1, 0, 0};
    SystemFallbackFonts only_tamil;
    only_tamil.tamil = FontData{fake, sizeof fake};
    FontDefinitions defs = install_fonts(only_tamil);
    // The six empty slots must add no name, which leaves the Tamil face last in all four families.
    for (const auto& [family, names] : defs.families) {
        EXPECT_EQ(names.back(), "system-tamil-fallback") << int(family);
    }
    SystemFallbackFonts all = only_tamil;
    all.devanagari = all.telugu = all.sinhala = all.general = all.cjk = all.symbols =
        only_tamil.tamil;
    defs = install_fonts(all);
    const Names& proportional = defs.families.at(FontFamily::Proportional);
    // The list holds nine names by now: Inter and ProggyClean, then the seven fallbacks in their
    // fixed order.
    EXPECT_EQ(Names(proportional.end() - 7, proportional.end()),
              (Names{"system-devanagari-fallback", "system-telugu-fallback",
                     "system-sinhala-fallback", "system-tamil-fallback", "system-fallback",
                     "system-cjk-fallback", "system-symbols-fallback"}));
    // Index 1 follows the weight's own face: fallbacks must not slip in between Inter-SemiBold and
    // Inter.
    EXPECT_EQ(defs.families.at(FontFamily::SemiBold)[1], "Inter");
}

TEST(InterfaceFonts, ReinstalledOnlyWhenTheCjkVariantChanges) {
    testing::HeadlessImGui imgui(install_fonts(0));
    // Empty although the context already has the fonts of variant 0, so "de" still counts as an
    // install. Of the seven codes only "fr" and the second "zh-hans" repeat the variant before
    // them, which leaves five.
    std::optional<std::uint8_t> installed;
    int installs = 0;
    for (const char* code : {"de", "fr", "zh-hans", "zh-hans", "zh-hant", "ja", "en"}) {
        if (update_interface_fonts(imgui.context(), code, installed)) ++installs;
    }
    // de (first), zh-hans, zh-hant, ja (its own glyph forms), en (back to 0).
    EXPECT_EQ(installs, 5);
    EXPECT_EQ(installed, 0);
}

TEST(FontAtlas, BakesExactSizesAndScalesOthers) {
    testing::HeadlessImGui imgui(install_fonts(0));
    ImGuiContext* context = imgui.context();
    const FontRef body = font_for(context, {13.0f, FontFamily::Proportional});
    ASSERT_NE(body.font, nullptr);
    EXPECT_EQ(body.font->FontSize, 13.0f);
    EXPECT_EQ(ImGui::GetIO().FontDefault, body.font);
    // 14 comes from the next larger bake, 17, drawn at 14.
    const FontRef between = font_for(context, {14.0f, FontFamily::Proportional});
    // The font's FontSize is the size it was baked at, while the FontRef's size is the one to draw
    // at: here the glyphs shrink to 14/17 of their bake.
    EXPECT_EQ(between.font->FontSize, 17.0f);
    EXPECT_EQ(between.size, 14.0f);
    // Beyond the largest bake: the largest.
    EXPECT_EQ(font_for(context, {40.0f, FontFamily::SemiBold}).font->FontSize, 17.0f);
    EXPECT_EQ(font_for(context, {12.5f, FontFamily::Medium}).font->FontSize, 12.5f);
    // Inter's glyphs are there, Greek and Cyrillic included.
    for (const ImWchar c : {ImWchar('A'), ImWchar(0x03A9), ImWchar(0x0416), ImWchar(0x2026)}) {
        // The plain FindGlyph would return the fallback glyph for a missing character and hide the
        // gap; this variant returns null.
        const ImFontGlyph* glyph = body.font->FindGlyphNoFallback(c);
        ASSERT_NE(glyph, nullptr) << c;
        EXPECT_TRUE(glyph->Visible) << c;
    }
}

TEST(FontAtlas, BakedAtThePixelDensityDrawnInPoints) {
    testing::HeadlessImGui imgui(install_fonts(0));
    ImGuiContext* context = imgui.context();
    imgui.frame([] {});
    const FontId id{13.0f, FontFamily::Proportional};
    float width_at_one = 0.0f;
    imgui.frame([&] { width_at_one = text_size(id, "Tessolan").x; });
    // 13 points at two pixels per point are baked at 26 pixels, and a Scale of 0.5 brings them
    // back to 13 for layout.
    set_font_pixels_per_point(context, 2.0f);
    EXPECT_TRUE(imgui.upload_fonts());
    const FontRef body = font_for(context, id);
    EXPECT_EQ(body.font->FontSize, 26.0f);
    EXPECT_EQ(body.font->Scale, 0.5f);
    imgui.frame([&] {
        // Glyph widths of the two bakes need not match exactly, hence the tolerance of two points
        // over the eight letters.
        EXPECT_NEAR(text_size(id, "Tessolan").x, width_at_one, 2.0f);
        EXPECT_EQ(ImGui::GetFontSize(), 13.0f);
    });
    // Setting the density it already has must not cause another rebuild.
    set_font_pixels_per_point(context, 2.0f);
    EXPECT_FALSE(imgui.upload_fonts());
    // Going from 2 to 1 is a real change, so this one does rebuild, back to 13 pixels.
    set_font_pixels_per_point(context, std::nanf(""));  // read as 1
    EXPECT_TRUE(imgui.upload_fonts());
    EXPECT_EQ(font_for(context, id).font->FontSize, 13.0f);
}

// Adds up the coverage of the whole atlas texture, in thousands so that it fits an int. Smaller
// differences can vanish in the division, so it serves to compare clearly lighter and heavier
// bakes, not to prove two equal.
int atlas_alpha_sum() {
    unsigned char* pixels = nullptr;
    int w = 0;
    int h = 0;
    ImGui::GetIO().Fonts->GetTexDataAsAlpha8(&pixels, &w, &h);
    long sum = 0;
    for (int i = 0; i < w * h; ++i) sum += pixels[i];
    return static_cast<int>(sum / 1000);
}

TEST(FontAtlas, LightGammaAndRuntimeGlyphsRebuild) {
    testing::HeadlessImGui imgui(install_fonts(0));
    ImGuiContext* context = imgui.context();
    EXPECT_FALSE(imgui.upload_fonts());  // nothing changed
    const int plain = atlas_alpha_sum();
    // Half coverage becomes about 0.59, while 0 and 1 stay as they are: only the glyphs' soft
    // edges gain weight, and the sum grows.
    toolkit_style(context).font_alpha_gamma = 0.75f;
    EXPECT_TRUE(imgui.upload_fonts());
    EXPECT_GT(atlas_alpha_sum(), plain);  // coverage^0.75 >= coverage
    EXPECT_FALSE(imgui.upload_fonts());

    // Text with a code point outside the bake (№, in Inter) is baked next time.
    const FontRef body = font_for(context, {13.0f, FontFamily::Proportional});
    // The glyph must be missing at first, or finding it after the rebuild would prove nothing.
    EXPECT_EQ(body.font->FindGlyphNoFallback(0x2116), nullptr);
    imgui.frame([&] {
        ImGui::Begin("w");
        // Drawing is what requests the missing character; the atlas gains it only at the upload
        // after this frame.
        draw_text(ImGui::GetWindowDrawList(), {13.0f, FontFamily::Proportional}, ImVec2(0, 0),
                  IM_COL32_WHITE, "\u2116");
        ImGui::End();
    });
    EXPECT_TRUE(imgui.upload_fonts());
    const FontRef rebuilt = font_for(context, {13.0f, FontFamily::Proportional});
    EXPECT_NE(rebuilt.font->FindGlyphNoFallback(0x2116), nullptr);
}

// Symbols the interface writes that Inter has no glyph for: ▸ in the
// scripts-off message (shown as "?" once), │ before quoted answer text, ☐
// and ☑ before task-list items. Every family bakes them, from a fallback.
TEST(FontAtlas, TheInterfacesOwnSymbolsHaveGlyphs) {
    // The real system faces are used here, so the result depends on the machine having a font with
    // these symbols.
    testing::HeadlessImGui imgui(install_fonts(0));
    ImGuiContext* context = imgui.context();
    const std::string symbols = "\u25B8\u2502\u2610\u2611";
    const FontId faces[] = {{13.0f, FontFamily::Proportional},
                            {13.0f, FontFamily::Medium},
                            {13.0f, FontFamily::SemiBold},
                            {13.0f, FontFamily::Monospace}};
    imgui.frame([&] {
        ImGui::Begin("w");
        // Drawn once in each family, so that every face checked below has been asked for all four
        // symbols.
        for (const FontId face : faces)
            draw_text(ImGui::GetWindowDrawList(), face, ImVec2(0, 0), IM_COL32_WHITE, symbols);
        ImGui::End();
    });
    imgui.upload_fonts();
    for (const FontId face : faces) {
        const FontRef baked = font_for(context, face);
        for (const ImWchar c : {0x25B8, 0x2502, 0x2610, 0x2611})
            EXPECT_NE(baked.font->FindGlyphNoFallback(c), nullptr)
                << "U+" << std::hex << c << " in family " << int(face.family);
    }
}

TEST(FontAtlas, CatalogCodePointsAreBaked) {
    testing::HeadlessImGui imgui(install_fonts(0));
    const ParsedCatalog parsed =
        parse_catalog("\tNumber\t\u2116\nkey\tEsc\t\u2192\n", plural_one_other, false);
    // Nothing is drawn in this test, so the glyph can only come from the catalog's request.
    add_catalog_glyphs(imgui.context(), parsed.catalog);
    EXPECT_TRUE(imgui.upload_fonts());
    const FontRef body = font_for(imgui.context(), {13.0f, FontFamily::Proportional});
    EXPECT_NE(body.font->FindGlyphNoFallback(0x2116), nullptr);
}

TEST(Text, ArabicShapedAndReversedForDrawing) {
    // كتب in logical order: kaf, teh, beh.
    const std::string word = "\u0643\u062A\u0628";
    // Drawn left to right: final beh, medial teh, initial kaf.
    EXPECT_EQ(prepare_for_drawing(word), "\uFE90\uFE98\uFEDB");
    // Only the Arabic run is turned around; the Latin letter, the spaces and the digits keep their
    // places and order.
    EXPECT_EQ(prepare_for_drawing("x " + word + " 12"), "x \uFE90\uFE98\uFEDB 12");
    // Lam and alef join into one ligature.
    EXPECT_EQ(prepare_for_drawing("\u0644\u0627"), "\uFEFB");
    // Text without Arabic comes back unchanged.
    EXPECT_EQ(prepare_for_drawing("plain"), "plain");

    testing::HeadlessImGui imgui(install_fonts(0));
    int vertices = 0;
    imgui.frame([&] {
        ImGui::Begin("w");
        ImDrawList* list = ImGui::GetWindowDrawList();
        // The window's own background and title have already added vertices, so only the growth
        // from here on counts. It shows that something was drawn, not which glyphs.
        const int before = list->VtxBuffer.Size;
        draw_text(list, {13.0f, FontFamily::Proportional}, ImGui::GetCursorScreenPos(),
                  IM_COL32_WHITE, "\u0645\u0644\u0641 " + word);
        vertices = list->VtxBuffer.Size - before;
        ImGui::End();
    });
    EXPECT_GT(vertices, 0);
}

TEST(Text, LetterSpacingWidensGlyphByGlyph) {
    testing::HeadlessImGui imgui(install_fonts(0));
    imgui.frame([&] {
        const FontId id{13.0f, FontFamily::Proportional};
        const float plain = text_size(id, "Tessolan").x;
        // Eight letters at 2 points each add 16, not 14: the spacing follows the last letter too.
        EXPECT_FLOAT_EQ(text_size(id, "Tessolan", 2.0f).x, plain + 16.0f);
    });
}

}  // namespace
}  // namespace ts::ui
