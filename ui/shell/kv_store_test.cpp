/*
 * Tests the store at two levels: parse_kv_text on literal strings, and KvStore on real files
 * inside a TestFolder. The file tests write through flush or a plain stream, then open the path
 * again, so they check what reached the disk and not just the map in memory. They also cover
 * damaged, oversized and non-regular files, and a store with no file.
 */
#include "ui/shell/kv_store.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "ui/testing/test_folder.hpp"

namespace ts::ui {
namespace {

namespace fs = std::filesystem;

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(KvText, AcceptsAFlatObjectOfTexts) {
    const auto values =
        parse_kv_text(R"({"tessolan":"{}","window":"w","n":3,"b":null,"k":"1","k":"2"})");
    ASSERT_TRUE(values);
    EXPECT_EQ(values->size(), 3u) << "non-text values are skipped";
    EXPECT_EQ(values->at("k"), "2") << "a repeated key keeps the last value";
}

TEST(KvText, RefusesEverythingElse) {
    // The cases fail at different points: "[]" and the 100000 brackets at their first bracket, a
    // lone text at the depth check, nested values inside the object, and the trailing word because
    // the parse is strict.
    for (const std::string& text :
         std::vector<std::string>{"", "[]", "\"x\"", "{\"a\":{}}", "{\"a\":[1]}", "{\"a\":\"x\"",
                                  "{\"a\":\"x\"} trailing", std::string(100000, '[')}) {
        EXPECT_FALSE(parse_kv_text(text)) << text.substr(0, 40);
    }
}

TEST(KvStore, RoundTripThroughTheFile) {
    TestFolder folder;
    // The "sub" folder does not exist yet, so the first flush has to create it.
    const fs::path file = folder.path() / "sub" / "store.json";
    KvStore store = KvStore::open(file);
    EXPECT_TRUE(store.values().empty());
    store.set("tessolan", "{\"theme\":2}");
    store.set("window", "geometry \xE2\x9C\x93");
    ASSERT_TRUE(store.flush());
    // The second flush replaces a file that still holds "window"; the key must be gone when the
    // file is opened again.
    store.remove("window");
    ASSERT_TRUE(store.flush());
    const KvStore again = KvStore::open(file);
    EXPECT_EQ(again.get("tessolan"), "{\"theme\":2}");
    EXPECT_FALSE(again.get("window"));
    for (const auto& entry : fs::directory_iterator(file.parent_path())) {
        EXPECT_EQ(entry.path().filename(), "store.json") << "no temporary file is left";
    }
}

TEST(KvStore, CorruptFileGivesDefaultsAndIsKeptAsBad) {
    TestFolder folder;
    const fs::path file = folder.path() / "store.json";
    // The temporary stream closes at the end of this statement, so the text is on disk before open
    // reads it.
    std::ofstream(file) << "{\"tessolan\": [broken";
    KvStore store = KvStore::open(file);
    EXPECT_TRUE(store.values().empty());
    EXPECT_EQ(read_file(folder.path() / "store.json.bad"), "{\"tessolan\": [broken");
    store.set("window", "w");
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(read_file(folder.path() / "store.json.bad"), "{\"tessolan\": [broken")
        << "the next save leaves the damaged file alone";
}

TEST(KvStore, OversizedFileIsRefused) {
    TestFolder folder;
    const fs::path file = folder.path() / "store.json";
    {
        // The inner scope closes the stream, which writes out its last buffered bytes before the
        // file is opened.
        std::ofstream out(file);
        // The value alone fills the limit, and the 8 bytes of JSON around it take the file past
        // it.
        out << "{\"a\":\"" << std::string(kKvStoreMaxBytes, 'x') << "\"}";
    }
    EXPECT_TRUE(KvStore::open(file).values().empty());
    EXPECT_TRUE(fs::exists(folder.path() / "store.json.bad"));
}

TEST(KvStore, WhatIsWrittenIsReadBackAndALargerStoreIsNotWritten) {
    TestFolder folder;
    const fs::path file = folder.path() / "store.json";
    // Four stamps of 4 MiB in Base64 are more than 20 MiB.
    const std::string pictures(20u << 20, 'x');
    {
        KvStore store = KvStore::open(file);
        store.set("tessolan", pictures);
        ASSERT_TRUE(store.flush());
    }
    KvStore store = KvStore::open(file);
    EXPECT_EQ(store.get("tessolan"), pictures);
    EXPECT_FALSE(fs::exists(folder.path() / "store.json.bad"));

    // The key, quotes and braces push this text over the limit, so flush must refuse it before
    // touching the 20 MiB file saved above.
    store.set("tessolan", std::string(kKvStoreMaxBytes, 'x'));
    const auto written = store.flush();
    ASSERT_FALSE(written);
    EXPECT_NE(written.error().find("the saved file is kept"), std::string::npos);
    EXPECT_EQ(KvStore::open(file).get("tessolan"), pictures) << "the file on disk is untouched";
}

TEST(KvStore, AFolderInPlaceOfTheFileIsNotRead) {
    TestFolder folder;
    // The path exists but is no regular file, so open gives an empty store without trying to read
    // it.
    fs::create_directories(folder.path() / "store.json");
    EXPECT_TRUE(KvStore::open(folder.path() / "store.json").values().empty());
}

TEST(KvStore, NoFileMeansNothingIsWritten) {
    KvStore store;
    store.set("a", "b");
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(store.get("a"), "b");
}

}  // namespace
}  // namespace ts::ui
