#pragma once
// The PDF/A level a document is checked against and converted toward.
#include <cstdint>
#include <string>

namespace ts::preflight {

enum class PdfaLevel : std::uint8_t { A2b = 0, A3b = 1 };

// The part number of ISO 19005 as XMP writes it: "2" or "3".
inline std::string pdfa_part_text(PdfaLevel level) {
    return std::string(1, static_cast<char>('2' + static_cast<int>(level)));
}

// "PDF/A-2b" or "PDF/A-3b".
inline std::string pdfa_level_label(PdfaLevel level) {
    return "PDF/A-" + pdfa_part_text(level) + "b";
}

}  // namespace ts::preflight
