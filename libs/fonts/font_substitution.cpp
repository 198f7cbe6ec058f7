#include "fonts/font_substitution.hpp"

#include <algorithm>
#include <array>

namespace ts::fonts {

namespace {

// Bit values of the PDF descriptor's /Flags.
constexpr std::uint32_t kFixedPitch = 1;
constexpr std::uint32_t kSerif = 2;
constexpr std::uint32_t kItalic = 64;
constexpr std::uint32_t kForceBold = 0x40000;

// The match is exact, and a missing ordering does not count as CJK.
bool is_cjk_ordering(const std::optional<std::string>& ordering) {
    static constexpr std::array<std::string_view, 5> kOrderings = {"GB1", "CNS1", "Japan1",
                                                                   "Korea1", "KR"};
    return ordering &&
           std::find(kOrderings.begin(), kOrderings.end(), *ordering) != kOrderings.end();
}

SubstituteFont standard(StandardFont font, std::uint8_t reason) {
    SubstituteFont out;
    out.kind = SubstituteFont::Kind::Standard;
    out.standard = font;
    out.reason = reason;
    return out;
}

bool serves_japanese(const FontAsset& asset) {
    return std::find(asset.scripts.begin(), asset.scripts.end(), "Jpan") != asset.scripts.end();
}

}  // namespace

SubstituteFont choose_substitute_font(const SubstituteQuery& query) {
    if (query.embedded) return SubstituteFont{};
    if (const auto match = standard_font_for_name(query.name)) {
        return standard(match->font, match->named ? 1 : 2);
    }
    if (const auto built_in = bundled_fonts_named(query.name); !built_in.empty()) {
        SubstituteFont out;
        out.kind = SubstituteFont::Kind::BuiltIn;
        out.asset = built_in.front();
        out.reason = 3;
        return out;
    }
    // This must come before the flags, which would otherwise give a CJK font a Latin face.
    if (is_cjk_ordering(query.ordering)) {
        SubstituteFont out;
        out.kind = SubstituteFont::Kind::NoFace;
        out.reason = 5;
        return out;
    }
    // Bit 0 is bold and bit 1 italic: flags 0x40042 give style 3 and, through the serif bit, the
    // Times family. Fixed pitch is tested first and so beats serif.
    const unsigned style =
        ((query.flags & kForceBold) ? 1u : 0u) + ((query.flags & kItalic) ? 2u : 0u);
    const StandardFont family = (query.flags & kFixedPitch) ? StandardFont::Courier
                                : (query.flags & kSerif)    ? StandardFont::TimesRoman
                                                            : StandardFont::Helvetica;
    return standard(styled_standard_font(family, style), 6);
}

std::vector<const FontAsset*> bundled_japanese_fonts() {
    std::vector<const FontAsset*> regular;
    std::vector<const FontAsset*> others;
    for (const FontAsset& asset : builtin_font_assets()) {
        if (!serves_japanese(asset)) continue;
        (asset.style == "Regular" ? regular : others).push_back(&asset);
    }
    // Within both groups the assets keep their original order. The pointers lead to the assets
    // themselves; nothing is copied.
    regular.insert(regular.end(), others.begin(), others.end());
    return regular;
}

}  // namespace ts::fonts
