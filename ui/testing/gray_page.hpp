#pragma once
// A saved file's first page as mutool draws it, for tests that look at
// what a reader shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cos/testing/save_oracle.hpp"

namespace ts::ui::testing {

// A rendered page as gray rows: mutool draws the saved file at 72 dpi.
struct GrayPage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> gray;
    // Dark pixels in the box, its edges taken out to whole pixels.
    int dark_in(double x0, double y0, double x1, double y1) const {
        int count = 0;
        for (int y = std::max(int(y0), 0); y < std::min(int(std::ceil(y1)), height); ++y)
            for (int x = std::max(int(x0), 0); x < std::min(int(std::ceil(x1)), width); ++x)
                count += gray[std::size_t(y) * width + x] < 128;
        return count;
    }
};

inline GrayPage drawn_page(const std::filesystem::path& pdf, const std::filesystem::path& out) {
    const auto drawn = cos::testing::run_command("mutool draw -q -r 72 -c gray -F pgm -o '" +
                                                 out.string() + "' '" + pdf.string() + "' 1");
    EXPECT_EQ(drawn.exit_code, 0) << drawn.output;
    std::ifstream in(out, std::ios::binary);
    std::string magic;
    int max = 0;
    GrayPage page;
    in >> magic >> page.width >> page.height >> max;
    in.get();
    page.gray.resize(std::size_t(page.width) * page.height);
    in.read(reinterpret_cast<char*>(page.gray.data()), std::streamsize(page.gray.size()));
    EXPECT_EQ(magic, "P5");
    return page;
}

}  // namespace ts::ui::testing
