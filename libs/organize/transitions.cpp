/*
 * Writes or removes the transition and display time of the listed pages. The given values are
 * checked first, then the page list is read and the indices are checked, and only then are pages
 * edited. The /Trans dictionary is built once and copied into each listed page.
 */
#include "organize/transitions.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "organize/dictionary_like.hpp"
#include "organize/page_refs.hpp"
#include "organize/quoted_text.hpp"

namespace ts::organize {
namespace {

constexpr std::array<std::string_view, 12> kStyles = {
    "Split", "Blinds", "Box", "Wipe", "Dissolve", "Glitter",
    "R",     "Fly",    "Push", "Cover", "Uncover", "Fade"};
constexpr std::array<std::uint16_t, 5> kDirections = {0, 90, 180, 270, 315};

OrganizeResult<void> check_transition(const PageTransition& t) {
    if (std::find(kStyles.begin(), kStyles.end(), t.style) == kStyles.end()) {
        return std::unexpected(OrganizeError::invalid(fmt::format(
            "unknown transition style {}; one of {}", quoted_text(t.style),
            "Split, Blinds, Box, Wipe, Dissolve, Glitter, R, Fly, Push, Cover, Uncover, Fade")));
    }
    // NaN fails no comparison with zero, so isfinite has to catch it; -0.0 is accepted because it
    // is not less than zero.
    if (!std::isfinite(t.duration) || t.duration < 0) {
        return std::unexpected(
            OrganizeError::invalid("the transition duration must be zero or more seconds"));
    }
    if (t.direction &&
        std::find(kDirections.begin(), kDirections.end(), *t.direction) == kDirections.end()) {
        return std::unexpected(OrganizeError::invalid(
            "the direction must be one of [0, 90, 180, 270, 315] degrees"));
    }
    // Tested for every style, although only Fly writes /SS: a Fade with scale 0 is refused too.
    if (!std::isfinite(t.scale) || t.scale <= 0) {
        return std::unexpected(OrganizeError::invalid("the Fly scale must be more than zero"));
    }
    return {};
}

// Expects values that passed check_transition. Settings equal to the PDF default are left out, so
// a duration of 1 writes no /D while 1.5 writes /D 1.5, and settings that the style does not use
// are dropped without an error.
cos::Dictionary transition_dictionary(const PageTransition& t) {
    cos::Dictionary dict;
    cos::dict_set(dict, "Type", cos::name_object("Trans"));
    cos::dict_set(dict, "S", cos::name_object(t.style));
    if (t.duration != 1) cos::dict_set(dict, "D", cos::Object::real(t.duration));
    const std::string_view s = t.style;
    // Zero degrees is the default, so both 0 and no direction write nothing here.
    const auto direction = [&] {
        if (t.direction && *t.direction != 0) {
            cos::dict_set(dict, "Di", cos::Object::integer(*t.direction));
        }
    };
    if ((s == "Split" || s == "Blinds") && !t.horizontal) {
        cos::dict_set(dict, "Dm", cos::name_object("V"));
    }
    if ((s == "Split" || s == "Box" || s == "Fly") && !t.inward) {
        cos::dict_set(dict, "M", cos::name_object("O"));
    }
    if (s == "Wipe" || s == "Push" || s == "Cover" || s == "Glitter" || s == "Uncover") direction();
    if (s == "Fly") {
        if (t.direction) {
            direction();
        } else {
            // A missing /Di would be read as 0 degrees, so a Fly without a direction must say
            // None. A Fly with direction 0 relies on that default and writes no /Di.
            cos::dict_set(dict, "Di", cos::name_object("None"));
        }
        if (t.scale != 1) cos::dict_set(dict, "SS", cos::Object::real(t.scale));
        if (t.opaque) cos::dict_set(dict, "B", cos::Object::boolean(true));
    }
    return dict;
}

}  // namespace

OrganizeResult<void> set_page_transitions(cos::Document& document,
                                          std::span<const std::uint64_t> pages,
                                          const std::optional<PageTransition>& transition,
                                          std::optional<float> display_time) {
    if (transition) {
        if (auto checked = check_transition(*transition); !checked) return checked;
    }
    if (display_time && (!std::isfinite(*display_time) || *display_time < 0)) {
        return std::unexpected(
            OrganizeError::invalid("the display time must be zero or more seconds"));
    }
    auto list = collect_page_refs(document);
    if (!list) return std::unexpected(list.error());
    // The loop below subscripts the list without a check, so every index has to be in range by
    // now. References are read from the list only after own_page_objects has worked with it.
    if (auto checked = check_page_indices(pages, list->size()); !checked) return checked;
    if (auto owned = own_page_objects(document, *list, pages); !owned) return owned;

    const std::optional<cos::Dictionary> built =
        transition ? std::optional(transition_dictionary(*transition)) : std::nullopt;
    // An index listed twice is harmless: the second round sets or removes the same entries again.
    for (std::uint64_t index : pages) {
        const cos::Reference reference = (*list)[index].reference;
        auto page = editable_dictionary(document, reference);
        if (!page) return std::unexpected(page.error());
        cos::Dictionary& dict = *dictionary_of(*page);
        if (built) {
            cos::dict_set(dict, "Trans", cos::Object(*built));
        } else {
            cos::dict_remove(dict, "Trans");
        }
        if (display_time) {
            cos::dict_set(dict, "Dur", cos::Object::real(*display_time));
        } else {
            cos::dict_remove(dict, "Dur");
        }
        cos::set_object(document, reference.number, reference.generation, std::move(*page));
    }
    return {};
}

}  // namespace ts::organize
