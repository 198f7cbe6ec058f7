#pragma once
// Interface icons as SVG text handed to an image loader by name: a set built
// once (recoloured, with a uniform stroke width) and looked up with a
// fallback icon. The bytes are shared, so a lookup copies only the address.
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

namespace ts::dock {

using SharedBytes = std::shared_ptr<const std::string>;

// One row of an icon table: the icon's name and its SVG text.
struct IconSvg {
    std::string_view name;
    std::string_view svg;
};

// String hashing with a per-process random seed, usable with string_view
// keys without building a std::string.
struct SeededStringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const;
};

struct IconSet {
    std::unordered_map<std::string, SharedBytes, SeededStringHash, std::equal_to<>> icons;
    std::string base;
    std::string fallback;
};

// What the image loader receives.
struct IconSource {
    std::string uri;
    SharedBytes bytes;  // never null; empty when no icon was found
};

// Every "currentColor" becomes `colour`; with a `stroke_width`, every
// stroke-width="2" becomes stroke-width="<stroke_width>". A later row with
// the same name replaces an earlier one.
IconSet build_icon_set(std::span<const IconSvg> table, std::string_view colour,
                       std::optional<std::string_view> stroke_width, std::string base,
                       std::string fallback);

// The bytes of `name`, else of the fallback, else empty; the address is
// always base + name + ".svg".
IconSource lookup_icon_source(const IconSet& set, std::string_view name);

}  // namespace ts::dock
