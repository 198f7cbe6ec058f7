/*
 * Makes the fixed strings by table lookup, formatting or a visit of the variant. Free text, such
 * as a tool id or a failure message, passes through quoted_text, so a quote or line break inside
 * it cannot be taken for the end of the value. Numbers outside a table fall back to a fixed name.
 * No state is kept, and the returned views point at string literals.
 */
#include "ui/editing/state_texts.hpp"

#include <fmt/format.h>

#include <array>

#include "base/overloaded.hpp"
#include "base/utf8.hpp"

namespace ts::ui {

std::string quoted_text(std::string_view text) {
    std::string out = "\"";
    std::size_t pos = 0;
    while (pos < text.size()) {
        const char32_t c = base::next_code_point(text, pos);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case 0:
                out += "\\0";
                break;
            default:
                // The control characters without a short escape: below 0x20, 0x7f, and 0x80 to
                // 0x9f. So U+0085 is escaped, while é (U+00E9) goes out as UTF-8.
                if (c < 0x20 || c == 0x7f || (c >= 0x80 && c < 0xa0)) {
                    out += fmt::format("\\u{{{:x}}}", static_cast<std::uint32_t>(c));
                } else {
                    base::append_utf8(out, c);
                }
        }
    }
    return out + "\"";
}

std::string document_id_text(engine::DocumentId id) { return fmt::format("DocId({})", id); }

std::string left_panel_text(std::optional<std::string_view> tool_id) {
    return tool_id ? "Tool(" + quoted_text(*tool_id) + ")" : std::string("AllTools");
}

std::string_view initial_view_panel_text(std::uint8_t panel) {
    static constexpr std::array<std::string_view, 5> kPanels{"PageOnly", "Bookmarks", "Pages",
                                                             "Attachments", "Layers"};
    // A number past the table reads as entry 0, so 7 gives PageOnly, and the label made from it is
    // "Page Only".
    return kPanels[panel < kPanels.size() ? panel : 0];
}

std::string initial_view_panel_label(std::uint8_t panel) {
    const std::string_view text = initial_view_panel_text(panel);
    if (text == "PageOnly") return "Page Only";
    if (text == "Pages") return "Pages Panel and Page";
    return std::string(text);
}

std::string_view field_kind_text(std::optional<forms::FieldKind> kind) {
    static constexpr std::array<std::string_view, 7> kKinds{
        "Text", "CheckBox", "Radio", "PushButton", "Combo", "List", "Signature"};
    // The enumerator's value is the index, so the names must keep the enum's order. No kind
    // becomes 7, one past the end, and takes the same way out as an unknown value.
    const auto index = kind ? static_cast<std::size_t>(*kind) : kKinds.size();
    return index < kKinds.size() ? kKinds[index] : std::string_view("Unknown");
}

std::string_view page_layout_text(bool two_up) { return two_up ? "TwoUp" : "Single"; }

std::string thumbnail_state_text(const ThumbnailState& state) {
    // There is no catch-all lambda, so a new alternative in ThumbnailState will not compile until
    // it gets its own text here.
    return std::visit(
        base::Overloaded{
            [](std::monostate) { return std::string("None"); },
            [](const ThumbnailPending&) { return std::string("Pending"); },
            [](const ThumbnailReady& r) {
                return fmt::format("Ready {{ page: {}, width: {}, height: {} }}", r.page, r.width,
                                   r.height);
            },
            [](const ThumbnailFailed& f) { return "Failed(" + quoted_text(f.message) + ")"; },
        },
        state);
}

}  // namespace ts::ui
