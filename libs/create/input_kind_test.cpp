/*
 * Runs classify_input_file over a table of names and file heads, each with the kind it must give.
 * Many rows pair a misleading name with telling content, or sit right at a size limit, so they fix
 * the order of the checks as well as the signatures.
 */
#include "create/input_kind.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ts::create {
namespace {

std::vector<std::uint8_t> bytes_of(const std::string& text) { return {text.begin(), text.end()}; }

// A BMP file head whose information header claims `header_size` bytes,
// padded to `length` bytes.
std::string bmp_head(std::uint8_t header_size, std::size_t length) {
    // The size lands at offset 14 as one byte, and the zero padding supplies its three upper
    // bytes. A length of 17 leaves that field one byte short.
    std::string bytes = "BM";
    bytes.resize(14, '\0');
    bytes += static_cast<char>(header_size);
    bytes.resize(length, '\0');
    return bytes;
}

TEST(ClassifyInputFile, ByContentFirstThenByName) {
    struct Case {
        std::string name;
        std::string bytes;
        InputKind kind;
    };
    // 1019 filler bytes and the five of the marker make exactly 1024; one more filler byte pushes
    // the marker's end out of the window.
    const std::string before_1019(1019, 'x');
    const std::string after(2000 - 1024, 'x');
    // Heads with a zero byte are built with an explicit length, since a plain literal would end at
    // the first zero.
    const Case cases[] = {
        {"a.pdf", "%PDF-1.7\n", InputKind::Pdf},
        {"photo.jpg", before_1019 + "%PDF-" + after, InputKind::Pdf},   // ends at byte 1024
        {"a.pdf", before_1019 + "x%PDF-" + after, InputKind::Unknown},  // would end past it
        {"a.txt", before_1019 + "x%PDF-" + after, InputKind::Text},     // the name decides then
        {"notes.txt", "%PDF-1.4", InputKind::Pdf},
        {"notes.txt", "\x89PNG\r\n\x1A\n", InputKind::Image},  // the signature before the name
        {"a.pdf", "\xFF\xD8", InputKind::Image},               // JPEG needs nothing more
        {"x", "\xFF", InputKind::Unknown},
        {"x", std::string("II*\0", 4), InputKind::Image},
        {"x", std::string("MM\0*", 4), InputKind::Image},
        {"x", std::string("II+\0", 4), InputKind::Image},
        {"x", std::string("MM\0+", 4), InputKind::Image},
        {"x", "GIF87a", InputKind::Image},
        {"x", "GIF89a", InputKind::Image},
        {"x", "GIF88a", InputKind::Unknown},
        {"x", std::string("\0\0\0\x0CjP  \r\n\x87\n", 12), InputKind::Image},
        {"x", "\xFF\x4F\xFF\x51", InputKind::Image},
        {"x", bmp_head(40, 18), InputKind::Image},
        {"x", bmp_head(124, 60), InputKind::Image},
        {"x", bmp_head(12, 18), InputKind::Image},
        {"x", bmp_head(64, 60), InputKind::Unknown},  // an unknown header size
        {"x", bmp_head(40, 17), InputKind::Unknown},  // too short to hold the size
        {"README.TXT", "hello", InputKind::Text},
        {"story.Text", "", InputKind::Text},
        {".txt", "", InputKind::Text},
        {"a.txt.bak", "hello", InputKind::Unknown},
        {"txt", "hello", InputKind::Unknown},
        {"", "", InputKind::Unknown},
    };
    // The byte count is printed with the name because many rows share the name "x".
    for (const Case& c : cases) {
        EXPECT_EQ(classify_input_file(c.name, bytes_of(c.bytes)), c.kind)
            << c.name << " " << c.bytes.size();
    }
}

}  // namespace
}  // namespace ts::create
