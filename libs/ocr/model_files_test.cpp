/*
 * Checks the model search with small dummy files in a temporary folder, since only names and file
 * types matter to it. The fixture gives each test an empty folder and clears TESSOLAN_MODELS
 * afterwards, because the variable belongs to the whole process and would change the next test's
 * candidates.
 */
#include "ocr/model_files.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>

namespace ts::ocr {
namespace {

namespace fs = std::filesystem;

class ModelFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        // Process id and test name keep tests running at once out of each other's folders.
        root_ = fs::temp_directory_path() /
                ("ts-ocr-models-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears leftovers of an earlier run that had the same process id.
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    void TearDown() override {
        ::unsetenv("TESSOLAN_MODELS");
        fs::remove_all(root_);
    }
    static void touch(const fs::path& path) {
        // Opening a file for writing does not create its parent folders.
        fs::create_directories(path.parent_path());
        std::ofstream(path) << "model";
    }
    fs::path root_;
};

TEST_F(ModelFolder, BothFilesMustBeRegularFiles) {
    touch(root_ / "one" / kDetectionModelName);
    touch(root_ / "both" / kDetectionModelName);
    touch(root_ / "both" / kRecognitionModelName);
    touch(root_ / "folder" / kDetectionModelName);
    // A folder bearing the model's name exists but is not a regular file, so the pair is refused.
    fs::create_directories(root_ / "folder" / kRecognitionModelName);
    EXPECT_FALSE(model_files_in(root_ / "one"));
    EXPECT_FALSE(model_files_in(root_ / "folder"));
    EXPECT_FALSE(model_files_in(root_ / "missing"));
    const auto both = model_files_in(root_ / "both");
    ASSERT_TRUE(both);
    EXPECT_EQ(both->detection, root_ / "both" / kDetectionModelName);
    EXPECT_EQ(both->recognition, root_ / "both" / kRecognitionModelName);
}

TEST_F(ModelFolder, TheNamedFolderComesFirstWhenItHoldsBoth) {
    ::setenv("TESSOLAN_MODELS", root_.c_str(), 1);
    EXPECT_EQ(model_folder_candidates().front(), root_);
    // Half a folder is passed over: the search goes on to the build's folder.
    touch(root_ / kDetectionModelName);
    const auto found = find_ocr_models();
    ASSERT_TRUE(found);
    EXPECT_NE(found->detection.parent_path(), root_);
    // Holds only where the build's folder has both models and no earlier candidate does.
    EXPECT_EQ(found->detection.parent_path(), model_folder_candidates().back());
    touch(root_ / kRecognitionModelName);
    // The second file completes the folder, and the next search finds it at once.
    EXPECT_EQ(find_ocr_models(), model_files_in(root_));
    EXPECT_TRUE(ocr_models_available());
}

TEST_F(ModelFolder, AnEmptyNameIsTheWorkingFolder) {
    ::setenv("TESSOLAN_MODELS", "", 1);
    EXPECT_EQ(model_folder_candidates().front(), fs::path("."));
}

TEST_F(ModelFolder, FoldersBesideTheExecutableInOrder) {
    const std::vector<fs::path> beside = relative_model_folders(root_);
    ASSERT_EQ(beside.size(), 3u);
    EXPECT_EQ(beside[0], root_ / "models");
    EXPECT_EQ(beside[1], root_ / "../Resources/models");
    EXPECT_EQ(beside[2], root_ / "../share/tessolan/models");
    // Without the variable they follow straight on from nothing.
    const std::vector<fs::path> candidates = model_folder_candidates();
    // Three folders beside the executable plus the build's own; a set variable would make five.
    ASSERT_EQ(candidates.size(), 4u);
    EXPECT_EQ(candidates[0], fs::read_symlink("/proc/self/exe").parent_path() / "models");
}

}  // namespace
}  // namespace ts::ocr
