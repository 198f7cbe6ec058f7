// Free output names in a real folder, with a rival file made between the
// test and the write.
#include "ui/files/output_names.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "ui/testing/documents.hpp"
#include "ui/testing/test_folder.hpp"

namespace ts::ui {
namespace {

namespace fs = std::filesystem;

void write_bytes(const fs::path& path, std::size_t size, char fill) {
    testing::write_file(path, std::string(size, fill));
}

TEST(FreeOutputNames, TakeTheNextNumberAndNeverReplaceARival) {
    const TestFolder folder;
    const fs::path dir = folder.path();
    write_bytes(dir / "photo.pdf", 1, 'x');
    write_bytes(dir / "photo (2).pdf", 1, 'y');
    const std::vector<std::uint8_t> bytes{'n', 'e', 'w'};
    std::set<std::string> used;
    EXPECT_EQ(write_to_free_name(dir.string(), "photo", bytes, used).value(), "photo (3).pdf");

    // A file that appears between the test and the write survives; the
    // output goes to the next free name.
    const auto rival = [](const std::string& path) {
        if (path.ends_with("photo (4).pdf")) testing::write_file(path, "rival");
    };
    EXPECT_EQ(write_to_free_name(dir.string(), "photo", bytes, used, rival).value(),
              "photo (5).pdf");
    std::ifstream in(dir / "photo (4).pdf");
    std::string kept;
    in >> kept;
    EXPECT_EQ(kept, "rival");

    std::set<std::string> in_memory;
    EXPECT_EQ(first_unused_candidate("photo", in_memory), "photo.pdf");
    EXPECT_EQ(first_unused_candidate("photo", in_memory), "photo (2).pdf");
}

}  // namespace
}  // namespace ts::ui
