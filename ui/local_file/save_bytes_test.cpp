// The interface's whole-file writer: the local path policy before anything
// is made, then the atomic replace.
#include "ui/local_file/save_bytes.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "ui/testing/test_folder.hpp"

namespace ts::ui {
namespace {

// Returns a view without copying, so the text must outlive the span. The tests pass string
// literals, which last for the whole run.
std::span<const std::uint8_t> as_bytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// The paths cover both slash styles of a network path, a URL and a reserved device name behind a
// drive letter.
TEST(SaveBytesAtomically, RefusedPathsMakeNothing) {
    TestFolder folder;
    const std::string network = "Network, device and URL paths are disabled in Tessolan Local";
    const struct {
        std::string path;
        std::string error;
    } cases[] = {
        {"//server/x", network},
        {"\\\\server\\share\\x.pdf", network},
        {"file:///tmp/x.pdf", network},
        {"C:\\Users\\me\\con.pdf", "Reserved device names are disabled in Tessolan Local"},
    };
    for (const auto& c : cases) {
        const auto saved = save_bytes_atomically(c.path, as_bytes("bytes"));
        ASSERT_FALSE(saved.has_value()) << c.path;
        // A policy refusal has no errno behind it, so it is expected as Other with the policy's
        // own text.
        EXPECT_EQ(saved.error().kind, base::IoError::Kind::Other);
        EXPECT_EQ(saved.error().text, c.error);
    }
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

TEST(SaveBytesAtomically, ALocalPathIsWrittenWhole) {
    TestFolder folder;
    // A colon is an ordinary character of a Linux file name.
    const std::string path = (folder.path() / "Meeting 10:30.pdf").string();
    ASSERT_TRUE(save_bytes_atomically(path, as_bytes("%PDF-1.7")).has_value());
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    // Copies the whole file in one go. If it were empty, the string would stay empty and the
    // comparison below would fail.
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "%PDF-1.7");
}

}  // namespace
}  // namespace ts::ui
