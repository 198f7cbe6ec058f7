/*
 * Turns a `value` element into one of the alternatives of XfaValue. read_xfa_value picks the first
 * child of a known kind and sends it on: images to read_image, rich text to read_rich_text, lines
 * and rectangles to the edge and border readers, and the rest to plain text. Rich text takes two
 * passes: RichWalk flattens the nested markup into paragraphs of styled runs, then read_rich_text
 * drops the empty ones that the walk opened along the way. Rejected images add to the caller's
 * warnings; other unusable input is passed over silently.
 */
#include "xfa/template_value.hpp"

#include <algorithm>
#include <array>

#include "base/base64.hpp"
#include "xfa/template_reading.hpp"
#include "xfa/template_style.hpp"

namespace ts::xfa {

namespace {

// 32 MiB takes ceil(33,554,432 / 3) * 4 = 44,739,244 base64 characters, and this is one more. The
// check uses >=, so an image of exactly the limit still gets through.
constexpr std::size_t kMaxImageText = 44'739'245;  // past the base64 form of 32 MiB
constexpr std::size_t kMaxImageBytes = 33'554'432;
// Bounds the recursion of RichWalk::walk, so deeply nested markup cannot exhaust the stack.
// Content below the limit is dropped without a warning.
constexpr std::size_t kMaxRichDepth = 64;
constexpr const char* kImageTooLarge = "an image is larger than 32 MB; it is left out";

constexpr std::array<std::string_view, 12> kValueKinds{"text",    "date",    "time",  "dateTime",
                                                       "integer", "decimal", "float", "boolean",
                                                       "exData",  "image",   "line",  "rectangle"};

bool is_xml_space(char c) { return c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' '; }

// Joins the text of the whole subtree, with white space removed, then decodes it or takes it as
// raw bytes. On failure it adds one warning and returns an empty value.
XfaValue read_image(XmlNode image, std::vector<std::string>& warnings) {
    std::string gathered;
    const XmlNode end = image.after_subtree();
    // Visits nodes in document order until the first one after the image. That end node may itself
    // be empty when the image comes last, hence the separate test of `node`.
    for (XmlNode node = image.next_in_document(); node && node != end;
         node = node.next_in_document()) {
        if (!node.is_text()) continue;
        // White space goes in both encodings, so base64 may be wrapped over lines, and raw text "a
        // b" becomes the two bytes "ab".
        for (char c : node.text()) {
            if (!is_xml_space(c)) gathered += c;
        }
        // Checked after each text node, so that gathering stops early and an oversized text is
        // never decoded.
        if (gathered.size() >= kMaxImageText) {
            warnings.emplace_back(kImageTooLarge);
            return {};
        }
    }
    XfaImage read;
    const std::optional<std::string_view> encoding = attribute_value(image, "transferEncoding");
    if (!encoding || *encoding == "base64") {
        std::optional<std::vector<std::uint8_t>> data = base::base64_decode(gathered);
        if (!data) {
            warnings.emplace_back("an image's base64 data could not be decoded; it is left out");
            return {};
        }
        read.data = std::move(*data);
    } else {
        read.data.assign(gathered.begin(), gathered.end());
    }
    // Still needed after the text limit: 44,739,244 characters without padding decode to
    // 33,554,433 bytes, one too many, and raw text is not shortened by decoding at all.
    if (read.data.size() > kMaxImageBytes) {
        warnings.emplace_back(kImageTooLarge);
        return {};
    }
    read.content_type = std::string(attribute_value(image, "contentType").value_or(""));
    return read;
}

// Each "name: value" declaration of a CSS style text, in order.
template <typename Visit>
void for_each_declaration(std::string_view style, Visit visit) {
    while (!style.empty()) {
        const std::size_t semicolon = style.find(';');
        const std::string_view declaration = style.substr(0, semicolon);
        // The rest is cut off before the declaration is examined, so the `continue` below still
        // moves the loop forward. "font-size:12pt; x; color:red" visits the first and last parts
        // and skips "x", which has no colon.
        style =
            semicolon == std::string_view::npos ? std::string_view{} : style.substr(semicolon + 1);
        const std::size_t colon = declaration.find(':');
        if (colon == std::string_view::npos) continue;
        visit(trimmed(declaration.substr(0, colon)), trimmed(declaration.substr(colon + 1)));
    }
}

// A run that embeds something counts as content even without text; runs of white space alone do
// not.
bool has_content(const RichParagraph& paragraph) {
    return std::ranges::any_of(paragraph.runs, [](const RichRun& run) {
        return run.embed.has_value() || !trimmed(run.text).empty();
    });
}

// Output of the walk. `breaks` runs parallel to `paragraphs` and records which ones a br element
// opened; both grow only in paragraph(), which keeps their indexes in step.
struct RichWalk {
    std::vector<RichParagraph> paragraphs;
    std::vector<bool> breaks;

    void paragraph(XfaHAlign align, bool by_break) {
        paragraphs.push_back({{}, align});
        breaks.push_back(by_break);
    }

    void append_rich_run(RichRun run) {
        // Text may come before any p element, so the first run opens a paragraph if none exists.
        if (paragraphs.empty()) paragraph(XfaHAlign::Unset, false);
        paragraphs.back().runs.push_back(std::move(run));
    }

    // Depth-first walk that passes the style down by const reference, so a child's changes never
    // leak to its siblings.
    void walk(XmlNode element, const RichStyle& style, std::size_t depth) {
        if (depth > kMaxRichDepth) return;
        for (XmlNode child : children_of(element)) {
            if (child.is_text()) {
                RichRun run;
                // Assigns only the style part of the run; its text and embed are left alone.
                static_cast<RichStyle&>(run) = style;
                run.text = std::string(child.text());
                append_rich_run(std::move(run));
                continue;
            }
            if (!child.is_element()) continue;
            const std::string_view name = child.local_name();
            const std::optional<std::string_view> css = attribute_value(child, "style");
            if (name == "p") {
                XfaHAlign align = XfaHAlign::Unset;
                for_each_declaration(css.value_or(""),
                                     [&](std::string_view key, std::string_view value) {
                                         if (align == XfaHAlign::Unset && key == "text-align")
                                             align = parse_h_align(value);
                                     });
                paragraph(align, false);
                walk(child, apply_span_style(style, css), depth + 1);
                // Closes the paragraph by opening a fresh one, so text after the p does not join
                // it. If nothing follows, the fresh one stays empty and read_rich_text removes it.
                paragraph(XfaHAlign::Unset, false);
            } else if (name == "br") {
                paragraph(XfaHAlign::Unset, true);
            } else if (name == "b" || name == "i" || name == "u" || name == "a" || name == "span" ||
                       name == "font" || name == "div") {
                RichStyle inner = apply_span_style(style, css);
                // The tag is applied after the style attribute and wins over it on the same
                // element. A nested span can still switch the property off.
                if (name == "b") inner.bold = true;
                if (name == "i") inner.italic = true;
                if (name == "u") inner.underline = true;
                for (const XmlAttribute& attribute : child.attributes()) {
                    // Matched by local name, so any namespace prefix will do. The embed becomes a
                    // run of its own, placed before the element's children.
                    if (attribute.local_name != "embed") continue;
                    RichRun run;
                    static_cast<RichStyle&>(run) = inner;
                    std::string_view target = attribute.value;
                    while (target.starts_with('#')) target.remove_prefix(1);
                    run.embed = std::string(target);
                    append_rich_run(std::move(run));
                    break;
                }
                walk(child, inner, depth + 1);
            } else {
                // Other elements are transparent: their content is read with the parent's style.
                walk(child, style, depth + 1);
            }
        }
    }
};

}  // namespace

// Declarations are applied in order onto a copy, so a later one wins and properties not mentioned
// stay inherited.
RichStyle apply_span_style(const RichStyle& inherited, std::optional<std::string_view> style) {
    RichStyle result = inherited;
    for_each_declaration(style.value_or(""), [&](std::string_view key, std::string_view value) {
        if (key == "font-size") {
            const std::optional<double> size = parse_measurement(value);
            // An unreadable or non-positive size clears the inherited one: "font-size:0" inside a
            // 20pt paragraph gives an unset size, not 20.
            result.size = size && *size > 0 ? size : std::nullopt;
        } else if (key == "font-style") {
            result.italic = value == "italic" || value == "oblique";
        } else if (key == "font-weight") {
            const std::optional<std::uint64_t> weight = parse_unsigned(value);
            // Numeric weights from 600 up are bold, so 700 is and 500 is not. A value such as
            // "normal" sets an explicit false, which overrides an inherited bold.
            result.bold = value == "bold" || (weight && *weight >= 600 && *weight <= UINT32_MAX);
        } else if (key == "text-decoration") {
            result.underline = value.find("underline") != std::string_view::npos;
        }
    });
    return result;
}

std::vector<RichParagraph> read_rich_text(XmlNode element) {
    RichWalk walk;
    walk.walk(element, RichStyle{}, 0);
    std::vector<RichParagraph> kept;
    for (std::size_t i = 0; i < walk.paragraphs.size(); ++i) {
        // Empty paragraphs survive only if a br made them, which keeps blank lines between texts.
        // Trailing ones are then removed whatever opened them.
        if (walk.breaks[i] || has_content(walk.paragraphs[i]))
            kept.push_back(std::move(walk.paragraphs[i]));
    }
    while (!kept.empty() && !has_content(kept.back())) kept.pop_back();
    return kept;
}

// An empty node, or one with no child of a known kind, gives the empty value. Later children of a
// known kind are ignored.
XfaValue read_xfa_value(XmlNode value, std::vector<std::string>& warnings) {
    if (!value) return {};
    XmlNode content;
    for (XmlNode child : children_of(value)) {
        if (child.is_element() &&
            std::ranges::find(kValueKinds, child.local_name()) != kValueKinds.end()) {
            content = child;
            break;
        }
    }
    if (!content) return {};
    const std::string_view kind = content.local_name();
    if (kind == "exData") {
        const XmlNode body = child_element(content, "body");
        // Either sign is enough: a content type containing "html" or a body child. Without a body
        // the exData element itself is walked.
        const bool rich = attribute_value(content, "contentType").value_or("").find("html") !=
                              std::string_view::npos ||
                          body;
        if (!rich) return element_text(content);
        return read_rich_text(body ? body : content);
    }
    if (kind == "image") return read_image(content, warnings);
    if (kind == "line") {
        const XmlNode edge = child_element(content, "edge");
        return XfaLine{edge ? read_xfa_edge(edge) : XfaEdge{},
                       attribute_value(content, "slope") == "/"};
    }
    // The dereference holds because `content` is not empty here, and read_xfa_border returns
    // nullopt only for an empty node.
    if (kind == "rectangle") return XfaRectangle{*read_xfa_border(content)};
    return element_text(content);
}

}  // namespace ts::xfa
