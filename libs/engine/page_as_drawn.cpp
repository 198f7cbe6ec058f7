#include "engine/page_as_drawn.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>

#include "cos/page_tree.hpp"
#include "cos/resolve_in_place.hpp"

namespace ts::engine {

namespace {

// The number as MuPDF reads it from a value already resolved: 0 for
// anything else; none past its range.
inline std::optional<double> resolved_number(const cos::Object& resolved) {
    if (const std::int64_t* integer = resolved.as_int()) {
        if (*integer < std::numeric_limits<std::int32_t>::min() ||
            *integer > std::numeric_limits<std::int32_t>::max())
            return std::nullopt;
        return static_cast<double>(static_cast<float>(*integer));
    }
    if (const double* real = resolved.as_real()) {
        if (!(std::abs(*real) < 2147483648.0)) return std::nullopt;
        return static_cast<double>(static_cast<float>(*real));
    }
    return 0.0;
}

// The same for a value that may be a reference. Both are inline: a page's
// box reads four numbers.
inline std::optional<double> number_as_drawn(const cos::Document& document,
                                             const cos::Object& value) {
    // Most are written directly: nothing to follow or hold.
    if (!value.as_ref()) return resolved_number(value);
    cos::SharedObject held;
    return resolved_number(cos::resolve_in_place(document, value, held));
}

// A box as MuPDF reads it from an array, corners ordered; none past its
// range.
std::optional<std::array<double, 4>> box_as_drawn(const cos::Document& document,
                                                  const cos::Array& array) {
    std::array<double, 4> r{};  // an element past the end reads as 0
    const std::size_t count = std::min<std::size_t>(array.size(), r.size());
    for (std::size_t i = 0; i < count; ++i) {
        const std::optional<double> n = number_as_drawn(document, array[i]);
        if (!n) return std::nullopt;
        r[i] = *n;
    }
    return std::array<double, 4>{std::min(r[0], r[2]), std::min(r[1], r[3]), std::max(r[0], r[2]),
                                 std::max(r[1], r[3])};
}

// An entry's value, following a reference (kept alive by `held`); null
// when absent. Each entry is resolved once.
const cos::Object* resolved_entry(const cos::Document& document, const cos::Object* value,
                                  cos::SharedObject& held) {
    return value ? &cos::resolve_in_place(document, *value, held) : nullptr;
}

// The entries the renderer reads from a page, found in one pass; each is
// the first of equal keys, as dict_get reads it.
struct DrawnEntries {
    const cos::Object* media = nullptr;
    const cos::Object* crop = nullptr;
    const cos::Object* unit = nullptr;
    const cos::Object* rotate = nullptr;
};

DrawnEntries drawn_entries(const cos::Dictionary& page) {
    DrawnEntries found;
    // Most keys of a page are none of the four: their length alone tells.
    for (const cos::DictEntry& entry : page.entries) {
        const std::string_view key = entry.key;
        const cos::Object** slot = nullptr;
        switch (key.size()) {
            case 8:
                slot = key == "MediaBox" ? &found.media : key == "UserUnit" ? &found.unit : nullptr;
                break;
            case 7:
                slot = key == "CropBox" ? &found.crop : nullptr;
                break;
            case 6:
                slot = key == "Rotate" ? &found.rotate : nullptr;
                break;
            default:
                break;
        }
        if (slot && !*slot) *slot = &entry.value;
    }
    return found;
}

}  // namespace

std::optional<render::PageEntry> entry_as_drawn(const cos::Document& document,
                                                const cos::PageEntry& page) {
    render::PageEntry entry;
    entry.number = page.number;
    entry.generation = page.generation;
    const DrawnEntries found = drawn_entries(page.dict);
    cos::SharedObject media_held;
    const cos::Object* media = resolved_entry(document, found.media, media_held);
    if (const cos::Array* array = media ? media->as_array() : nullptr) {
        const auto box = box_as_drawn(document, *array);
        if (!box) return std::nullopt;
        entry.media = *box;
    }
    cos::SharedObject crop_held;
    const cos::Object* crop = resolved_entry(document, found.crop, crop_held);
    if (const cos::Array* array = crop ? crop->as_array() : nullptr) {
        const auto box = box_as_drawn(document, *array);
        if (!box) return std::nullopt;
        entry.crop = *box;
    } else {
        entry.crop = entry.media;
    }
    cos::SharedObject unit_held;
    const cos::Object* unit = resolved_entry(document, found.unit, unit_held);
    if (unit && unit->as_number()) {
        const std::optional<double> value = resolved_number(*unit);
        if (!value) return std::nullopt;
        entry.user_unit = static_cast<float>(*value);
    }
    // Without a /Rotate the page is upright: nothing to read or snap.
    if (!found.rotate) return entry;
    const std::optional<double> rotate = number_as_drawn(document, *found.rotate);
    if (!rotate) return std::nullopt;
    entry.rotation = cos::snap_rotation(static_cast<std::int64_t>(*rotate));
    return entry;
}

}  // namespace ts::engine
