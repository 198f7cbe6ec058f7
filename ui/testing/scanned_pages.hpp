#pragma once
// Test support: a scanned page of printed lines, a picture at 300 dpi made
// into a PDF the way the Create PDF from images tool makes one.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "engine/derived_documents.hpp"
#include "ui/testing/command_output.hpp"
#include "ui/testing/test_folder.hpp"

namespace ts::ui::testing {

inline const std::vector<std::string> kScannedWords{"Invoice", "2024", "Delivered", "services"};

inline std::vector<std::uint8_t> scanned_text_pdf(const TestFolder& folder) {
    const auto png = folder.path() / "scan.png";
    const std::string made = command_output(
        "convert -density 300 -units PixelsPerInch -size 2000x700 xc:white -font DejaVu-Sans "
        "-pointsize 16 -fill black -annotate +100+200 'Invoice number 2024 for the quarter' "
        "-annotate +100+400 'Delivered goods and services' '" +
        png.string() + "'");
    EXPECT_NE(made.find("exit 0"), std::string::npos) << made;
    std::ifstream in(png, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    engine::Engine engine;
    const create::ImageInput image{"scan.png", bytes};
    const auto pdf = engine::create_source_document(engine, std::span(&image, 1), false, 300);
    EXPECT_TRUE(pdf);
    return pdf ? **pdf : std::vector<std::uint8_t>{};
}

}  // namespace ts::ui::testing
