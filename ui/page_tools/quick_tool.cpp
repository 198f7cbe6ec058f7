/*
 * Translates between the words of the launch option and PageTool values, in both directions.
 * Parsing splits off a family prefix, or matches a plain word, and treats what is left as a
 * comment tool; failures come back as text for the user. Naming goes by the tool's kind and takes
 * the prefixes off the command names again. Both directions read the same table of plain words, so
 * a tool added there is known to both.
 */
#include "ui/page_tools/quick_tool.hpp"

#include <fmt/format.h>

#include <array>
#include <utility>

#include "ui/canvas/comment_kind.hpp"
#include "ui/comments/comment_tool_ids.hpp"
#include "ui/forms/form_tool_ids.hpp"
#include "ui/prepare/form_tools.hpp"
#include "ui/settings/number_text.hpp"

namespace ts::ui {

namespace {

// The tools named by a word alone.
constexpr std::array<std::pair<std::string_view, PageTool>, 13> kPlainTools = {{
    {"select", PageTool::Select},
    {"redact", PageTool::Redact},
    {"hand", PageTool::Hand},
    {"crop", PageTool::Crop},
    {"link", PageTool::Link},
    {"add-text", PageTool::AddText},
    {"snapshot", PageTool::Snapshot},
    {"edit-text", PageTool::EditText},
    {"marquee-zoom", PageTool::MarqueeZoom},
    {"column-select", PageTool::ColumnSelect},
    {"enhance-camera", PageTool::EnhanceCamera},
    {"sign", PageTool{PageToolKind::Sign, 0, 0}},
    {"certify", PageTool{PageToolKind::Sign, 1, 0}},
}};

// Matches the whole word, with upper and lower case distinct. No match is not an error yet, as the
// parser then tries its other forms.
std::optional<PageTool> plain_tool(std::string_view value) {
    for (const auto& [name, tool] : kPlainTools) {
        if (name == value) return tool;
    }
    return std::nullopt;
}

// The name with every leading copy of `prefix` taken off.
std::string_view without_prefixes(std::string_view name, std::string_view prefix) {
    while (!prefix.empty() && name.starts_with(prefix)) name.remove_prefix(prefix.size());
    // Each round shortens the name, so the loop ends. The empty prefix is kept out because every
    // name starts with it and removing it changes nothing.
    return name;
}

// An index past the end gives an empty entry in place of a read outside the array, so a measure
// tool with such a `sub` is named "measure-".
template <std::size_t N>
std::string_view tool_entry(const std::array<std::string_view, N>& names, std::uint8_t at) {
    return at < N ? names[at] : std::string_view{};
}

std::string unknown_tool(std::string_view value) { return fmt::format("unknown tool {}", value); }

// The shared last step of the lookups that yield an optional number. `value` serves only the error
// message, which repeats the word as it was typed.
std::expected<PageTool, std::string> kind_tool(std::optional<std::uint8_t> kind, PageToolKind tool,
                                               std::string_view value) {
    if (!kind) return std::unexpected(unknown_tool(value));
    return PageTool{tool, *kind, 0};
}

}  // namespace

// A word with a family prefix is settled in its own branch, by a tool or an error, and never falls
// through to the comment lookup at the end.
std::expected<PageTool, std::string> parse_quick_tool(std::string_view value,
                                                      std::size_t custom_stamps) {
    // The counts passed to substr are the prefix lengths, here 8, so "measure-area" leaves "area".
    // Change a prefix and its count together.
    if (value.starts_with("measure-")) {
        const auto kind = measure_kind_from_name(value.substr(8));
        if (!kind) return std::unexpected(unknown_tool(value));
        return PageTool{PageToolKind::Measure, static_cast<std::uint8_t>(*kind), 0};
    }
    if (auto tool = plain_tool(value)) return *tool;
    if (value.starts_with("custom-stamp-")) {
        // The limit makes the later cast to 32 bits keep the value.
        const auto number = parse_unsigned(value.substr(13), UINT32_MAX);
        if (!number) return std::unexpected(fmt::format("bad stamp {}", value));
        // Stamps count from 0: with two of them, 0 and 1 pass and 2 is refused. With none, every
        // number is refused.
        if (*number >= custom_stamps) {
            return std::unexpected(fmt::format("there are {} custom stamps", custom_stamps));
        }
        return PageTool{PageToolKind::CustomStamp, 0, static_cast<std::uint32_t>(*number)};
    }
    if (value.starts_with("stamp-")) {
        const auto stamp = find_standard_stamp(value.substr(6));
        if (!stamp) return std::unexpected(fmt::format("unknown stamp {}", value));
        return PageTool{PageToolKind::Stamp, *stamp, 0};
    }
    if (value.starts_with("field-")) {
        // "field-text" becomes the command id "form.add.text", so the option and the command share
        // one list of names.
        const std::string id = "form.add." + std::string(value.substr(6));
        const FormTool tool = form_tool_from_command_id(id);
        if (tool == FormTool::None) return std::unexpected(unknown_tool(value));
        return PageTool{PageToolKind::FormField, static_cast<std::uint8_t>(tool), 0};
    }
    if (value.starts_with("fill-")) {
        const std::string id = "sign.fill." + std::string(value.substr(5));
        const auto tool = fill_sign_tool_from_command_id(id);
        // Turns an optional tool into an optional number, so that "not found" reaches kind_tool
        // without the empty optional being read.
        return kind_tool(tool ? std::optional{static_cast<std::uint8_t>(*tool)} : std::nullopt,
                         PageToolKind::FillSign, value);
    }
    // The last resort: "highlight" is looked up as "comment.highlight", and a word that fits
    // nowhere gets its error from here.
    const std::string id = "comment." + std::string(value);
    return kind_tool(comment_tool_for_command(id), PageToolKind::Comment, value);
}

std::string quick_tool_name(PageTool tool) {
    switch (tool.kind) {
        case PageToolKind::Measure:
            return fmt::format("measure-{}", tool_entry(kMeasureKindNames, tool.sub));
        case PageToolKind::Comment:
            return std::string(without_prefixes(
                comment_kind_command(static_cast<CommentKind>(tool.sub)), "comment."));
        case PageToolKind::FillSign:
            return fmt::format(
                "fill-{}",
                without_prefixes(tool_entry(kFillSignToolCommands, tool.sub), "sign.fill."));
        case PageToolKind::FormField:
            return fmt::format(
                "field-{}",
                without_prefixes(tool_entry(kFormAddToolCommands, tool.sub), "form.add."));
        case PageToolKind::Stamp: {
            // An entry "TSSignHere" would lose its "TS" and come out as "stamp-signhere". Only the
            // letters A to Z are changed.
            std::string name(without_prefixes(tool_entry(kStandardStamps, tool.sub), "TS"));
            for (char& c : name)
                if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            return "stamp-" + name;
        }
        case PageToolKind::CustomStamp:
            // Custom stamps are told apart by `index`, the others by `sub`, just as the parser
            // fills them.
            return fmt::format("custom-stamp-{}", tool.index);
        case PageToolKind::Sign:
            // Has its own case because the table search below compares kinds alone and would
            // answer "sign" for certifying too.
            return tool.sub != 0 ? "certify" : "sign";
        case PageToolKind::None:
            return "none";
        default:
            break;
    }
    // Only the kind is compared, so `sub` and `index` play no part and the first matching row
    // wins.
    for (const auto& [name, plain] : kPlainTools) {
        if (plain.kind == tool.kind) return std::string(name);
    }
    // Reached by a kind that has neither a case above nor a row in the table.
    return "select";
}

}  // namespace ts::ui
