#include "forms/da_text.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/white_space.hpp"
#include "forms/appearance_basics.hpp"
#include "forms/js_literal.hpp"

namespace ts::forms {

namespace {

// NaN counts as the lower bound.
double clamped(double value, double high) { return value > 0 ? std::min(value, high) : 0.0; }

bool numeric(std::string_view token) {
    const auto value = parse_decimal(token);
    return value && std::isfinite(*value);
}

std::vector<std::string> colour_tokens(const Rgb& colour) {
    return {format_pdf_number(colour.red), format_pdf_number(colour.green),
            format_pdf_number(colour.blue), "rg"};
}

void set_font(std::vector<std::string>& tokens, std::string font, std::string size) {
    for (std::size_t i = tokens.size(); i-- > 2;) {
        if (tokens[i] != "Tf") continue;
        tokens[i - 2] = "/" + font;
        tokens[i - 1] = std::move(size);
        return;
    }
    tokens.push_back("/" + font);
    tokens.push_back(std::move(size));
    tokens.emplace_back("Tf");
}

void set_colour(std::vector<std::string>& tokens, const Rgb& colour) {
    std::vector<std::string> fresh = colour_tokens(colour);
    for (std::size_t i = tokens.size(); i-- > 0;) {
        std::size_t operands = 0;
        if (tokens[i] == "rg") {
            operands = 3;
        } else if (tokens[i] == "g") {
            operands = 1;
        } else if (tokens[i] == "k") {
            operands = 4;
        }
        if (operands == 0 || i < operands) continue;
        const auto first = tokens.begin() + static_cast<std::ptrdiff_t>(i - operands);
        const auto op = tokens.begin() + static_cast<std::ptrdiff_t>(i);
        if (!std::all_of(first, op, [](const std::string& t) { return numeric(t); })) continue;
        const auto at = tokens.erase(first, op + 1);
        tokens.insert(at, fresh.begin(), fresh.end());
        return;
    }
    tokens.insert(tokens.end(), fresh.begin(), fresh.end());
}

}  // namespace

std::string_view font_resource_name(FieldFont font) {
    switch (font) {
        case FieldFont::TimesRoman:
            return "TiRo";
        case FieldFont::Courier:
            return "Cour";
        case FieldFont::Helvetica:
            break;
    }
    return "Helv";
}

std::string look_da_text(FieldFont font, double size, const Rgb& colour) {
    return fmt::format("/{} {} Tf {} {} {} rg", font_resource_name(font),
                       format_pdf_number(clamped(size, 100)), format_pdf_number(colour.red),
                       format_pdf_number(colour.green), format_pdf_number(colour.blue));
}

std::string patch_da_text(std::string_view da, bool has_size, double size,
                          const AppearancePatch& patch) {
    if (!has_size && !patch.font && !patch.text_colour) return std::string(da);
    std::vector<std::string> tokens;
    for (std::string_view token : base::split_white_space(da)) tokens.emplace_back(token);
    if (has_size || patch.font) {
        const DefaultAppearance current = parse_field_da(da);
        std::string font = patch.font ? std::string(font_resource_name(*patch.font)) : current.font;
        if (font.empty()) font = "Helv";
        set_font(tokens, std::move(font),
                 format_pdf_number(clamped(has_size ? size : current.size, 300)));
    }
    if (patch.text_colour) set_colour(tokens, *patch.text_colour);
    return fmt::format("{}", fmt::join(tokens, " "));
}

}  // namespace ts::forms
