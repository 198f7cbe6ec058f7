#pragma once
// A one-page PDF whose embedded Type1 font (URW's Nimbus Roman from the
// Debian font packages) has a built-in encoding of its own, as the fonts TeX
// embeds have: code 14 is the "ffi" ligature, and neither the font's
// /Encoding nor a ToUnicode map says so.
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace ts::fonts::testing {

inline constexpr const char* kNimbusRomanPath =
    "/usr/share/fonts/type1/urw-base35/NimbusRoman-Regular.t1";
inline constexpr const char* kNimbusRomanMetrics =
    "/usr/share/fonts/type1/urw-base35/NimbusRoman-Regular.afm";

// The glyph name at each code of that encoding; empty for none.
inline std::string ligature_encoding_name(int code) {
    if (code == 14) return "ffi";
    if (code == 32) return "space";
    if ((code >= 'a' && code <= 'z') || (code >= 'A' && code <= 'Z'))
        return std::string(1, static_cast<char>(code));
    return {};
}

// The advance (1000 units an em) of the named glyph in the face's metrics.
inline int nimbus_width(const std::string& name) {
    std::ifstream in(kNimbusRomanMetrics);
    const std::string wanted = "; N " + name + " ;";
    for (std::string line; std::getline(in, line);) {
        const std::size_t wx = line.find("; WX ");
        if (wx != std::string::npos && line.find(wanted) != std::string::npos)
            return std::stoi(line.substr(wx + 5));
    }
    return 0;
}

// The program with its standard encoding replaced by one that puts the
// letters of ASCII at their codes and "ffi" at 14; empty when the face is
// missing or not of the expected shape. `lengths` gets the clear text,
// binary and trailer lengths.
inline std::string type1_with_ligature_encoding(std::size_t (&lengths)[3]) {
    std::ifstream in(kNimbusRomanPath, std::ios::binary);
    const std::string program{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::size_t clear_end = program.find("eexec");
    const std::size_t trailer = program.rfind(std::string(64, '0'));
    if (clear_end == std::string::npos || trailer == std::string::npos) return {};
    clear_end += 5;
    while (clear_end < program.size() && (program[clear_end] == '\r' || program[clear_end] == '\n'))
        ++clear_end;
    std::size_t binary_end = trailer;
    while (binary_end > clear_end &&
           (program[binary_end - 1] == '0' || program[binary_end - 1] == '\r' ||
            program[binary_end - 1] == '\n'))
        --binary_end;
    std::string clear = program.substr(0, clear_end);
    const std::string standard = "/Encoding StandardEncoding def";
    const std::size_t at = clear.find(standard);
    if (at == std::string::npos) return {};
    std::string encoding = "/Encoding 256 array\n0 1 255 {1 index exch /.notdef put} for\n";
    for (int code = 0; code < 256; ++code) {
        const std::string name = ligature_encoding_name(code);
        if (!name.empty()) encoding += "dup " + std::to_string(code) + " /" + name + " put\n";
    }
    encoding += "readonly def";
    clear.replace(at, standard.size(), encoding);
    lengths[0] = clear.size();
    lengths[1] = binary_end - clear_end;
    lengths[2] = program.size() - binary_end;
    return clear + program.substr(clear_end);
}

// The page (300 by 200) draws `content` with that font as /F1, its widths
// those of the face's metrics.
inline std::vector<std::uint8_t> builtin_encoding_page(std::string_view content) {
    std::size_t lengths[3] = {0, 0, 0};
    const std::string program = type1_with_ligature_encoding(lengths);
    std::string widths;
    for (int code = 14; code <= 122; ++code) {
        const std::string name = ligature_encoding_name(code);
        widths += std::to_string(name.empty() ? 0 : nimbus_width(name)) + " ";
    }
    const std::vector<std::string> objects{
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 200] /Resources << /Font << /F1 4 0 R "
        ">> >> /Contents 5 0 R >>",
        "<< /Type /Font /Subtype /Type1 /BaseFont /ABCDEF+NimbusRoman-Regular /FirstChar 14 "
        "/LastChar 122 /Widths [" +
            widths +
            "] /Encoding << /Type /Encoding /Differences [32 /space] >> "
            "/FontDescriptor 6 0 R >>",
        "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + std::string(content) +
            "\nendstream",
        "<< /Type /FontDescriptor /FontName /ABCDEF+NimbusRoman-Regular /Flags 4 /FontBBox [-168 "
        "-281 1000 924] /ItalicAngle 0 /Ascent 683 /Descent -217 /CapHeight 662 /StemV 84 "
        "/FontFile 7 0 R >>",
        "<< /Length " + std::to_string(program.size()) + " /Length1 " + std::to_string(lengths[0]) +
            " /Length2 " + std::to_string(lengths[1]) + " /Length3 " + std::to_string(lengths[2]) +
            " >>\nstream\n" + program + "\nendstream",
    };
    std::string out = "%PDF-1.7\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        offsets.push_back(out.size());
        out += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const std::size_t xref = out.size();
    out += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (std::size_t offset : offsets) {
        std::string number = std::to_string(offset);
        out += std::string(10 - number.size(), '0') + number + " 00000 n \n";
    }
    out += "trailer\n<< /Size " + std::to_string(objects.size() + 1) +
           " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return {out.begin(), out.end()};
}

}  // namespace ts::fonts::testing
