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

// The number as MuPDF reads it: 0 for anything else; none past its range.
std::optional<double> number_as_drawn(const cos::Document& document, const cos::Object* value) {
    if (!value) return 0.0;
    cos::SharedObject held;
    const cos::Object& resolved = cos::resolve_in_place(document, *value, held);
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

// A box as MuPDF reads it, corners ordered; none past its range, and an
// empty box when the value is no array.
std::optional<std::array<double, 4>> box_as_drawn(const cos::Document& document,
                                                  const cos::Object& value) {
    cos::SharedObject held;
    const cos::Array* array = cos::resolve_in_place(document, value, held).as_array();
    if (!array) return std::array<double, 4>{0, 0, 0, 0};
    std::array<double, 4> r{};
    for (std::size_t i = 0; i < 4; ++i) {
        const std::optional<double> n =
            number_as_drawn(document, i < array->size() ? &(*array)[i] : nullptr);
        if (!n) return std::nullopt;
        r[i] = *n;
    }
    return std::array<double, 4>{std::min(r[0], r[2]), std::min(r[1], r[3]), std::max(r[0], r[2]),
                                 std::max(r[1], r[3])};
}

bool is_array(const cos::Document& document, const cos::Object* value) {
    cos::SharedObject held;
    return value && cos::resolve_in_place(document, *value, held).as_array();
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
    for (const cos::DictEntry& entry : page.entries) {
        const std::string_view key = entry.key;
        const cos::Object** slot = cos::keys_equal(key, "MediaBox")   ? &found.media
                                   : cos::keys_equal(key, "CropBox")  ? &found.crop
                                   : cos::keys_equal(key, "UserUnit") ? &found.unit
                                   : cos::keys_equal(key, "Rotate")   ? &found.rotate
                                                                      : nullptr;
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
    const cos::Object* media = found.media;
    if (is_array(document, media)) {
        const auto box = box_as_drawn(document, *media);
        if (!box) return std::nullopt;
        entry.media = *box;
    }
    const cos::Object* crop = found.crop;
    if (is_array(document, crop)) {
        const auto box = box_as_drawn(document, *crop);
        if (!box) return std::nullopt;
        entry.crop = *box;
    } else {
        entry.crop = entry.media;
    }
    const cos::Object* unit = found.unit;
    cos::SharedObject unit_held;
    if (unit && cos::resolve_in_place(document, *unit, unit_held).as_number()) {
        const std::optional<double> value = number_as_drawn(document, unit);
        if (!value) return std::nullopt;
        entry.user_unit = static_cast<float>(*value);
    }
    const std::optional<double> rotate = number_as_drawn(document, found.rotate);
    if (!rotate) return std::nullopt;
    entry.rotation = cos::snap_rotation(static_cast<std::int64_t>(*rotate));
    return entry;
}

}  // namespace ts::engine
