/*
 * Reads the font and size out of a default-appearance text and draws small controls for field
 * flags and alignment. Both readers split the text afresh and look at the operands just before the
 * last "Tf", so they agree on which one counts. The controls change the caller's value in place
 * and return true in the frame where the user acts.
 */
#include "ui/prepare/field_property_editors.hpp"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <vector>

#include "ui/i18n/translate.hpp"
#include "ui/toolkit/text.hpp"
#include "ui/widgets/themed_controls.hpp"

namespace ts::ui {

namespace {

bool da_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v' || c == '\0';
}

// The tokens are views into `da`, so they are valid only while its text lives.
std::vector<std::string_view> da_tokens(std::string_view da) {
    std::vector<std::string_view> tokens;
    std::size_t at = 0;
    while (at < da.size()) {
        while (at < da.size() && da_space(da[at])) ++at;
        const std::size_t start = at;
        while (at < da.size() && !da_space(da[at])) ++at;
        if (at > start) tokens.push_back(da.substr(start, at - start));
    }
    return tokens;
}

// The position of the last "Tf" token, or the token count without one.
std::size_t da_last_tf(const std::vector<std::string_view>& tokens) {
    for (std::size_t i = tokens.size(); i-- > 0;)
        if (tokens[i] == "Tf") return i;
    return tokens.size();
}

constexpr std::array<std::string_view, 3> kAlignmentNames{"Left", "Center", "Right"};

}  // namespace

std::string da_font_name(std::string_view da) {
    const std::vector<std::string_view> tokens = da_tokens(da);
    const std::size_t tf = da_last_tf(tokens);
    if (tf == tokens.size()) return "Helv";
    // In "12 Tf" the operator is token 1, so there is a size but no name in front of it.
    if (tf < 2) return {};
    std::string_view name = tokens[tf - 2];
    while (name.starts_with('/')) name.remove_prefix(1);
    return std::string(name);
}

double da_font_size(std::string_view da) {
    const std::vector<std::string_view> tokens = da_tokens(da);
    const std::size_t tf = da_last_tf(tokens);
    if (tf == tokens.size() || tf < 1) return 0;
    std::string_view number = tokens[tf - 1];
    // std::from_chars does not accept a leading plus, so it is dropped first and "+2.5e1" reads as
    // 25.
    if (number.starts_with('+')) number.remove_prefix(1);
    double size = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), size,
                                              std::chars_format::general);
    // The number must fill the whole token: "12pt" gives 0, and so does "1e999", which is out of
    // range for a double.
    if (error != std::errc{} || end != number.data() + number.size()) return 0;
    return std::isfinite(size) && size >= 0 ? size : 0;
}

bool field_flag_checkbox(std::uint32_t& flags, std::uint32_t mask, bool invert,
                         std::string_view label) {
    bool ticked = ((flags & mask) != 0) != invert;
    if (!add_themed_checkbox(label, ticked).clicked) return false;
    // The masked bits end up set exactly when `ticked` differs from `invert`; bits outside the
    // mask are kept.
    if (ticked == invert) {
        flags &= ~mask;
    } else {
        flags |= mask;
    }
    return true;
}

bool alignment_combo(std::int64_t& alignment) {
    ImGui::TextUnformatted(imgui_text(tr("Alignment:")).c_str());
    ImGui::SameLine();
    // A stored value outside 0 to 2 is shown as the nearest name, 7 as "Right", but stays
    // unchanged until a choice is made.
    const auto shown = static_cast<std::size_t>(std::clamp<std::int64_t>(alignment, 0, 2));
    bool chosen = false;
    if (ImGui::BeginCombo("##quadding", std::string(tr(kAlignmentNames[shown])).c_str())) {
        chosen = alignment_choices(alignment);
        ImGui::EndCombo();
    }
    return chosen;
}

bool alignment_choices(std::int64_t& alignment) {
    const auto shown = static_cast<std::size_t>(std::clamp<std::int64_t>(alignment, 0, 2));
    bool chosen = false;
    for (std::size_t i = 0; i < kAlignmentNames.size(); ++i) {
        // Picking the entry already shown counts as a choice too.
        if (ImGui::Selectable(imgui_label(tr(kAlignmentNames[i])).c_str(), i == shown)) {
            alignment = static_cast<std::int64_t>(i);
            chosen = true;
        }
    }
    return chosen;
}

}  // namespace ts::ui
