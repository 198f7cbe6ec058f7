/*
 * Finds installed fonts for scripts the interface fonts lack. Fontconfig ranks the candidates for
 * a sample letter, and FreeType then opens each file to confirm the glyph before it is accepted.
 * An accepted file's bytes move into a process-wide list, since the returned FontData only points
 * at them, and its metrics are compared with Inter's to get a vertical offset.
 * find_system_fallback_fonts caches these lookups and assigns the faces to slots by Chinese
 * variant.
 */
#include "ui/theme/system_fonts.hpp"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <list>
#include <mutex>
#include <string>
#include <vector>

#include "base/log.hpp"
#include "fonts/builtin_fonts.hpp"
#include "ui/theme/fonts.hpp"

namespace ts::ui {

namespace {

constexpr std::uint64_t kScriptFontLimit = std::uint64_t{32} << 20;
constexpr std::uint64_t kChineseFontLimit = std::uint64_t{96} << 20;

// Only the exact text "0" switches the fonts off; unset, empty or "00" leaves them on.
bool system_fonts_off() {
    const char* value = std::getenv("TESSOLAN_SYSTEM_FONTS");
    return value != nullptr && std::string_view(value) == "0";
}

// The bytes of a regular file of at most `limit` bytes.
std::optional<std::vector<std::uint8_t>> read_font_file(const char* path, std::uint64_t limit) {
    struct stat info {};
    if (::stat(path, &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    // Checked before the allocation, so an oversized file costs no memory.
    if (static_cast<std::uint64_t>(info.st_size) > limit) return std::nullopt;
    std::ifstream file(path, std::ios::binary);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(info.st_size));
    if (!file.read(reinterpret_cast<char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size())))
        return std::nullopt;
    return bytes;
}

// Font files read for the interface, kept until the process ends (the
// toolkit's atlas reads them in place).
std::vector<std::uint8_t>& keep_for_process(std::vector<std::uint8_t> bytes) {
    static std::mutex lock;
    // A list, because adding an element never moves the earlier ones, so references handed out
    // stay valid after the lock is released.
    static std::list<std::vector<std::uint8_t>> kept;
    const std::lock_guard guard(lock);
    return kept.emplace_back(std::move(bytes));
}

// Opens one face over bytes it does not copy: they must outlive the handle. A null `face` means
// that either FreeType or the face failed to open.
struct FaceHandle {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    FaceHandle(std::span<const std::uint8_t> bytes, int index) {
        if (FT_Init_FreeType(&library) != 0) {
            library = nullptr;
            return;
        }
        if (FT_New_Memory_Face(library, bytes.data(), static_cast<FT_Long>(bytes.size()), index,
                               &face) != 0)
            face = nullptr;
    }
    ~FaceHandle() {
        // The face belongs to the library, so it goes first.
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
    FaceHandle(const FaceHandle&) = delete;
    FaceHandle& operator=(const FaceHandle&) = delete;
};

bool has_glyph(std::span<const std::uint8_t> bytes, int index, char32_t sample) {
    const FaceHandle handle(bytes, index);
    // FreeType returns glyph index 0 for a character the face does not map.
    return handle.face && FT_Get_Char_Index(handle.face, sample) != 0;
}

std::optional<FontMetrics> inter_metrics() {
    const fonts::FontProgram inter = fonts::fallback_font_program();
    return read_font_metrics({inter.data(), inter.size()}, 0);
}

}  // namespace

std::optional<FontMetrics> read_font_metrics(std::span<const std::uint8_t> bytes, int face_index) {
    const FaceHandle handle(bytes, face_index);
    if (!handle.face) return std::nullopt;
    const FT_Face face = handle.face;
    const float units = static_cast<float>(face->units_per_EM);
    // Faces without scalable outlines can report 0 units, which would divide by zero below.
    if (units <= 0) return std::nullopt;
    // The gap is what the line height adds to the ascender-descender span: 950, -250 and height
    // 1300 give 1300 - 1200 = 100, or 0.1 em at 1000 units. The descender is negative.
    float ascent = face->ascender, descent = face->descender,
          gap = static_cast<float>(face->height - (face->ascender - face->descender));
    // Fonts that ask for their typographic metrics get them.
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    // FreeType marks a missing OS/2 table with version 0xFFFF. Bit 7 of fsSelection is the font's
    // request for typographic metrics.
    if (os2 && os2->version != 0xFFFF && (os2->fsSelection & (1u << 7)) != 0) {
        ascent = os2->sTypoAscender;
        descent = os2->sTypoDescender;
        gap = os2->sTypoLineGap;
    }
    const FontMetrics metrics{ascent / units, descent / units, gap / units};
    if (!std::isfinite(metrics.ascent) || !std::isfinite(metrics.descent) ||
        !std::isfinite(metrics.line_gap))
        return std::nullopt;
    return metrics;
}

// Half the difference between the two faces' ascent + descent sums, corrected by their line gaps.
// Primary 0.95/-0.25/0 and fallback 1.05/-0.45/0.1 give -0.5 * ((0.6 - 0.7) + 0 - 0.1) = 0.1.
// Equal metrics give zero.
float fallback_offset_factor(const FontMetrics& primary, const FontMetrics& fallback) {
    return -0.5f * ((fallback.ascent + fallback.descent) - (primary.ascent + primary.descent) +
                    primary.line_gap - fallback.line_gap);
}

std::optional<FontData> load_system_fallback_font(char32_t sample, const char* language,
                                                  std::uint64_t size_limit) {
    // The switch is read on each call, before fontconfig is started.
    if (system_fonts_off() || !FcInit()) return std::nullopt;
    FcPattern* pattern = FcPatternCreate();
    FcCharSet* wanted = FcCharSetCreate();
    FcCharSetAddChar(wanted, sample);
    FcPatternAddCharSet(pattern, FC_CHARSET, wanted);
    if (language) FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(language));
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultMatch;
    // The charset and language only influence the ranking; the result can hold faces without the
    // letter, so each candidate is tested below.
    FcFontSet* found = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
    std::optional<FontData> answer;
    for (int i = 0; found && i < found->nfont && !answer; ++i) {
        FcPattern* font = found->fonts[i];
        FcChar8* file = nullptr;
        int index = 0;
        FcCharSet* covered = nullptr;
        if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) continue;
        // Cheap test that avoids reading the file. A face that lists no charset passes on to the
        // glyph check.
        if (FcPatternGetCharSet(font, FC_CHARSET, 0, &covered) == FcResultMatch &&
            !FcCharSetHasChar(covered, sample))
            continue;
        FcPatternGetInteger(font, FC_INDEX, 0, &index);
        // Fontconfig stores a variable font's named instance in the bits above the low 16, so this
        // passes over those entries too.
        if (index < 0 || index > 15) continue;
        const char* path = reinterpret_cast<const char*>(file);
        auto bytes = read_font_file(path, size_limit);
        // Runs before the bytes are kept, so a rejected file is freed at once instead of staying
        // for the whole process.
        if (!bytes || !has_glyph(*bytes, index, sample)) continue;
        const std::vector<std::uint8_t>& kept = keep_for_process(std::move(*bytes));
        FontData data{kept.data(), kept.size(), index, 0.0f};
        const auto primary = inter_metrics();
        const auto fallback = read_font_metrics(kept, index);
        // Without both sets of metrics the offset stays 0 and the face is still used.
        if (primary && fallback) data.offset_factor = fallback_offset_factor(*primary, *fallback);
        base::logf(base::LogLevel::info, "tessolan::system_fonts",
                   "interface font fallback: {} (face {})", path, index);
        answer = data;
    }
    // `path` points into this set, so it is destroyed only after the loop has finished with it.
    if (found) FcFontSetDestroy(found);
    FcCharSetDestroy(wanted);
    FcPatternDestroy(pattern);
    return answer;
}

// The first call performs all seven lookups, whatever the variant. Empty results are remembered
// too, so a font installed or a switch changed later has no effect on this process.
SystemFallbackFonts find_system_fallback_fonts(std::uint8_t chinese_variant) {
    // Each looked up once per process.
    static const auto devanagari = load_system_fallback_font(U'\u0915', "hi", kScriptFontLimit);
    static const auto tamil = load_system_fallback_font(U'\u0B95', "ta", kScriptFontLimit);
    static const auto telugu = load_system_fallback_font(U'\u0C15', "te", kScriptFontLimit);
    static const auto sinhala = load_system_fallback_font(U'\u0D9A', "si", kScriptFontLimit);
    static const auto arabic = load_system_fallback_font(U'\u0627', "ar", kScriptFontLimit);
    static const auto simplified = load_system_fallback_font(U'\u6B22', "zh-cn", kChineseFontLimit);
    static const auto traditional =
        load_system_fallback_font(U'\u8AAA', "zh-tw", kChineseFontLimit);
    SystemFallbackFonts fonts;
    fonts.devanagari = devanagari;
    fonts.telugu = telugu;
    fonts.sinhala = sinhala;
    fonts.tamil = tamil;
    // Variants 1 and 2 put their own Chinese face in `general`, with the other one as a
    // substitute; if neither was found, the slot is empty. They do not assign `cjk`, which only
    // the default case fills.
    switch (chinese_variant) {
        case 1:
            fonts.general = simplified ? simplified : traditional;
            break;
        case 2:
            fonts.general = traditional ? traditional : simplified;
            break;
        default:
            // Arabic for the interface, and Chinese, Japanese and Korean text
            // that files and users bring (names, bookmarks, queries).
            fonts.general = arabic;
            fonts.cjk = simplified ? simplified : traditional;
            break;
    }
    return fonts;
}

}  // namespace ts::ui
