#pragma once
// Entries of a font's `name` table and their decoding to UTF-8 text.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace ts::fonts {

// Name IDs read by the font layer.
enum NameId : std::uint16_t {
    kNameCopyright = 0,
    kNameFamily = 1,
    kNamePostScript = 6,
    kNameManufacturer = 8,
    kNameLicense = 13,
};

class NameTable {
  public:
    // A missing or damaged table has no entries; an entry whose text lies
    // outside the table cannot be decoded.
    explicit NameTable(std::optional<std::span<const std::uint8_t>> table);

    // The name with this ID: the first English entry, else the first entry;
    // nothing when that entry cannot be decoded or its text is empty or longer
    // than 128 bytes.
    std::optional<std::string> read_name(std::uint16_t name_id) const;

    // The texts of all entries with this ID in table order, joined without
    // separator; joining stops at the first entry that cannot be decoded.
    std::string joined_texts(std::uint16_t name_id) const;

  private:
    struct Entry {
        std::uint16_t platform;
        std::uint16_t encoding;
        std::uint16_t language;
        std::uint16_t name_id;
        std::optional<std::span<const std::uint8_t>> text;
    };
    static std::optional<std::string> decode_entry(const Entry& entry);
    bool is_english(const Entry& entry) const;

    std::vector<Entry> entries_;
    std::vector<std::span<const std::uint8_t>> language_tags_;
};

// Decodes name-table text: UTF-16BE for the Unicode platform and for Windows
// encodings 0, 1 and 10, Mac Roman for Macintosh encoding 0. Nothing for any
// other encoding, an odd length or an unpaired surrogate.
std::optional<std::string> decode_name_text(std::uint16_t platform, std::uint16_t encoding,
                                            std::span<const std::uint8_t> bytes);

}  // namespace ts::fonts
