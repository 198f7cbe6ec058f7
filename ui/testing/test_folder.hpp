/*
 * Creates a uniquely named directory on construction and deletes it with its contents on
 * destruction, ignoring deletion errors.
 */
#pragma once
// A fresh temporary folder for one test, removed afterwards.
#include <stdlib.h>

#include <filesystem>
#include <string>

namespace ts::ui {

class TestFolder {
  public:
    TestFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tessolan-test-XXXXXX").string();
        // mkdtemp rewrites the X's in place; on failure path_ stays empty and the destructor
        // deletes nothing.
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TestFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

}  // namespace ts::ui
