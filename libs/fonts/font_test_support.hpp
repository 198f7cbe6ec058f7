/*
 * Fonts are handled here as plain byte vectors in big-endian order. SfntEditor splits a font into
 * its tables and build() lays them out again with a fresh directory. build_font goes the other
 * way: it makes the tables from a TestFont description, using cmap_table, name_table and
 * simple_glyph, and hands them to an empty editor to write.
 */
#pragma once
// Test helpers: the installed Debian font files, an editor that rebuilds an
// sfnt font with tables replaced, and builders of small TrueType fonts and
// name and cmap tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fonts/sfnt_tables.hpp"

namespace ts::fonts::testing {

using Bytes = std::vector<std::uint8_t>;

inline constexpr const char* kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr const char* kNotoSans = "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf";
inline constexpr const char* kNotoSansArabic =
    "/usr/share/fonts/truetype/noto/NotoSansArabic-Regular.ttf";
inline constexpr const char* kNotoSansHebrew =
    "/usr/share/fonts/truetype/noto/NotoSansHebrew-Regular.ttf";
inline constexpr const char* kInter = "/usr/share/fonts/opentype/inter/Inter-Regular.otf";

// A missing file records a test failure and gives empty bytes. EXPECT is used because ASSERT
// cannot return from a function with a result.
inline Bytes read_file(const char* path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << "missing font file " << path << " (scripts/setup installs it)";
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Cached per process: the font files are large and never change.
inline const Bytes& font_file(const char* path) {
    // References into a std::map survive later insertions, so callers may hold several fonts at
    // once.
    static std::map<std::string, Bytes> cache;
    auto [it, added] = cache.try_emplace(path);
    if (added) it->second = read_file(path);
    return it->second;
}

// Bits above the low 16 are dropped: 0x12345 is written as 23 45.
inline void put_u16(Bytes& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value >> 8));
    out.push_back(static_cast<std::uint8_t>(value));
}
inline void put_u32(Bytes& out, std::uint32_t value) {
    put_u16(out, value >> 16);
    put_u16(out, value & 0xFFFF);
}
// Overwrites in place without growing, so offset + 1 must lie inside the buffer.
inline void set_u16(Bytes& bytes, std::size_t offset, std::uint16_t value) {
    bytes[offset] = static_cast<std::uint8_t>(value >> 8);
    bytes[offset + 1] = static_cast<std::uint8_t>(value);
}
inline void put_tag(Bytes& out, std::string_view tag) {
    out.insert(out.end(), tag.begin(), tag.end());
}

// An sfnt font as a list of tables that can be edited and written again.
class SfntEditor {
  public:
    // The directory starts at byte 12 with 16 bytes per table: tag, checksum, offset, length. The
    // second record is thus at 28, its offset at 36 and its length at 40. Offsets and lengths are
    // used as they stand, so the font must be well formed. Tables are copied, and the source may
    // go away afterwards.
    explicit SfntEditor(const Bytes& font) : version_(read_u32(font, 0)) {
        const std::size_t count = read_u16(font, 4);
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t at = 12 + 16 * i;
            const std::string tag(font.begin() + at, font.begin() + at + 4);
            const std::size_t offset = read_u32(font, at + 8);
            const std::size_t length = read_u32(font, at + 12);
            tables_.push_back({tag, Bytes(font.begin() + offset, font.begin() + offset + length)});
        }
    }
    SfntEditor() = default;

    SfntEditor& set_version(std::uint32_t version) {
        version_ = version;
        return *this;
    }
    // Gives the live table, so edits show up in build(). The reference holds only until a table is
    // added or removed. For an unknown tag the test is marked failed and the caller gets a shared
    // buffer that build() never writes.
    Bytes& table(std::string_view tag) {
        for (auto& [t, data] : tables_) {
            if (t == tag) return data;
        }
        ADD_FAILURE() << "no table " << tag;
        static Bytes none;
        return none;
    }
    bool has(std::string_view tag) const {
        for (const auto& entry : tables_) {
            if (entry.first == tag) return true;
        }
        return false;
    }
    // An existing table is replaced where it stands; a new one goes to the end. The order matters
    // because build() writes tables in list order and does not sort them.
    SfntEditor& set(std::string_view tag, Bytes data) {
        for (auto& [t, d] : tables_) {
            if (t == tag) {
                d = std::move(data);
                return *this;
            }
        }
        tables_.push_back({std::string(tag), std::move(data)});
        return *this;
    }
    SfntEditor& remove(std::string_view tag) {
        std::erase_if(tables_, [&](const auto& entry) { return entry.first == tag; });
        return *this;
    }
    SfntEditor& rename(std::string_view from, std::string_view to) {
        for (auto& entry : tables_) {
            if (entry.first == from) entry.first = std::string(to);
        }
        return *this;
    }
    // OS/2 fsType.
    SfntEditor& set_fs_type(std::uint16_t value) {
        // fsType follows four 16-bit fields, hence offset 8.
        set_u16(table("OS/2"), 8, value);
        return *this;
    }

    // Checksums and the three search fields of the header are written as zero, so the result suits
    // only readers that do not check them.
    Bytes build() const {
        Bytes out;
        put_u32(out, version_);
        put_u16(out, static_cast<std::uint32_t>(tables_.size()));
        put_u16(out, 0);
        put_u16(out, 0);
        put_u16(out, 0);
        std::size_t offset = 12 + 16 * tables_.size();
        for (const auto& [tag, data] : tables_) {
            put_tag(out, tag);
            put_u32(out, 0);
            put_u32(out, static_cast<std::uint32_t>(offset));
            put_u32(out, static_cast<std::uint32_t>(data.size()));
            // Must advance just as the padding below does, or the directory would point beside the
            // data. A table of 5 bytes takes up 8, though its recorded length stays 5. Both
            // roundings agree because the first table starts at a multiple of 4.
            offset += (data.size() + 3) & ~std::size_t{3};
        }
        for (const auto& entry : tables_) {
            out.insert(out.end(), entry.second.begin(), entry.second.end());
            out.resize((out.size() + 3) & ~std::size_t{3});
        }
        return out;
    }

  private:
    std::uint32_t version_ = 0x00010000;
    std::vector<std::pair<std::string, Bytes>> tables_;
};

struct NameRecord {
    std::uint16_t name_id;
    std::string text;  // UTF-8 for Windows entries (ASCII and BMP only); raw bytes otherwise
    std::uint16_t platform = 3;
    std::uint16_t encoding = 1;
    std::uint16_t language = 0x0409;
};

inline Bytes utf16be(std::string_view utf8) {
    Bytes out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<std::uint8_t>(utf8[i]);
        char32_t c = b;
        std::size_t n = 1;
        // Three-byte sequences are tested first, as their lead bytes also pass the check for 0xC0.
        // E2 82 AC becomes 0x20AC; C3 A9 becomes 0x00E9.
        if (b >= 0xE0) {
            c = ((b & 0x0F) << 12) | ((utf8[i + 1] & 0x3F) << 6) | (utf8[i + 2] & 0x3F);
            n = 3;
        } else if (b >= 0xC0) {
            c = ((b & 0x1F) << 6) | (utf8[i + 1] & 0x3F);
            n = 2;
        }
        put_u16(out, c);
        i += n;
    }
    return out;
}

// A format-0 name table; Unicode-platform and Windows Unicode entries are
// encoded as UTF-16BE, others are stored as given.
inline Bytes name_table(const std::vector<NameRecord>& records) {
    Bytes storage;
    Bytes out;
    put_u16(out, 0);
    put_u16(out, static_cast<std::uint32_t>(records.size()));
    // Where the strings begin: a 6-byte header and 12 bytes per record, so 30 for two records.
    put_u16(out, static_cast<std::uint32_t>(6 + 12 * records.size()));
    for (const NameRecord& r : records) {
        const bool utf16 = r.platform == 0 || (r.platform == 3 && r.encoding == 1);
        const Bytes text = utf16 ? utf16be(r.text) : Bytes(r.text.begin(), r.text.end());
        put_u16(out, r.platform);
        put_u16(out, r.encoding);
        put_u16(out, r.language);
        put_u16(out, r.name_id);
        put_u16(out, static_cast<std::uint32_t>(text.size()));
        // Offsets count from the start of the string storage, so this must be written before the
        // text is appended. The length above is in bytes, not characters.
        put_u16(out, static_cast<std::uint32_t>(storage.size()));
        storage.insert(storage.end(), text.begin(), text.end());
    }
    out.insert(out.end(), storage.begin(), storage.end());
    return out;
}

// A cmap with one format-12 subtable; each group maps `count` characters from
// `first` to consecutive glyphs from `glyph`.
struct CmapGroup {
    char32_t first;
    std::uint32_t count;
    std::uint32_t glyph;
};
inline Bytes cmap_table(std::vector<CmapGroup> groups, std::uint16_t platform = 3,
                        std::uint16_t encoding = 10) {
    // Readers search the groups by binary search.
    std::ranges::sort(groups, {}, &CmapGroup::first);
    Bytes out;
    put_u16(out, 0);
    put_u16(out, 1);
    put_u16(out, platform);
    put_u16(out, encoding);
    // Offset of the subtable: 4 bytes of header and 8 for the single encoding record.
    put_u32(out, 12);
    put_u16(out, 12);
    put_u16(out, 0);
    put_u32(out, static_cast<std::uint32_t>(16 + 12 * groups.size()));
    put_u32(out, 0);
    put_u32(out, static_cast<std::uint32_t>(groups.size()));
    for (const CmapGroup& g : groups) {
        put_u32(out, g.first);
        // The end of a group is inclusive, so count must be at least 1. {U'A', 1, 2} covers just A
        // and leads to glyph 2.
        put_u32(out, g.first + g.count - 1);
        put_u32(out, g.glyph);
    }
    return out;
}

// A point of a TrueType contour.
struct TestPoint {
    std::int16_t x;
    std::int16_t y;
    bool on_curve = true;
};
struct TestGlyph {
    std::vector<std::vector<TestPoint>> contours;
    std::uint16_t advance = 500;
};

// The defaults describe a font with one empty glyph and a Windows full-Unicode cmap. Name 1 is the
// family and name 13 the licence text.
struct TestFont {
    std::uint16_t units_per_em = 1000;
    std::vector<TestGlyph> glyphs{TestGlyph{}};  // glyph 0 is .notdef
    std::vector<CmapGroup> cmap;
    std::uint16_t cmap_platform = 3;
    std::uint16_t cmap_encoding = 10;
    std::vector<NameRecord> names{{1, "Test Sans"},
                                  {13,
                                   "This Font Software is licensed under the SIL Open Font "
                                   "License, Version 1.1."}};
};

inline Bytes simple_glyph(const TestGlyph& glyph) {
    Bytes out;
    // A glyph without contours takes no bytes. Its loca entry then equals the next one, which is
    // how TrueType marks an empty glyph.
    if (glyph.contours.empty()) return out;
    put_u16(out, static_cast<std::uint32_t>(glyph.contours.size()));
    for (int i = 0; i < 4; ++i) put_u16(out, 0);  // bounding box, unused here
    std::size_t end = 0;
    for (const auto& contour : glyph.contours) {
        end += contour.size();
        // End points are inclusive and count across contours: contours of 3 and 4 points give 2
        // and 6.
        put_u16(out, static_cast<std::uint32_t>(end - 1));
    }
    put_u16(out, 0);  // no instructions
    for (const auto& contour : glyph.contours) {
        // Only the on-curve bit is ever set. With the short and repeat bits clear, a reader
        // expects a full 16-bit delta for each coordinate.
        for (const TestPoint& p : contour) out.push_back(p.on_curve ? 1 : 0);
    }
    // Coordinates as 16-bit deltas, all x then all y.
    for (int axis = 0; axis < 2; ++axis) {
        // Deltas start from 0 for each axis and run on from one contour to the next. For y values
        // 0, 1, 0 the words are 0, 1 and 0xFFFF.
        std::int32_t previous = 0;
        for (const auto& contour : glyph.contours) {
            for (const TestPoint& p : contour) {
                const std::int32_t value = axis == 0 ? p.x : p.y;
                put_u16(out, static_cast<std::uint16_t>(value - previous));
                previous = value;
            }
        }
    }
    out.resize((out.size() + 3) & ~std::size_t{3});
    return out;
}

// A TrueType font with the given glyphs, character map and names.
inline Bytes build_font(const TestFont& spec) {
    const auto glyph_count = static_cast<std::uint32_t>(spec.glyphs.size());
    Bytes head;
    put_u32(head, 0x00010000);
    put_u32(head, 0x00010000);
    put_u32(head, 0);
    put_u32(head, 0x5F0F3CF5);
    put_u16(head, 0);
    put_u16(head, spec.units_per_em);
    // Zero-fills up to byte 50, where the loca format field stands.
    head.resize(50);
    put_u16(head, 1);  // long loca offsets
    put_u16(head, 0);

    Bytes hhea;
    put_u32(hhea, 0x00010000);
    put_u16(hhea, 800);
    put_u16(hhea, static_cast<std::uint16_t>(-200));
    hhea.resize(34);
    // As many metrics as glyphs, so hmtx gives every glyph its own advance.
    put_u16(hhea, glyph_count);

    Bytes maxp;
    put_u32(maxp, 0x00010000);
    put_u16(maxp, glyph_count);
    // The first four limits, on points and contours of simple and composite glyphs, are set to the
    // maximum so that no test glyph exceeds them.
    for (int i = 0; i < 13; ++i) put_u16(maxp, i < 4 ? 0xFFFF : 0);

    Bytes hmtx, loca, glyf;
    for (const TestGlyph& glyph : spec.glyphs) {
        put_u16(hmtx, glyph.advance);
        put_u16(hmtx, 0);
        // Taken before the glyph data is appended, so it is the glyph's start. The extra entry
        // after the loop closes the last glyph, as loca needs one more entry than there are
        // glyphs.
        put_u32(loca, static_cast<std::uint32_t>(glyf.size()));
        const Bytes data = simple_glyph(glyph);
        glyf.insert(glyf.end(), data.begin(), data.end());
    }
    put_u32(loca, static_cast<std::uint32_t>(glyf.size()));

    SfntEditor font;
    // Tables are set in tag order, which build() keeps, as an sfnt directory should be sorted. No
    // OS/2 table is made, so a test must set one before calling set_fs_type.
    font.set("cmap", cmap_table(spec.cmap, spec.cmap_platform, spec.cmap_encoding))
        .set("glyf", glyf)
        .set("head", head)
        .set("hhea", hhea)
        .set("hmtx", hmtx)
        .set("loca", loca)
        .set("maxp", maxp)
        .set("name", name_table(spec.names));
    return font.build();
}

// A contour of n on-curve points.
inline std::vector<TestPoint> polygon(std::size_t n) {
    std::vector<TestPoint> points;
    for (std::size_t i = 0; i < n; ++i) {
        points.push_back({static_cast<std::int16_t>(i % 2 == 0 ? i : 0),
                          static_cast<std::int16_t>(i % 2 == 0 ? 0 : i)});
    }
    return points;
}

}  // namespace ts::fonts::testing
