/*
 * Runs classify_input_file over a table of names, bytes and expected kinds. The rows cover the
 * edge of the PDF window, the image signatures, content winning over the name, and the text
 * endings.
 */
#include "engine/input_kind.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ts::engine {
namespace {

std::vector<std::uint8_t> bytes_of(const std::string& text) { return {text.begin(), text.end()}; }

TEST(ClassifyInputFile, ByContentFirstThenByName) {
    struct Case {
        std::string name;
        std::string bytes;
        InputKind kind;
    };
    // With 1019 filler bytes the marker fills offsets 1019 to 1023, the last place it fits. The
    // row with one more x pushes its final byte out of the window.
    const std::string junk(1019, 'x');
    // Contents with zero bytes are built with an explicit length, because a string made from a
    // plain literal stops at the first zero.
    const Case cases[] = {
        {"a.pdf", "%PDF-1.7\n", InputKind::Pdf},
        {"photo.jpg", junk + "%PDF-", InputKind::Pdf},  // header within the first 1024 bytes
        {"a.pdf", junk + "x%PDF-", InputKind::Unknown},  // one byte too far
        {"notes.txt", "%PDF-1.4", InputKind::Pdf},        // the content decides first
        {"a.pdf", "\xFF\xD8\xFF\xE0", InputKind::Image},
        {"x", "\x89PNG\r\n\x1A\n", InputKind::Image},
        {"x", std::string("II*\0", 4), InputKind::Image},
        {"x", std::string("MM\0*", 4), InputKind::Image},
        {"x", std::string("II+\0", 4), InputKind::Image},
        {"x", "GIF87a", InputKind::Image},
        {"x", "GIF89a", InputKind::Image},
        {"x", std::string("\0\0\0\x0CjP  \r\n\x87\n", 12), InputKind::Image},
        {"x", "\xFF\x4F\xFF\x51", InputKind::Image},
        {"x", "BM", InputKind::Image},
        {"x", "GIF88a", InputKind::Unknown},
        {"Notes.TXT", "hello", InputKind::Text},
        {"notes.text", "", InputKind::Text},
        {"notes.txt.doc", "hello", InputKind::Unknown},
        {"", "", InputKind::Unknown},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(classify_input_file(c.name, bytes_of(c.bytes)), c.kind) << c.name;
    }
}

}  // namespace
}  // namespace ts::engine
