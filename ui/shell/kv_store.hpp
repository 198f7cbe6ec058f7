#pragma once
// The window shell's key/value storage: one JSON object of text values in
// the profile folder ("tessolan" settings, "window" geometry, "imgui" the
// toolkit's own memory), read once and written through a temporary file.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace ts::ui {

inline constexpr std::string_view kKvStoreFileName = "tessolan-store.json";
// The settings hold the stamp and signature pictures, each up to 4 MiB.
inline constexpr std::uint64_t kKvStoreMaxBytes = 128u << 20;

using KvValues = std::map<std::string, std::string, std::less<>>;

// Parses the store's text: a JSON object whose values are texts (other
// values are skipped). Anything else is an error with its reason.
std::expected<KvValues, std::string> parse_kv_text(std::string_view text);

class KvStore {
  public:
    // No file: nothing is read or written (tests, no profile folder).
    KvStore() = default;
    // Reads `file` once. A missing file gives an empty store; a file that
    // cannot be read as a store gives an empty store and a warning, and is
    // kept beside as "{name}.bad" so the next save does not destroy it.
    static KvStore open(std::filesystem::path file);

    std::optional<std::string> get(std::string_view key) const;
    void set(std::string_view key, std::string value);
    void remove(std::string_view key);
    const KvValues& values() const { return values_; }

    // Writes the store through a temporary file beside it and a rename. A
    // store larger than `open` reads back is not written: the file on disk
    // stays as it was, since replacing it would lose every value at the
    // next start.
    std::expected<void, std::string> flush() const;
    const std::filesystem::path& file() const { return file_; }

  private:
    KvValues values_;
    std::filesystem::path file_;
};

}  // namespace ts::ui
