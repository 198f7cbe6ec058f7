#pragma once
// System fonts for scripts the built-in interface fonts lack (Devanagari,
// Tamil, Telugu, Sinhala, one general slot for Arabic or Chinese, and the
// interface's own symbols): each
// row takes the first of its files, looked for under fontconfig's font
// folders, that has a glyph for the row's sample letter. Looked up once per
// process; TESSOLAN_SYSTEM_FONTS=0 turns them off.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/font_folders.hpp"
#include "ui/system_fonts/font_metrics.hpp"
#include "ui/toolkit/font_definitions.hpp"

namespace ts::ui {

inline constexpr std::uint64_t kScriptFontLimit = 33'554'432;
inline constexpr std::uint64_t kChineseFontLimit = 100'663'296;

struct FallbackRow {
    char32_t sample = 0;
    std::uint64_t size_limit = 0;
    std::vector<std::string_view> files;  // Windows' names, then Debian's
    // In a collection of faces for several languages (Noto Sans CJK holds
    // JP, KR, SC, TC and HK), the face whose family name ends so is taken
    // before the first face with the sample: the glyph forms differ.
    std::string_view face_family_suffix = {};
};

// The rows: 0 Devanagari, 1 Tamil, 2 Telugu, 3 Sinhala, then the general
// slot for selectors 0 (Arabic), 1 (simplified Chinese), 2 (traditional),
// then 7, the symbols the interface draws that Inter lacks, and 8, the
// general slot for selector 3 (Japanese).
const FallbackRow& fallback_row(std::size_t row);

// File names found in the folders and their subfolders, the first path of
// each name kept; the walk is bounded like the document-font scan.
using FontFileIndex = std::map<std::string, std::filesystem::path, std::less<>>;
FontFileIndex index_font_files(const std::vector<std::filesystem::path>& folders,
                               const engine::FontScanLimits& limits = {});

// The first face (of at most 16) with a character map and a glyph for
// `sample`, one whose family name ends with `family_suffix` first.
std::optional<int> face_with_glyph(std::span<const std::uint8_t> bytes, char32_t sample,
                                   std::string_view family_suffix = {});

// The face of the file at `path` (at most `size_limit` bytes, not a link)
// with a glyph for `sample`, aligned with Inter; its bytes stay for the
// whole process.
std::optional<FontData> load_system_fallback_font(const std::filesystem::path& path,
                                                  char32_t sample, std::uint64_t size_limit,
                                                  std::string_view family_suffix = {});

// The row's first file that loads; none when TESSOLAN_SYSTEM_FONTS is "0".
std::optional<FontData> find_fallback_font(const FontFileIndex& files, const FallbackRow& row);

// Each row looked up on its first call, under fontconfig's folders.
const std::optional<FontData>& devanagari_fallback_font();
const std::optional<FontData>& tamil_fallback_font();
const std::optional<FontData>& telugu_fallback_font();
const std::optional<FontData>& sinhala_fallback_font();
const std::optional<FontData>& general_fallback_font(std::uint8_t selector);
const std::optional<FontData>& symbols_fallback_font();

// The document fonts, filled once by the discovery thread.
struct DocumentFontSlot {
    std::mutex lock;
    std::optional<std::vector<engine::FontFileEntry>> fonts;  // none while it looks
};

// Starts the "document-font-discovery" thread on the first call; `repaint`
// is called (from that thread) once the list is in the slot.
std::shared_ptr<DocumentFontSlot> start_font_discovery(std::function<void()> repaint);

}  // namespace ts::ui
