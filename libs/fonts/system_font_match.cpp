/*
 * Asks fontconfig for the face nearest to a family, weight and slant, reads its file into memory
 * and returns the bytes with the face's names. Both public functions share this path and differ in
 * one flag: for embedding, the bytes must also pass load_font_file, while for drawing a sound sfnt
 * header and a readable family name are enough. A failure at any step gives nullopt. The lock is
 * held only for the fontconfig query, so reading and checking the file run outside it.
 */
#include "fonts/system_font_match.hpp"

#include <fontconfig/fontconfig.h>
#include <sys/stat.h>

#include <fstream>
#include <mutex>
#include <string>

#include "fonts/font_asset.hpp"
#include "fonts/name_table.hpp"
#include "fonts/sfnt_tables.hpp"

namespace ts::fonts {

namespace {

// fontconfig's configuration is loaded once and shared; its calls are
// made one at a time.
std::mutex& fontconfig_lock() {
    static std::mutex lock;
    return lock;
}

// `index` is the face's place within its file; it stays 0 when fontconfig reports none.
struct Match {
    std::string path;
    int index = 0;
};

std::optional<Match> fontconfig_match(std::string_view family, bool bold, bool italic) {
    const std::lock_guard<std::mutex> held(fontconfig_lock());
    // Loaded on the first call, under the lock. A failed load is kept as well: the pointer stays
    // null and each later call returns nullopt.
    static FcConfig* config = FcInitLoadConfigAndFonts();
    if (config == nullptr) return std::nullopt;
    FcPattern* pattern = FcPatternCreate();
    if (pattern == nullptr) return std::nullopt;
    // A string_view need not end in a null byte, which fontconfig's C string needs.
    const std::string name(family);
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    // FcFontMatch expects both substitutions to have been applied to the pattern first, the
    // configuration's rules before the defaults.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    // This is the nearest face, not an exact one: a family that is not installed can come back as
    // another, which the names in SystemFace then show.
    FcPattern* found = FcFontMatch(config, pattern, &result);
    FcPatternDestroy(pattern);
    if (found == nullptr) return std::nullopt;
    std::optional<Match> match;
    FcChar8* file = nullptr;
    if (FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch && file != nullptr) {
        match.emplace();
        // `file` points into `found`, so the path is copied before that pattern is destroyed.
        match->path = reinterpret_cast<const char*>(file);
        FcPatternGetInteger(found, FC_INDEX, 0, &match->index);
    }
    FcPatternDestroy(found);
    return match;
}

// A regular file of at most the program limit, read whole.
std::optional<std::vector<std::uint8_t>> read_font_file(const std::string& path) {
    struct stat info {};
    // Checked before the buffer is allocated. The test for sizes of 0 or less comes before the
    // cast, which would turn a negative size into a huge one.
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size <= 0 ||
        static_cast<std::uint64_t>(info.st_size) > kMaxFontProgramSize)
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(info.st_size));
    // A file that became shorter since stat fails the read and gives nullopt, not a buffer padded
    // with zeros.
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
        return std::nullopt;
    return bytes;
}

// The family and PostScript names of an sfnt of any outlines (TrueType or
// CFF), read without the checks for embedding.
std::optional<FontNames> sfnt_names(FontProgram program) {
    if (sfnt_header_problem(program)) return std::nullopt;
    const NameTable names(SfntTables(program).data(sfnt_tag("name")));
    std::optional<std::string> family = names.read_name(kNameFamily);
    if (!family) return std::nullopt;
    std::optional<std::string> postscript = names.read_name(kNamePostScript);
    // A face without a PostScript name gets its family name in that place.
    return FontNames{*family, postscript.value_or(*family)};
}

// fontconfig's match read whole, with its names; `embeddable` asks the font
// layer's gate for embedding too.
std::optional<SystemFace> matched_face(std::string_view family, bool bold, bool italic,
                                       bool embeddable) {
    const std::optional<Match> match = fontconfig_match(family, bold, italic);
    // One face of a collection is no program of its own.
    if (!match || match->index != 0) return std::nullopt;
    std::optional<std::vector<std::uint8_t>> bytes = read_font_file(match->path);
    if (!bytes || (embeddable && !load_font_file(*bytes))) return std::nullopt;
    std::optional<FontNames> names;
    if (!embeddable) {
        names = sfnt_names(*bytes);
    } else if (std::expected<FontNames, std::string> read = read_font_family_name(*bytes)) {
        names = std::move(*read);
    }
    if (!names) return std::nullopt;
    // The bytes are moved only now, since the gate and the name readers above work on them.
    return SystemFace{std::make_shared<const std::vector<std::uint8_t>>(std::move(*bytes)),
                      std::move(names->family), std::move(names->postscript)};
}

}  // namespace

std::optional<SystemFace> match_system_font(std::string_view family, bool bold, bool italic) {
    return matched_face(family, bold, italic, true);
}

std::optional<SystemFace> match_system_font_for_drawing(std::string_view family, bool bold,
                                                        bool italic) {
    return matched_face(family, bold, italic, false);
}

}  // namespace ts::fonts
