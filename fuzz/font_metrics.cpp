// System fallback fonts read outside files: any bytes go through the face
// scan (table directory, character map, glyph lookup) and the metrics of
// every face index without a crash or a read outside the bytes.
#include "ui/system_fonts/font_metrics.hpp"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "ui/system_fonts/system_fonts.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    const auto face = ts::ui::face_with_glyph(bytes, U'\u0915');
    if (face && (*face < 0 || *face > 15)) std::abort();
    for (int index = 0; index < 16; ++index) {
        for (const char* tag : {"cmap", "head", "hhea", "OS/2"}) {
            const auto table = ts::ui::font_table(bytes, index, tag);
            if (table && (table->data() < data || table->data() + table->size() > data + size))
                std::abort();
        }
        if (const auto metrics = ts::ui::read_font_metrics(bytes, index)) {
            if (!std::isfinite(metrics->ascent) || !std::isfinite(metrics->descent) ||
                !std::isfinite(metrics->line_gap))
                std::abort();
        }
    }
    return 0;
}
