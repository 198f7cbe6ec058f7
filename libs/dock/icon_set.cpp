/*
 * Builds a map from icon name to shared, recoloured SVG text and answers lookups from it. Building
 * copies each row's text before editing it, so the table stays as it was. A lookup tries the
 * requested name, then the set's fallback, then one shared empty string. The map hashes its keys
 * with a seed fixed for the life of the process.
 */
#include "dock/icon_set.hpp"

#include <random>

#include "base/xml_text.hpp"

namespace ts::dock {

namespace {

// Drawn on first use and then kept: a seed that changed later would send stored keys to other
// buckets, and lookups would miss them.
std::size_t process_seed() {
    static const std::size_t seed = [] {
        std::random_device device;
        return (static_cast<std::size_t>(device()) << 32) ^ device();
    }();
    return seed;
}

// Misses share this one string, so they allocate no new bytes.
const SharedBytes& empty_bytes() {
    static const SharedBytes empty = std::make_shared<const std::string>();
    return empty;
}

}  // namespace

std::size_t SeededStringHash::operator()(std::string_view text) const {
    // Mixes the seed in after hashing (the splitmix64 finaliser), so equal
    // texts agree and the bucket order differs from process to process.
    std::uint64_t h = std::hash<std::string_view>{}(text) ^ process_seed();
    h = (h ^ (h >> 30)) * 0xbf58476d1ce4e5b9ULL;
    h = (h ^ (h >> 27)) * 0x94d049bb133111ebULL;
    return static_cast<std::size_t>(h ^ (h >> 31));
}

IconSet build_icon_set(std::span<const IconSvg> table, std::string_view colour,
                       std::optional<std::string_view> stroke_width, std::string base,
                       std::string fallback) {
    IconSet set{{}, std::move(base), std::move(fallback)};
    std::string width_attribute;
    if (stroke_width) width_attribute = "stroke-width=\"" + std::string(*stroke_width) + "\"";
    for (const IconSvg& row : table) {
        std::string svg(row.svg);
        base::replace_all(svg, "currentColor", colour);
        // The quotes are part of the pattern, so stroke-width="2.5" stays as it is.
        if (stroke_width) base::replace_all(svg, "stroke-width=\"2\"", width_attribute);
        set.icons.insert_or_assign(std::string(row.name),
                                   std::make_shared<const std::string>(std::move(svg)));
    }
    return set;
}

IconSource lookup_icon_source(const IconSet& set, std::string_view name) {
    IconSource source;
    // The 4 is the length of ".svg".
    source.uri.reserve(set.base.size() + name.size() + 4);
    source.uri.append(set.base).append(name).append(".svg");
    auto found = set.icons.find(name);
    if (found == set.icons.end()) found = set.icons.find(std::string_view(set.fallback));
    source.bytes = found != set.icons.end() ? found->second : empty_bytes();
    return source;
}

}  // namespace ts::dock
