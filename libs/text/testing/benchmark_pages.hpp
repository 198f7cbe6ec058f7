#pragma once
// The pages that text extraction is measured on, beside MuPDF's structured
// text: Latin lines, words set one by one (plain and tagged), many small
// fragments scattered about, rotated lines, right-to-left Arabic, Chinese in
// a CID font, a Type 3 font and a big embedded font. The benchmarks time
// them; a test pins the extracted text of the first six, so that a faster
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
            if ((l + i) % 2)
                glyphs.push_back({x(rng), y(rng), word_text(l, i)});
            else
                glyphs.push_back({20 + 3.3f * static_cast<float>(i),
                                  1980 - 7.0f * static_cast<float>(l), word_text(l, i)});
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
    static const char* kWords[] = {"Lorem",      "ipsum", "dolor", "sit", "amet,",   "consectetur",
                                   "adipiscing", "elit,", "sed",   "do",  "eiusmod", "tempor"};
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

// Forty lines of 30 Chinese characters in MuPDF's built-in CID font.
inline std::vector<std::uint8_t> cjk_page() {
    std::vector<FontLine> lines;
    for (int l = 0; l < 40; ++l) {
        std::u32string visual;
        for (int i = 0; i < 30; ++i) visual += static_cast<char32_t>(0x4E00 + (l * 31 + i) % 3000);
        lines.push_back({visual, 20, 780 - 19.0f * static_cast<float>(l), 12});
    }
    return font_page(FontKind::BuiltinCjk, lines, 612, 800);
}

// Sixty lines of 80 glyphs in a Type 3 font whose glyphs are filled boxes,
// each named in its /Differences and given a /ToUnicode.
inline std::vector<std::uint8_t> type3_page() {
    render::fixtures::PdfBuilder pdf;
    const int catalog = pdf.reserve();
    const int tree = pdf.reserve();
    std::string procs, differences,
        to_unicode =
            "/CIDInit /ProcSet findresource begin 12 dict "
            "begin begincmap 1 begincodespacerange <00> "
            "<FF> endcodespacerange 26 beginbfchar\n";
    for (int c = 0; c < 26; ++c) {
        char name[8];
        std::snprintf(name, sizeof name, "/g%d ", c);
        procs += name;
        procs += std::to_string(pdf.add_stream("", "600 0 0 0 500 700 d1 0 0 500 700 re f"));
        procs += " 0 R ";
        differences += name;
        char pair[32];
        std::snprintf(pair, sizeof pair, "<%02X> <%04X>\n", 97 + c, 97 + c);
        to_unicode += pair;
    }
    std::string widths;
    for (int c = 0; c < 26; ++c) widths += "600 ";
    to_unicode += "endbfchar endcmap CMapName currentdict /CMap defineresource pop end end";
    const int cmap = pdf.add_stream("", to_unicode);
    const int font = pdf.add(
        "<< /Type /Font /Subtype /Type3 /FontBBox [0 0 600 700] /FontMatrix [0.001 0 0 0.001 0 "
        "0] /CharProcs << " +
        procs + ">> /Encoding << /Type /Encoding /Differences [97 " + differences +
        "] >> /FirstChar 97 /LastChar 122 /Widths [" + widths + "] /ToUnicode " +
        std::to_string(cmap) + " 0 R >>");
    std::string content = "BT /T3 9 Tf 11 TL 20 780 Td\n";
    for (int l = 0; l < 60; ++l) {
        content += "(";
        for (int i = 0; i < 80; ++i)
            content += (i % 7 == 6) ? ' ' : static_cast<char>('a' + (l + i) % 26);
        content += ") '\n";
    }
    content += "ET";
    const int contents = pdf.add_stream("", content);
    const int page =
        pdf.add("<< /Type /Page /Parent " + std::to_string(tree) +
                " 0 R /MediaBox [0 0 612 800] /Resources << /Font << /T3 " + std::to_string(font) +
                " 0 R >> >> /Contents " + std::to_string(contents) + " 0 R >>");
    pdf.set(tree, "<< /Type /Pages /Kids [" + std::to_string(page) + " 0 R] /Count 1 >>");
    pdf.set(catalog, "<< /Type /Catalog /Pages " + std::to_string(tree) + " 0 R >>");
    return pdf.finish(catalog);
}

// A few lines in a large embedded font (DejaVu Sans, about 700 kB, as a CID
// font): the cost of loading the font is most of the page's.
inline std::vector<std::uint8_t> big_font_page() {
    std::vector<FontLine> lines;
    for (int l = 0; l < 5; ++l)
        lines.push_back({U"A short line in a big font", 20, 700 - 20.0f * l, 12});
    return font_page(FontKind::EmbeddedLatin, lines, 612, 800);
}

}  // namespace ts::text::fixtures
