/*
 * Lists the fonts that the pages' resources name and, for those not embedded, the face that would
 * stand in and the reason. For each page the font dictionaries are gathered, each font object not
 * met before is read into an entry, and an entry whose key is not yet listed gets its substitute
 * and is appended. Three sets cut repeated work at different levels: whole font sets by identity,
 * single font objects by identity, and finished entries by name, subtype and embedding. The list
 * is sorted last, because the set of finished entries refers to them by index.
 */
#include "inspect/font_report.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory_resource>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "base/utf8.hpp"
#include "fonts/font_substitution.hpp"
#include "fonts/standard_fonts.hpp"
#include "inspect/object_readers.hpp"

namespace ts::inspect {

namespace {

// Indexed by the reason number of the chosen substitute, so the order of the strings is part of
// their meaning. Slot 0 is a placeholder that `add_substitute` never copies.
constexpr std::string_view kExplanations[] = {
    "",
    "names one of the standard 14 fonts, or a well-known alias of one, whose metrics are exact",
    "not embedded and not a known family, but its name hints at one (Serif, Roman or Mono), "
    "so the nearest standard-14 face was chosen from that hint",
    "this exact family is available, so no other family was chosen",
    "substituted by a face for the script the font declares",
    "no licensed face is available for the script this font declares, so nothing is drawn for "
    "it rather than the wrong glyphs",
    "not embedded and not a known family, so the nearest standard-14 face was chosen by its "
    "descriptor flags",
};

// The report's entries already listed, by their place in the summary's
// fonts, keyed by (name, subtype, embedded): the key is read from the entry,
// so nothing is copied to remember it.
class ListedFonts {
public:
    // Starts empty even when `fonts` already holds entries, so those are not matched against new
    // ones. The vector is held by pointer and read again at each lookup: it may grow and
    // reallocate, but listed entries must not move to another index or change their key while the
    // set is in use.
    ListedFonts(const std::vector<FontReportEntry>& fonts, std::pmr::memory_resource* memory)
        : listed_(0, Hash{&fonts}, Equal{&fonts}, memory) {}

    // Looks up an entry that is not in the vector yet, which is why the hash and the equality
    // accept either an index or an entry.
    bool contains(const FontReportEntry& entry) const { return listed_.contains(entry); }
    void add(std::size_t index) { listed_.insert(index); }

private:
    // The views point into the entry, so a key is good for one comparison and is not stored. The
    // subset mark is left out: `ABCDEF+Arial` and `Arial` of the same subtype and embedding share
    // one line, and the first one read decides its encoding and subset mark.
    struct Key {
        std::string_view name;
        std::string_view subtype;
        bool embedded;
        friend bool operator==(const Key&, const Key&) = default;
    };
    static Key key(const FontReportEntry& entry) {
        return {entry.name, entry.subtype, entry.embedded};
    }
    // Both this and `Equal` must be transparent, or the set would accept nothing but indices in
    // `contains`.
    struct Hash {
        using is_transparent = void;
        const std::vector<FontReportEntry>* fonts;
        // Goes through the entry overload, so an index and an equal entry hash alike; lookups
        // would miss if the two ever differed.
        std::size_t operator()(std::size_t index) const { return (*this)((*fonts)[index]); }
        std::size_t operator()(const FontReportEntry& entry) const {
            const std::size_t h = std::hash<std::string_view>{}(entry.name);
            return (h * 31 + std::hash<std::string_view>{}(entry.subtype)) * 2 +
                   (entry.embedded ? 1 : 0);
        }
    };
    struct Equal {
        using is_transparent = void;
        const std::vector<FontReportEntry>* fonts;
        // The two overloads turn either kind of argument into an entry, so the one comparison
        // below serves index with index and index with entry.
        const FontReportEntry& at(std::size_t index) const { return (*fonts)[index]; }
        const FontReportEntry& at(const FontReportEntry& entry) const { return entry; }
        bool operator()(const auto& a, const auto& b) const { return key(at(a)) == key(at(b)); }
    };
    std::pmr::unordered_set<std::size_t, Hash, Equal> listed_;
};

// A name gives its own text, such as `WinAnsiEncoding`; a dictionary or a stream has no name to
// show and gets a fixed label. The value is resolved first, since the encoding is often a separate
// object.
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

// Takes the first element alone; an empty list gives no descendant.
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
    // Zero stands for "no flags known". A value outside 0 to 4,294,967,295 becomes 0 instead of
    // being cut to 32 bits, where -1 would turn into every flag set.
    if (!flags || *flags < 0 || *flags > 4'294'967'295) return 0;
    return static_cast<std::uint32_t>(*flags);
}

bool is_subset_tag(std::string_view name) {
    // A tag is six capitals and a plus sign, with at least one character after it. `ABCDEF+` has 7
    // characters and is kept whole, so cutting the tag never leaves an empty name.
    if (name.size() < 8 || name[6] != '+') return false;
    return std::all_of(name.begin(), name.begin() + 6, [](char c) { return c >= 'A' && c <= 'Z'; });
}

// Empty when the choice names no face to draw with, as for an embedded font or a built-in choice
// without an asset.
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

// A font dictionary as read: its entry without the substitute, and what
// choosing one needs.
struct ReadFont {
    FontReportEntry entry;
    std::optional<std::string> ordering;
    std::uint32_t flags = 0;
};

ReadFont read_font(InspectContext& context, ObjectView font) {
    ReadFont read;
    FontReportEntry& entry = read.entry;
    // The kind is checked on the entry as it was read, so a string such as `(Helvetica)` is no
    // name and the font becomes `(unnamed)`.
    const std::optional<ObjectView> base_font = dict_entry(context, font, "BaseFont");
    const std::optional<std::string_view> name = base_font && base_font->kind == ObjectKind::Name
                                                     ? context.text_bytes(*base_font)
                                                     : std::nullopt;
    entry.name = name ? base::utf8_lossy(*name) : "(unnamed)";
    entry.subtype = dict_name_text(context, font, "Subtype").value_or("");
    entry.encoding = encoding_text(context, font);
    const std::optional<ObjectView> descendant = descendant_font(context, font);
    std::optional<ObjectView> descriptor = font_descriptor(context, font);
    // A composite font usually keeps its descriptor on the descendant, so that one is asked when
    // the font has none of its own. It then supplies both the embedding test and the flags.
    if (!descriptor && descendant) descriptor = font_descriptor(context, *descendant);
    // A Type3 font draws its glyphs with streams of its own and so counts as embedded without a
    // font file. For the others the presence of one of the three keys decides; the file itself is
    // not opened.
    entry.embedded =
        entry.subtype == "Type3" || (descriptor && (dict_entry(context, *descriptor, "FontFile") ||
                                                    dict_entry(context, *descriptor, "FontFile2") ||
                                                    dict_entry(context, *descriptor, "FontFile3")));
    if (descendant) {
        if (const std::optional<ObjectView> info =
                dict_entry(context, *descendant, "CIDSystemInfo"))
            if (const std::optional<ObjectView> dict = object_dictionary(context, *info))
                read.ordering = dict_text(context, *dict, "Ordering");
    }
    // Has to happen before the entry is compared or given a substitute, as both go by the bare
    // name: `GHIJKL+Meiryo` loses 7 characters and becomes `Meiryo`.
    if (is_subset_tag(entry.name)) {
        entry.name.erase(0, 7);
        entry.subset = true;
    }
    read.flags = descriptor_flags(context, descriptor);
    return read;
}

// The substitute and why it was chosen; from what was read, reading nothing
// more, so a font already listed is not given one.
void add_substitute(ReadFont& font) {
    FontReportEntry& entry = font.entry;
    const fonts::SubstituteFont choice =
        fonts::choose_substitute_font({entry.name, font.ordering, font.flags, entry.embedded});
    entry.substitute = substitute_text(choice);
    // Reason 0, or one beyond the table, leaves the explanation unset.
    if (choice.reason != 0 && choice.reason < std::size(kExplanations))
        entry.explanation = std::string(kExplanations[choice.reason]);
}

}  // namespace

void collect_font_report(InspectContext& context, std::vector<FontReportEntry>& entries) {
    InspectSource& source = context.source();
    // The sets of listed and read fonts live only as long as the report, so
    // their nodes come from one arena freed with it rather than one
    // allocation each; a small file's fit in the report's own buffer. (The
    // font sets stay plain: every page looks one up, and most find it.)
    std::array<std::byte, 4096> buffer;
    // Declared after the buffer and before the sets that use it, so it is destroyed between them;
    // the sets must not outlive it.
    std::pmr::monotonic_buffer_resource arena(buffer.data(), buffer.size());
    ListedFonts listed(entries, &arena);
    // One font dictionary always gives the same entry, and pages with the
    // same /Font dictionaries the same fonts: each is read once.
    std::pmr::unordered_set<const void*> read(&arena);
    std::set<std::vector<const void*>> font_sets;
    WalkBudget budget = context.new_walk();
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
        // A page without a dictionary or readable resources adds nothing and does not end the
        // report.
        if (!page.dict ||
            !source.page_resources(context.page_ids[i], page.resources, page.parent, resources,
                                   &chain))
            continue;
        source.font_dictionaries(resources, font_dicts);
        identities.clear();
        for (const ObjectView& dict : font_dicts) identities.push_back(identity(dict));
        // Compares the sequence of dictionaries, not the fonts in them. A page with its own copy
        // of a font dictionary passes here, and its fonts are then caught one by one by `read`.
        if (font_sets.contains(identities)) continue;
        font_sets.insert(identities);
        for (const auto& [resource, font] : source.font_map(font_dicts, &budget)) {
            if (!read.insert(identity(font)).second) continue;
            ReadFont font_read = read_font(context, font);
            if (listed.contains(font_read.entry)) continue;
            // Tested after the duplicate check, and entries that were in the list beforehand count
            // too. The break leaves this page's fonts alone; on later pages the same test turns
            // away any further new entry.
            if (entries.size() >= context.limits().list_cap) break;
            add_substitute(font_read);
            entries.push_back(std::move(font_read.entry));
            // Must follow the push_back, since inserting an index hashes the entry found at that
            // place.
            listed.add(entries.size() - 1);
        }
    }
    // One font is in order already; sorting it would still take a buffer.
    if (entries.size() < 2) return;
    // From here the indices in `listed` no longer match, so nothing may look anything up after the
    // sort. Being stable, it keeps entries of one name in the order they were appended.
    std::stable_sort(
        entries.begin(), entries.end(),
        [](const FontReportEntry& a, const FontReportEntry& b) { return a.name < b.name; });
}

}  // namespace ts::inspect
