/*
 * Finds installed fonts for characters the interface's own font lacks, and separately scans the
 * font folders for documents on a background thread. For the interface, the folders are indexed
 * once by file name; each row then names candidate files in order of preference, and the first
 * that loads with the wanted glyph is used. Accepted bytes stay in memory because the results
 * point into them. Each accessor caches its answer, including a failed search, until the process
 * ends.
 */
#include "ui/system_fonts/system_fonts.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <sys/stat.h>

#include <array>
#include <cstdlib>
#include <list>
#include <system_error>
#include <thread>

#include "base/log.hpp"
#include "base/thread_name.hpp"
#include "fonts/builtin_fonts.hpp"
#include "ui/local_file/local_file.hpp"

namespace ts::ui {

namespace {

constexpr std::string_view kTarget = "tessolan::system_fonts";
// Face indices 0 to 15 are tried; later faces of a collection are ignored.
constexpr int kMaxFaces = 16;

// Only the exact value "0" turns the fonts off; unset, empty or other values leave them on.
bool system_fonts_off() {
    const char* value = std::getenv("TESSOLAN_SYSTEM_FONTS");
    return value != nullptr && std::string_view(value) == "0";
}

// Font files read for the interface, kept until the process ends (the
// toolkit's atlas reads them in place).
const std::vector<std::uint8_t>& keep_for_process(std::vector<std::uint8_t> bytes) {
    static std::mutex lock;
    // A list, because its elements stay in place when more are added; a vector of vectors could
    // move them and break references already returned.
    static std::list<std::vector<std::uint8_t>> kept;
    const std::lock_guard guard(lock);
    return kept.emplace_back(std::move(bytes));
}

// Owns one FreeType library handle for the duration of a search. Copying is disabled because two
// owners would release the same handle twice.
class FreeType {
  public:
    FreeType() {
        // A failed start leaves a null handle, which makes has_glyph answer false.
        if (FT_Init_FreeType(&library_) != 0) library_ = nullptr;
    }
    ~FreeType() {
        if (library_) FT_Done_FreeType(library_);
    }
    FreeType(const FreeType&) = delete;
    FreeType& operator=(const FreeType&) = delete;

    // Whether face `index` parses and maps `sample` to a glyph, and its
    // family name ends with `family_suffix`.
    bool has_glyph(std::span<const std::uint8_t> bytes, int index, char32_t sample,
                   std::string_view family_suffix = {}) const {
        FT_Face face = nullptr;
        if (!library_ ||
            FT_New_Memory_Face(library_, bytes.data(), FT_Long(bytes.size()), index, &face) != 0)
            return false;
        // The Unicode map must be selected first, since the glyph lookup uses the face's current
        // map. Glyph index 0 means the character is missing.
        const bool found = FT_Select_Charmap(face, FT_ENCODING_UNICODE) == 0 &&
                           FT_Get_Char_Index(face, sample) != 0 &&
                           (family_suffix.empty() ||
                            (face->family_name != nullptr &&
                             std::string_view(face->family_name).ends_with(family_suffix)));
        FT_Done_Face(face);
        return found;
    }

  private:
    FT_Library library_ = nullptr;
};

// The first caller pays for walking the folders; fonts installed later are not noticed while the
// process runs.
const FontFileIndex& system_font_files() {
    static const FontFileIndex files = index_font_files(engine::font_folders());
    return files;
}

std::optional<FontData> lookup(std::size_t row) {
    return find_fallback_font(system_font_files(), fallback_row(row));
}

}  // namespace

// The row order is a contract: the accessors below ask for rows by number, so inserting or moving
// one gives a script the wrong fonts. The sample character decides whether a file serves the row,
// and the suffix picks the preferred face in a collection.
const FallbackRow& fallback_row(std::size_t row) {
    static const std::array<FallbackRow, 9> rows{{
        {U'\u0915',
         kScriptFontLimit,
         {"Nirmala.ttf", "NirmalaB.ttf", "mangal.ttf", "aparaj.ttf", "utsah.ttf",
          "NotoSansDevanagari-Regular.ttf"}},
        {U'\u0B95',
         kScriptFontLimit,
         {"Nirmala.ttc", "Nirmala.ttf", "latha.ttf", "NotoSansTamil-Regular.ttf"}},
        {U'\u0C15',
         kScriptFontLimit,
         {"Nirmala.ttc", "Nirmala.ttf", "gautami.ttf", "NotoSansTelugu-Regular.ttf"}},
        {U'\u0D9A',
         kScriptFontLimit,
         {"Nirmala.ttc", "Nirmala.ttf", "iskpota.ttf", "NotoSansSinhala-Regular.ttf"}},
        {U'\u0627',
         kScriptFontLimit,
         {"segoeui.ttf", "tahoma.ttf", "arial.ttf", "NotoSansArabic-Regular.ttf",
          "DejaVuSans.ttf"}},
        {U'\u6B22',
         kChineseFontLimit,
         {"msyh.ttc", "msjh.ttc", "simsun.ttc", "mingliu.ttc", "NotoSansCJK-Regular.ttc"},
         "SC"},
        {U'\u8AAA',
         kChineseFontLimit,
         {"msjh.ttc", "msyh.ttc", "mingliu.ttc", "simsun.ttc", "NotoSansCJK-Regular.ttc"},
         "TC"},
        // The interface's own symbols that Inter lacks: ▸ in messages, │
        // before quoted answer text, ☐ and ☑ before task-list items.
        {U'\u2611', kScriptFontLimit, {"seguisym.ttf", "DejaVuSans.ttf"}},
        {U'\u3042',
         kChineseFontLimit,
         {"YuGothM.ttc", "meiryo.ttc", "msgothic.ttc", "NotoSansCJK-Regular.ttc"},
         "JP"},
    }};
    // A row number of 9 or more throws std::out_of_range.
    return rows.at(row);
}

// Prefers the first face with both the glyph and the suffix, else takes the first with the glyph.
// For "TC", if faces 0 and 3 both have the glyph but only 3 has the suffix, the answer is 3; if
// neither has it, 0.
std::optional<int> face_with_glyph(std::span<const std::uint8_t> bytes, char32_t sample,
                                   std::string_view family_suffix) {
    const FreeType freetype;
    std::optional<int> first;
    for (int index = 0; index < kMaxFaces; ++index) {
        const auto cmap = font_table(bytes, index, "cmap");
        // Indices past the last face have no table either, so they are skipped here before
        // FreeType parses anything.
        if (!cmap || cmap->size() < 4) continue;
        if (!freetype.has_glyph(bytes, index, sample)) continue;
        if (family_suffix.empty() || freetype.has_glyph(bytes, index, sample, family_suffix))
            return index;
        if (!first) first = index;
    }
    return first;
}

FontFileIndex index_font_files(const std::vector<std::filesystem::path>& folders,
                               const engine::FontScanLimits& limits) {
    struct Item {
        std::filesystem::path path;
        std::uint64_t depth = 0;
    };
    std::vector<Item> queue;
    // Start folders beyond the limit are dropped, so their order matters.
    for (std::size_t i = 0; i < folders.size() && i < limits.start_folders; ++i)
        queue.push_back({folders[i], 0});
    FontFileIndex files;
    std::uint64_t taken = 0;
    // Breadth first, so a name nearer the top of a folder wins.
    for (std::size_t next = 0; next < queue.size() && taken < limits.entries; ++next) {
        // A copy, because adding to the queue below can reallocate it and leave a reference
        // dangling.
        const Item item = queue[next];
        ++taken;
        struct stat info {};
        // lstat does not follow symbolic links, so a link is neither file nor folder here and is
        // skipped; this also keeps link cycles out of the walk.
        if (::lstat(item.path.c_str(), &info) != 0) continue;
        if (S_ISREG(info.st_mode)) {
            // Keeps the first path stored under a name; later duplicates change nothing.
            files.try_emplace(item.path.filename().string(), item.path);
            continue;
        }
        // With a maximum depth of 2, a folder at depth 2 is still listed and its files at depth 3
        // are indexed, but folders at depth 3 are not opened.
        if (!S_ISDIR(info.st_mode) || item.depth > limits.max_listed_depth) continue;
        std::error_code error;
        std::filesystem::directory_iterator entries(item.path, error);
        // Bounds the queue as well as the visits, so one huge folder cannot grow it without limit.
        // A read error ends this folder but keeps the entries already queued.
        for (; !error && entries != std::filesystem::directory_iterator() &&
               queue.size() < limits.entries;
             entries.increment(error))
            queue.push_back({entries->path(), item.depth + 1});
    }
    return files;
}

std::optional<FontData> load_system_fallback_font(const std::filesystem::path& path,
                                                  char32_t sample, std::uint64_t size_limit,
                                                  std::string_view family_suffix) {
    struct stat info {};
    // The size is checked before reading, to avoid loading a huge file, and again on the bytes
    // actually read.
    if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
        std::uint64_t(info.st_size) > size_limit)
        return std::nullopt;
    auto bytes = read_local_file(path.string());
    if (!bytes || bytes->size() > size_limit) return std::nullopt;
    const auto index = face_with_glyph(*bytes, sample, family_suffix);
    if (!index) return std::nullopt;
    base::logf(base::LogLevel::info, kTarget, "interface font fallback: {} (face {})",
               path.string(), *index);
    // The bytes are moved only once a face is accepted, so rejected files are freed. From here on,
    // use the kept copy: the local one has been moved from.
    const std::vector<std::uint8_t>& kept = keep_for_process(std::move(*bytes));
    FontData data{kept.data(), kept.size(), *index, 0.0f};
    const fonts::FontProgram inter = fonts::fallback_font_program();
    const auto primary = read_font_metrics({inter.data(), inter.size()}, 0);
    const auto fallback = read_font_metrics(kept, *index);
    // Without metrics for both fonts the offset stays 0 and the font is still used.
    if (primary && fallback) data.offset_factor = fallback_offset_factor(*primary, *fallback);
    return data;
}

// A file that is found but fails to load does not end the search; the next name in the row is
// tried.
std::optional<FontData> find_fallback_font(const FontFileIndex& files, const FallbackRow& row) {
    if (system_fonts_off()) return std::nullopt;
    for (const std::string_view name : row.files) {
        const auto found = files.find(name);
        if (found == files.end()) continue;
        if (auto font = load_system_fallback_font(found->second, row.sample, row.size_limit,
                                                  row.face_family_suffix))
            return font;
    }
    return std::nullopt;
}

// The static runs the search on the first call only, and C++ makes concurrent first callers wait
// for it. A missing font is remembered as well.
const std::optional<FontData>& devanagari_fallback_font() {
    static const auto font = lookup(0);
    return font;
}
const std::optional<FontData>& tamil_fallback_font() {
    static const auto font = lookup(1);
    return font;
}
const std::optional<FontData>& telugu_fallback_font() {
    static const auto font = lookup(2);
    return font;
}
const std::optional<FontData>& sinhala_fallback_font() {
    static const auto font = lookup(3);
    return font;
}
const std::optional<FontData>& symbols_fallback_font() {
    static const auto font = lookup(7);
    return font;
}
// The first call runs all four searches, whichever selector it passes. Selectors other than 1, 2
// and 3 get the Arabic row's font.
const std::optional<FontData>& general_fallback_font(std::uint8_t selector) {
    static const auto arabic = lookup(4);
    static const auto simplified = lookup(5);
    static const auto traditional = lookup(6);
    static const auto japanese = lookup(8);
    if (selector == 1) return simplified;
    if (selector == 2) return traditional;
    if (selector == 3) return japanese;
    return arabic;
}

// Returns the same slot to every caller, at once, while the scan fills it later; readers must take
// its lock. Only the first call's repaint callback is kept.
std::shared_ptr<DocumentFontSlot> start_font_discovery(std::function<void()> repaint) {
    static const std::shared_ptr<DocumentFontSlot> slot = std::make_shared<DocumentFontSlot>();
    static std::once_flag started;
    // Joined when the process's statics go, like every thread it starts.
    static std::jthread thread;
    std::call_once(started, [&] {
        try {
            // The thread holds its own share of the slot, and the callback is moved in so that it
            // outlives this call.
            thread = std::jthread([slot = slot, repaint = std::move(repaint)] {
                base::set_thread_name("document-font-discovery");
                auto fonts = engine::scan_font_folders(engine::font_folders());
                {
                    // The scan runs before the lock is taken, and the lock is released before
                    // repainting, so a callback that reads the slot does not deadlock.
                    const std::lock_guard guard(slot->lock);
                    slot->fonts = std::move(fonts);
                }
                if (repaint) repaint();
            });
        } catch (const std::system_error&) {
            // If no thread can start, the slot gets a default result and repaint is not called.
            // Since the exception stops here, the once flag counts as done and later calls do not
            // retry.
            const std::lock_guard guard(slot->lock);
            slot->fonts.emplace();
        }
    });
    return slot;
}

}  // namespace ts::ui
