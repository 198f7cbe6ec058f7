#pragma once
// The pages that text extraction is measured on, beside MuPDF's structured
// text: Latin lines, words set one by one (plain and tagged), many small
// fragments scattered about, rotated lines, and right-to-left Arabic. The
// benchmark times them; a test pins their extracted text, so that a faster
// assembly is known to read them exactly as before.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "render/testing/pdf_builder.hpp"
#include "text/testing/font_pages.hpp"

namespace ts::text::fixtures {

using render::fixtures::make_pdf;

inline const std::string kBenchResources =
    "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >>";
inline constexpr int kBenchLines = 100;
inline constexpr int kBenchPerLine = 100;

inline std::string word_text(int line, int i) {
    static const char* kWords[] = {"lorem", "ipsum", "dolor", "sit", "amet", "consectetur"};
    std::string out;
    while (static_cast<int>(out.size()) < kBenchPerLine) {
        out += kWords[(line + out.size()) % 6];
        out += ' ';
    }
    return std::string(1, out[static_cast<std::size_t>(i)]);
}

// 100 lines of 100 glyphs of 6 points, set line by line.
inline std::vector<std::uint8_t> dense_page() {
    std::string content = "BT /F1 6 Tf 7 TL 20 780 Td\n";
    for (int l = 0; l < kBenchLines; ++l) {
        content += "(";
        for (int i = 0; i < kBenchPerLine; ++i) content += word_text(l, i);
        content += ") '\n";
    }
    content += "ET";
    return make_pdf({{"/MediaBox [0 0 400 800]", kBenchResources, content}});
}

// The same glyphs, each placed on its own in random order, half of them
// moved to random places.
inline std::vector<std::uint8_t> scattered_page() {
    struct Glyph {
        float x, y;
        std::string text;
    };
    std::vector<Glyph> glyphs;
    std::mt19937 rng(1);
    std::uniform_real_distribution<float> x(20, 1980), y(20, 1980);
    for (int l = 0; l < kBenchLines; ++l)
        for (int i = 0; i < kBenchPerLine; ++i) {
            if ((l + i) % 2) glyphs.push_back({x(rng), y(rng), word_text(l, i)});
            else glyphs.push_back({20 + 3.3f * static_cast<float>(i), 1980 - 7.0f * static_cast<float>(l), word_text(l, i)});
        }
    std::shuffle(glyphs.begin(), glyphs.end(), rng);
    std::string content = "BT /F1 6 Tf\n";
    char buf[64];
    for (const Glyph& g : glyphs) {
        std::snprintf(buf, sizeof buf, "1 0 0 1 %.2f %.2f Tm (", g.x, g.y);
        content += buf + g.text + ") Tj\n";
    }
    content += "ET";
    return make_pdf({{"/MediaBox [0 0 2000 2000]", kBenchResources, content}});
}

// Lines of words, each word shown on its own and moved along with Td, as
// many producers write text; with `tagged`, each word is a marked-content
// span with an MCID, as tagged files have it.
inline std::vector<std::uint8_t> word_page(bool tagged) {
    static const char* kWords[] = {"Lorem", "ipsum", "dolor", "sit", "amet,", "consectetur",
                                   "adipiscing", "elit,", "sed", "do", "eiusmod", "tempor"};
    std::string content = "BT /F1 9 Tf 36 760 Td\n";
    int mcid = 0;
    for (int l = 0; l < 70; ++l) {
        float x = 0;
        for (int w = 0; w < 12; ++w) {
            const std::string word = kWords[(l * 5 + w) % 12];
            char move[48];
            std::snprintf(move, sizeof move, "%.2f 0 Td ", w == 0 ? 0.0f : x);
            if (tagged) content += "/Span <</MCID " + std::to_string(mcid++) + ">> BDC ";
            content += move + ("(" + word + ") Tj");
            content += tagged ? " EMC\n" : "\n";
            x = 5.2f * static_cast<float>(word.size()) + 2.5f;
        }
        content += "ET BT /F1 9 Tf 36 " + std::to_string(760 - 10.5 * (l + 1)) + " Td\n";
    }
    content += "ET";
    return make_pdf({{"/MediaBox [0 0 612 792]", kBenchResources, content}});
}

// Lines turned by 30, 90 and 210 degrees about points spread over the page.
inline std::vector<std::uint8_t> rotated_page() {
    std::string content = "BT /F1 8 Tf\n";
    const double angles[] = {30, 90, 210};
    for (int l = 0; l < 60; ++l) {
        const double a = angles[l % 3] * 3.14159265358979 / 180;
        char head[128];
        std::snprintf(head, sizeof head, "%.4f %.4f %.4f %.4f %d %d Tm (", std::cos(a), std::sin(a),
                      -std::sin(a), std::cos(a), 150 + 6 * (l % 50), 200 + 8 * l);
        content += head;
        for (int i = 0; i < 60; ++i) content += word_text(l, i);
        content += ") Tj\n";
    }
    content += "ET";
    return make_pdf({{"/MediaBox [0 0 1000 1000]", kBenchResources, content}});
}

// Forty lines of Arabic words in drawing order, set in an embedded font.
inline std::vector<std::uint8_t> arabic_page() {
    const std::u32string words[] = {U"\u0645\u0631\u062D\u0628\u0627", U"\u0628\u0643\u0645",
                                    U"\u0641\u064A", U"\u0627\u0644\u0643\u062A\u0627\u0628",
                                    U"\u0627\u0644\u0639\u0631\u0628\u064A"};
    std::vector<FontLine> lines;
    for (int l = 0; l < 40; ++l) {
        std::u32string visual;
        for (int w = 0; w < 10; ++w) {
            if (w) visual += U' ';
            visual += words[(l + w) % 5];
        }
        lines.push_back({visual, 20, 780 - 19.0f * static_cast<float>(l), 12});
    }
    return font_page(FontKind::EmbeddedArabic, lines, 612, 800);
}

}  // namespace ts::text::fixtures
