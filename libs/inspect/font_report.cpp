#include "inspect/font_report.hpp"

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <unordered_set>

#include "base/utf8.hpp"
#include "fonts/font_substitution.hpp"
#include "fonts/standard_fonts.hpp"
#include "inspect/object_readers.hpp"

namespace ts::inspect {

namespace {

constexpr std::string_view kExplanations[] = {
    "",
    "names one of the standard 14 fonts, or a well-known alias of one, whose metrics are exact",
    "not embedded and not a known family, but its name hints at one (Serif, Roman or Mono),"
    "                  so the nearest standard-14 face was chosen from that hint",
    "this exact family is available, so no other family was chosen",
    "substituted by a face for the script the font declares",
    "no licensed face is available for the script this font declares, so nothing is drawn for "
    "it rather than the wrong glyphs",
    "not embedded and not a known family, so the nearest standard-14 face was chosen by its "
    "descriptor flags",
};

struct FontKey {
    std::string name;
    std::string subtype;
    bool embedded;
    friend bool operator==(const FontKey&, const FontKey&) = default;
};

struct FontKeyHash {
    std::size_t operator()(const FontKey& key) const {
        const std::size_t h = std::hash<std::string>{}(key.name);
        return (h * 31 + std::hash<std::string>{}(key.subtype)) * 2 + (key.embedded ? 1 : 0);
    }
};

std::optional<std::string> encoding_text(InspectContext& context, ObjectView font) {
    const std::optional<ObjectView> entry = dict_entry(context, font, "Encoding");
    if (!entry) return std::nullopt;
    const ObjectView value = resolve_or_self(context, *entry);
    switch (value.kind) {
        case ObjectKind::Name: {
            const std::optional<std::string_view> bytes = context.text_bytes(value);
            if (!bytes) return std::nullopt;
            return base::utf8_lossy(*bytes);
        }
        case ObjectKind::Dictionary:
            return "Custom";
        case ObjectKind::Stream:
            return "Embedded CMap";
        default:
            return std::nullopt;
    }
}

std::optional<ObjectView> descendant_font(InspectContext& context, ObjectView font) {
    const std::optional<ObjectView> entry = dict_entry(context, font, "DescendantFonts");
    if (!entry) return std::nullopt;
    const ObjectView list = resolve_or_self(context, *entry);
    if (array_length(context.fz(), list) == 0) return std::nullopt;
    return object_dictionary(context, array_element(context.fz(), list, 0));
}

std::optional<ObjectView> font_descriptor(InspectContext& context, ObjectView font) {
    const std::optional<ObjectView> entry = dict_entry(context, font, "FontDescriptor");
    if (!entry) return std::nullopt;
    return object_dictionary(context, *entry);
}

std::uint32_t descriptor_flags(InspectContext& context, std::optional<ObjectView> descriptor) {
    if (!descriptor) return 0;
    const std::optional<ObjectView> entry = dict_entry(context, *descriptor, "Flags");
    if (!entry) return 0;
    const std::optional<std::int64_t> flags = object_integer(context, *entry);
    if (!flags || *flags < 0 || *flags > 4'294'967'295) return 0;
    return static_cast<std::uint32_t>(*flags);
}

bool is_subset_tag(std::string_view name) {
    if (name.size() < 8 || name[6] != '+') return false;
    return std::all_of(name.begin(), name.begin() + 6, [](char c) { return c >= 'A' && c <= 'Z'; });
}

std::optional<std::string> substitute_text(const fonts::SubstituteFont& choice) {
    switch (choice.kind) {
        case fonts::SubstituteFont::Kind::Standard:
            return std::string(fonts::standard_font_name(choice.standard));
        case fonts::SubstituteFont::Kind::BuiltIn:
            if (!choice.asset) return std::nullopt;
            return choice.asset->family + " " + choice.asset->style;
        default:
            return std::nullopt;
    }
}

FontReportEntry font_entry(InspectContext& context, ObjectView font) {
    FontReportEntry entry;
    const std::optional<ObjectView> base_font = dict_entry(context, font, "BaseFont");
    const std::optional<std::string_view> name = base_font && base_font->kind == ObjectKind::Name
                                                     ? context.text_bytes(*base_font)
                                                     : std::nullopt;
    entry.name = name ? base::utf8_lossy(*name) : "(unnamed)";
    entry.subtype = dict_name_text(context, font, "Subtype").value_or("");
    entry.encoding = encoding_text(context, font);
    const std::optional<ObjectView> descendant = descendant_font(context, font);
    std::optional<ObjectView> descriptor = font_descriptor(context, font);
    if (!descriptor && descendant) descriptor = font_descriptor(context, *descendant);
    entry.embedded =
        entry.subtype == "Type3" || (descriptor && (dict_entry(context, *descriptor, "FontFile") ||
                                                    dict_entry(context, *descriptor, "FontFile2") ||
                                                    dict_entry(context, *descriptor, "FontFile3")));
    std::optional<std::string> ordering;
    if (descendant) {
        if (const std::optional<ObjectView> info =
                dict_entry(context, *descendant, "CIDSystemInfo"))
            if (const std::optional<ObjectView> dict = object_dictionary(context, *info))
                ordering = dict_text(context, *dict, "Ordering");
    }
    if (is_subset_tag(entry.name)) {
        entry.name.erase(0, 7);
        entry.subset = true;
    }
    const fonts::SubstituteFont choice = fonts::choose_substitute_font(
        {entry.name, ordering, descriptor_flags(context, descriptor), entry.embedded});
    entry.substitute = substitute_text(choice);
    if (choice.reason != 0 && choice.reason < std::size(kExplanations))
        entry.explanation = std::string(kExplanations[choice.reason]);
    return entry;
}

}  // namespace

void collect_font_report(InspectContext& context, StructureSummary& summary) {
    InspectSource& source = context.source();
    std::unordered_set<FontKey, FontKeyHash> seen;
    // One font dictionary always gives the same entry, and pages with the
    // same /Font dictionaries the same fonts: each is read once.
    std::unordered_set<const void*> read;
    std::set<std::vector<const void*>> font_sets;
    WalkBudget budget = context.new_walk();
    std::vector<FontReportEntry> found;
    // Refilled for every page; the identities are copied only for a set not
    // met before: most pages repeat one.
    std::vector<ObjectView> resources;
    std::vector<ObjectView> font_dicts;
    std::vector<const void*> identities;
    InspectSource::ParentChain chain;
    const std::vector<PageEntries>& pages = context.page_entries();
    for (std::size_t i = 0; i < pages.size(); ++i) {
        if (budget.spent()) break;
        const PageEntries& page = pages[i];
        if (!page.dict ||
            !source.page_resources(context.page_ids[i], page.resources, page.parent, resources,
                                   &chain))
            continue;
        source.font_dictionaries(resources, font_dicts);
        identities.clear();
        for (const ObjectView& dict : font_dicts) identities.push_back(identity(dict));
        if (font_sets.contains(identities)) continue;
        font_sets.insert(identities);
        for (const auto& [resource, font] : source.font_map(font_dicts, &budget)) {
            if (!read.insert(identity(font)).second) continue;
            FontReportEntry entry = font_entry(context, font);
            if (!seen.insert({entry.name, entry.subtype, entry.embedded}).second) continue;
            if (summary.fonts.size() + found.size() >= context.limits().list_cap) break;
            found.push_back(std::move(entry));
        }
    }
    summary.fonts.insert(summary.fonts.end(), std::make_move_iterator(found.begin()),
                         std::make_move_iterator(found.end()));
    std::stable_sort(
        summary.fonts.begin(), summary.fonts.end(),
        [](const FontReportEntry& a, const FontReportEntry& b) { return a.name < b.name; });
}

}  // namespace ts::inspect
