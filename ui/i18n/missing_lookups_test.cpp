/*
 * Runs the recorder on real paths: one that several threads append to at once, and one that cannot
 * be opened.
 */
#include "ui/i18n/missing_lookups.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

namespace ts::ui {
namespace {

namespace fs = std::filesystem;

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

TEST(MissingLookups, EachTextIsAppendedOnceInTheCatalogsEscapes) {
    const fs::path path = fs::path(::testing::TempDir()) / "missing_lookups.tsv";
    fs::remove(path);
    {
        // The temporary stream closes at the end of this statement, so its line is on disk before
        // the recorder opens the file.
        std::ofstream(path) << "key\tEsc\n";  // an earlier run's line stays
        MissingLookupFile file(path.string());
        // Declared after the recorder, so the threads are joined before it closes the file.
        std::vector<std::jthread> threads;
        for (int t = 0; t < 4; ++t) {
            threads.emplace_back([&file] {
                for (int i = 0; i < 50; ++i) {
                    file.record("", "Save");
                    file.record("theme", "Dark");
                    file.record("", "Line\none\tand \\ two");
                    file.record("", "");
                }
            });
        }
    }
    // The order is fixed although the threads race: each records "Save" before "Dark", so no first
    // "Dark" can precede the first "Save".
    EXPECT_EQ(read_file(path),
              "key\tEsc\n"
              "\tSave\n"
              "theme\tDark\n"
              "\tLine\\none\\tand \\\\ two\n");
}

TEST(MissingLookups, AFileThatCannotBeOpenedRecordsNothing) {
    MissingLookupFile file("/nonexistent-folder/missing.tsv");
    file.record("", "Save");  // no crash, nothing to write to
    EXPECT_FALSE(fs::exists("/nonexistent-folder/missing.tsv"));
}

}  // namespace
}  // namespace ts::ui
