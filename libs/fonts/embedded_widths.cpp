/*
 * Measures the 256 byte codes of a simple font from a font program inside the PDF. One decoded
 * stream is chosen first; each code is then turned into a glyph number, by its text through the
 * Unicode map or else by its raw value through the cmap subtables, and the glyph's advance is
 * scaled to thousandths of an em.
 */
#include "fonts/embedded_widths.hpp"

#include "fonts/char_codes.hpp"
#include "fonts/char_map.hpp"
#include "fonts/cmap_subtables.hpp"
#include "fonts/truetype_glyphs.hpp"

namespace ts::fonts {

namespace {

// Symbol fonts place byte codes at these offsets in their private use area.
constexpr std::uint32_t kSymbolPages[] = {0x0000, 0xF000, 0xF100, 0xF200};

std::optional<cos::Bytes> usable_program(const cos::Document& document,
                                         const DictionaryRef& descriptor) {
    for (const char* key : {"FontFile2", "FontFile3"}) {
        auto data = decode_stream_object(*descriptor.entry(document, key), kFontProgramDecodeLimit);
        // A zero units_per_em is turned down here because the caller divides by it.
        if (data && !sfnt_header_problem(*data) && SfntTables(*data).units_per_em() != 0) {
            return data;
        }
    }
    return std::nullopt;
}

std::uint32_t code_glyph(std::uint32_t code, const ToUnicodeMap& encoding, const CharMap* unicode,
                         const CmapSubtables* raw) {
    if (unicode) {
        if (auto it = encoding.encoding_map.find(code); it != encoding.encoding_map.end()) {
            if (auto c = single_char(it->second)) {
                // Glyph 0 counts as a miss, so the raw subtables still get their turn.
                if (const std::uint32_t g = unicode->glyph(*c); g != 0) return g;
            }
        }
    }
    if (raw) {
        // Code 0x41 is tried as 0x0041, 0xF041, 0xF141 and 0xF241; the first non-zero glyph wins.
        for (const std::uint32_t page : kSymbolPages) {
            if (const std::uint32_t g = raw->glyph(page + code); g != 0) return g;
        }
    }
    return 0;
}

}  // namespace

std::optional<std::vector<double>> embedded_program_widths(const cos::Document& document,
                                                           const DictionaryRef& descriptor,
                                                           const ToUnicodeMap& encoding,
                                                           bool subset) {
    const std::optional<cos::Bytes> program = usable_program(document, descriptor);
    if (!program) return std::nullopt;
    const SfntTables tables(*program);
    const double units_per_em = tables.units_per_em();
    const std::optional<CharMap> unicode = CharMap::open(*program);
    std::optional<CmapSubtables> raw;
    if (const auto cmap = tables.data(sfnt_tag("cmap")); cmap && cmap->size() >= kMinCmapLength) {
        raw.emplace(*cmap);
    }
    std::vector<double> widths(256, 0.0);
    for (std::uint32_t code = 0; code < 256; ++code) {
        const std::uint32_t glyph =
            code_glyph(code, encoding, unicode ? &*unicode : nullptr, raw ? &*raw : nullptr);
        // Keeps the initial 0.0 for this code.
        if (glyph == 0 && subset) continue;
        const auto advance = hmtx_advance(tables, glyph);
        // An advance of 1024 at 2048 units per em gives 1024 * 1000.0 / 2048 = 500; a glyph
        // without an hmtx advance measures 0.
        widths[code] = advance ? *advance * 1000.0 / units_per_em : 0.0;
    }
    return widths;
}

}  // namespace ts::fonts
