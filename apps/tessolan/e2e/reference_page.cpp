// The end-to-end checks' yardstick: page 1 of a PDF as plain MuPDF renders it
// at a scale, written as a binary PPM. reference_page <pdf> <scale> <out.ppm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "render/testing/mupdf_reference.hpp"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fputs("usage: reference_page <pdf> <scale> <out.ppm>\n", stderr);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    const float scale = std::strtof(argv[2], nullptr);
    if (bytes.empty() || !(scale > 0 && scale <= 8)) {
        std::fputs("reference_page: no PDF, or a scale outside 0 to 8\n", stderr);
        return 2;
    }
    ts::render::fixtures::MupdfReference reference(bytes);
    const auto raster = reference.render(0, scale);
    std::ofstream out(argv[3], std::ios::binary);
    out << "P6\n" << raster.width << ' ' << raster.height << "\n255\n";
    out.write(reinterpret_cast<const char*>(raster.rgb.data()),
              static_cast<std::streamsize>(raster.rgb.size()));
    return out ? 0 : 1;
}
