#pragma once
// Random page contents of the plain forms our content reader takes, for
// comparing what it runs with what MuPDF's interpreter runs: text objects
// among saves, paths, clips, colours and marked content, with now and then an
// operator the reader leaves to MuPDF, and one-page documents of them.
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "render/testing/lcg.hpp"
#include "render/testing/pdf_builder.hpp"

namespace ts::render::fixtures {

// The entries of the pages' resources. GS1 and GS3 are plain graphics
// states (GS1 with alpha), GS2 one with a dash our reader leaves to MuPDF.
// No state sets a blend mode other than Normal: MuPDF draws a page that
// names one through a transparency group, and then runs it whole.
inline const std::string kContentResources =
    "/Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"
    " /F2 << /Type /Font /Subtype /Type1 /BaseFont /Times-Bold /Encoding /WinAnsiEncoding >> >>"
    " /ColorSpace << /CS0 [/CalRGB << /WhitePoint [0.9505 1 1.089] >>] /CS1 /DeviceGray >>"
    " /ExtGState << /GS1 << /CA 0.5 /LW 2 >> /GS2 << /D [[3 2] 0] >>"
    " /GS3 << /Type /ExtGState /LW 3 /LC 1 /LJ 2 /ML 5 /RI /Saturation /FL 1 /OP true"
    " /op false /OPM 1 /CA 1 /ca 1 /BM /Normal >> >>"
    " /Shading << /Sh0 << /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 300 200]"
    " /Function << /FunctionType 2 /Domain [0 1] /C0 [1 0 0] /C1 [0 0 1] /N 1 >> >> >>";

// A one-page document of `content`, whose resources hold `resource_entries`
// and XObjects: Im0, an image of 2 × 2 pixels, Fm0, a form with text of its
// own, and Im9, an image in optional content, which our reader leaves to
// MuPDF.
inline std::vector<std::uint8_t> content_page(
    const std::string& content, const std::string& entries = "/MediaBox [0 0 400 300]",
    const std::string& resource_entries = kContentResources) {
    PdfBuilder pdf;
    const int catalog = pdf.reserve();
    const int tree = pdf.reserve();
    const std::string pixels("\xFF\x00\x00\x00\xFF\x00\x00\x00\xFF\xFF\xFF\x00", 12);
    const std::string image_entries =
        "/Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceRGB "
        "/BitsPerComponent 8";
    const int image = pdf.add_stream(image_entries, pixels);
    const int form = pdf.add_stream(
        "/Type /XObject /Subtype /Form /BBox [0 0 120 40] /Resources << /Font << /F1 << /Type "
        "/Font /Subtype /Type1 /BaseFont /Courier >> >> >>",
        "0.9 0.8 0.2 rg 0 0 120 40 re f BT /F1 12 Tf 4 14 Td (in a form) Tj ET");
    const int layer = pdf.add("<< /Type /OCG /Name (Layer) >>");
    const int layered =
        pdf.add_stream(image_entries + " /OC " + std::to_string(layer) + " 0 R", pixels);
    const int contents = pdf.add_stream("", content);
    const auto ref = [](int n) { return std::to_string(n) + " 0 R"; };
    const int page =
        pdf.add("<< /Type /Page /Parent " + ref(tree) + " " + entries + " /Resources << " +
                resource_entries + " /XObject << /Im0 " + ref(image) + " /Fm0 " + ref(form) +
                " /Im9 " + ref(layered) + " >> >> /Contents " + ref(contents) + " >>");
    pdf.set(tree, "<< /Type /Pages /Kids [" + ref(page) + "] /Count 1 >>");
    pdf.set(catalog, "<< /Type /Catalog /Pages " + ref(tree) + " /OCProperties << /OCGs [" +
                         ref(layer) + "] /D << /OFF [" + ref(layer) + "] >> >> >>");
    return pdf.finish(catalog);
}

inline std::string some_number(Lcg& rng, double lo, double hi) {
    const double value = rng.between(lo, hi);
    char text[48];
    switch (rng.below(4)) {
        case 0:
            std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
            break;
        case 1:
            std::snprintf(text, sizeof text, "%.2f", value);
            break;
        case 2:
            std::snprintf(text, sizeof text, "%.6f", value);
            break;
        default:
            std::snprintf(text, sizeof text, "%.9g", value);
    }
    std::string out = text;
    // Strip a leading zero now and then: ".5" as producers write it.
    if (out.size() > 2 && out[0] == '0' && out[1] == '.' && rng.chance(30)) out.erase(0, 1);
    return out;
}

inline std::string some_string(Lcg& rng) {
    static const char* const kPieces[] = {"a",    "Wo",    "rd",    " ",   "fi",  "\\(",  "\\)",
                                          "\\\\", "\\101", "\\351", "\\t", "(x)", "\xe9", "Tj"};
    std::string out;
    if (rng.chance(20)) {
        static const char kHex[] = "0123456789ABCDEF";
        out = "<";
        for (std::size_t k = 1 + rng.below(6); k > 0; --k) {
            const std::size_t byte = 0x20 + rng.below(0xDF);
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
            if (rng.chance(20)) out += ' ';
        }
        return out + ">";
    }
    out = "(";
    for (std::size_t k = 1 + rng.below(5); k > 0; --k)
        out += kPieces[rng.below(std::size(kPieces))];
    return out + ")";
}

// One operator of a text object.
inline std::string text_operator(Lcg& rng) {
    const auto n = [&](double lo, double hi) { return some_number(rng, lo, hi) + " "; };
    switch (rng.below(14)) {
        case 0:
            return (rng.chance(50) ? "/F1 " : "/F2 ") + n(-2, 30) + "Tf";
        case 1:
            return n(-50, 50) + n(-50, 50) + (rng.chance(50) ? "Td" : "TD");
        case 2:
            return n(-2, 2) + n(-2, 2) + n(-2, 2) + n(-2, 2) + n(0, 400) + n(0, 300) + "Tm";
        case 3:
            return "T*";
        case 4: {
            std::string array = "[";
            for (std::size_t k = 1 + rng.below(5); k > 0; --k)
                array += rng.chance(60) ? some_string(rng) : " " + n(-900, 900);
            return array + "] TJ";
        }
        case 5:
            return some_string(rng) + " '";
        case 6:
            return n(-3, 3) + n(-3, 3) + some_string(rng) + " \"";
        case 7:
            return std::vector<std::string>{"Tc", "Tw", "TL", "Ts"}[rng.below(4)] == "Tc"
                       ? n(-2, 5) + "Tc"
                       : n(-10, 20) + std::vector<std::string>{"Tw", "TL", "Ts"}[rng.below(3)];
        case 8:
            return n(-50, 200) + "Tz";
        case 9:
            return std::to_string(rng.below(8)) + " Tr";
        case 10:
            return n(0, 1) + n(0, 1) + n(0, 1) + (rng.chance(50) ? "rg" : "RG");
        case 11:
            return rng.chance(50) ? "/CS0 cs " + n(0, 1) + n(0, 1) + n(0, 1) + "sc"
                                  : "/CS1 CS " + n(0, 1) + "SCN";
        case 12:
            return "/Span << /MCID " + std::to_string(rng.below(5)) + " >> BDC " +
                   some_string(rng) + " Tj EMC";
        default:
            return some_string(rng) + " Tj";
    }
}

// Operators outside text objects: the graphics state, paths and clips.
inline std::string graphics_operator(Lcg& rng) {
    const auto n = [&](double lo, double hi) { return some_number(rng, lo, hi) + " "; };
    const auto point = [&] { return n(0, 400) + n(0, 300); };
    static const char* const kPaints[] = {"S", "s", "f", "F", "f*", "B", "B*", "b", "b*", "n"};
    switch (rng.below(13)) {
        case 8:
            return point() + "m " + point() + point() + point() + "c " + point() + point() + "v " +
                   point() + point() + "y h " + kPaints[rng.below(std::size(kPaints))];
        case 9:
            return point() + n(1, 150) + n(1, 150) + "re " + point() + "m " + point() + "l " +
                   (rng.chance(50) ? "W* n" : "W n");
        case 10:
            return rng.chance(50)
                       ? "/CS0 CS " + n(0, 1) + n(0, 1) + n(0, 1) + "SC"
                       : "/DeviceCMYK cs " + n(0, 1) + n(0, 1) + n(0, 1) + n(0, 1) + "scn";
        case 11:
            return "q " + n(20, 120) + "0 0 " + n(20, 90) + point() + "cm " +
                   (rng.chance(50) ? "/Im0 Do Q" : "/Fm0 Do Q");
        case 12:
            return "q " + point() + n(20, 200) + n(20, 150) + "re W n /Sh0 sh Q";
        case 0:
            return n(-2, 2) + n(-2, 2) + n(-2, 2) + n(-2, 2) + n(-100, 100) + n(-100, 100) + "cm";
        case 1:
            return n(0, 300) + n(0, 200) + n(1, 100) + n(1, 100) + "re " +
                   (rng.chance(50) ? "W n" : "f");
        case 2:
            return n(0, 300) + n(0, 200) + "m " + n(0, 300) + n(0, 200) + "l S";
        case 3:
            return "[" + n(1, 5) + n(1, 5) + "] " + n(0, 3) + "d " + n(0, 4) + "w";
        case 4:
            return std::to_string(rng.below(3)) + " J " + std::to_string(rng.below(3)) + " j";
        case 5:
            return n(0, 1) + "g " + n(0, 1) + n(0, 1) + n(0, 1) + n(0, 1) + "K";
        case 6:
            return "/Perceptual ri " + n(0, 50) + "i " + n(1, 20) + "M " +
                   (rng.chance(50) ? "/GS3 gs" : "/GS1 gs");
        default:
            return std::to_string(rng.below(8)) + " Tr";
    }
}

// A content of a few text objects among saves, clips and marked content;
// `foreign` puts in an operator that our reader leaves to MuPDF, or a
// graphics state it leaves to MuPDF.
inline std::string random_content(Lcg& rng, bool foreign) {
    std::string out;
    int open_saves = 0, open_marks = 0;
    const std::size_t foreign_at = foreign ? rng.below(6) : 99;
    for (std::size_t part = 0; part < 6; ++part) {
        static const char* const kForeign[] = {"/GS2 gs\n", "BX /X 1 foo EX\n",
                                               "/OC << >> BDC 0 0 5 5 re f EMC\n",
                                               "q 50 0 0 50 10 10 cm /Im9 Do Q\n"};
        if (part == foreign_at) out += kForeign[rng.below(std::size(kForeign))];
        switch (rng.below(6)) {
            case 0:
                out += "q\n";
                ++open_saves;
                break;
            case 1:
                if (open_saves > 0) {
                    out += "Q\n";
                    --open_saves;
                }
                break;
            case 2:
                out += rng.chance(50)
                           ? "/Table << /MCID " + std::to_string(rng.below(9)) + " >> BDC\n"
                           : "/P << /ActualText " + some_string(rng) + " >> BDC\n";
                ++open_marks;
                break;
            case 3:
                if (open_marks > 0) {
                    out += "EMC\n";
                    --open_marks;
                }
                break;
            default:
                out += graphics_operator(rng) + "\n";
        }
        out +=
            "BT /F1 10 Tf " + some_number(rng, 10, 300) + " " + some_number(rng, 10, 250) + " Td\n";
        for (std::size_t k = 1 + rng.below(12); k > 0; --k) out += text_operator(rng) + "\n";
        out += "ET\n";
    }
    for (; open_marks > 0; --open_marks) out += "EMC\n";
    // Now and then saves are left open, for the interpreter to restore.
    if (rng.chance(70))
        for (; open_saves > 0; --open_saves) out += "Q\n";
    return out;
}

}  // namespace ts::render::fixtures
