/*
 * Turns plain text into a PDF document through three entry points that end in one layout routine.
 * One checks that Helvetica can show the text before anything is laid out, one embeds fallback
 * faces and rewrites what no face draws, and one lays the text out as it comes. The layout first
 * sorts wrapped lines into pages, then writes a content stream for each page and links the pages
 * into the document at the end. When the layout fails, the half-built document is dropped and the
 * error alone is returned.
 */
#include "create/text_to_pdf.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "base/utf8.hpp"
#include "cos/open.hpp"
#include "create/document_skeleton.hpp"
#include "fonts/text_page_faces.hpp"
#include "fonts/text_width.hpp"
#include "fonts/win_ansi.hpp"

namespace ts::create {

namespace {

// In points, on all four sides: a page 612 wide leaves lines of 468.
constexpr double kMargin = 72;
// A text of form feeds alone could ask for a page per byte.
constexpr std::size_t kMaxTextPages = 100'000;

// Replaces from left to right and doesn't look again at what it has put in. `from` must not be
// empty, since the search position moves on by its length.
std::string replaced_all(std::string_view text, std::string_view from, std::string_view to) {
    std::string out;
    out.reserve(text.size());
    std::size_t at = 0;
    while (true) {
        const std::size_t found = text.find(from, at);
        // With no match left, the count is clamped by substr, so this copies the rest of the text.
        out.append(text.substr(at, found - at));
        if (found == std::string_view::npos) return out;
        out.append(to);
        at = found + from.size();
    }
}

// Lays the text out as pages of `document`; `fonts` holds the faces' fonts
// embedded beside Helvetica.
std::expected<void, CreateError> write_text_pages(cos::Document& document, cos::Dictionary fonts,
                                                  const fonts::TextPageFaces& faces,
                                                  std::string_view title, std::string_view text,
                                                  double width, double height, double font_size) {
    const double size =
        std::isfinite(font_size) && font_size > 0 ? std::clamp(font_size, 4.0, 72.0) : 11.0;
    const double leading = 1.25 * size;
    const double line_width = std::max(width - 2 * kMargin, 36.0);
    // At size 11 on a page 792 high this is floor(648 / 13.75) = 47 lines. A page too low for one
    // line, or a height that is NaN, still gets one, so the layout moves on; the cap at 1e15 keeps
    // the cast in range.
    const double fit = std::floor((height - 2 * kMargin) / leading);
    const std::size_t lines_per_page = fit >= 1 ? static_cast<std::size_t>(std::min(fit, 1e15)) : 1;

    // CRLF has to become one LF before wrapping, or it could count as two breaks. A tab is four
    // spaces wherever it stands, not a jump to a column.
    const std::string plain = replaced_all(replaced_all(text, "\r\n", "\n"), "\t", "    ");
    // Starting with one page gives empty text a page too.
    std::vector<std::vector<std::string>> pages(1);
    std::size_t at = 0;
    while (true) {
        const std::size_t feed = plain.find('\f', at);
        const std::string_view segment = std::string_view(plain).substr(
            at, feed == std::string::npos ? std::string::npos : feed - at);
        for (std::string& line : fonts::wrap_text_measured(
                 segment, size, line_width, [&faces](char32_t c) { return faces.units(c); })) {
            // The page is opened only when a line needs it, so a text that fills a page exactly
            // leaves no blank one behind.
            if (pages.back().size() >= lines_per_page) pages.emplace_back();
            pages.back().push_back(std::move(line));
        }
        if (feed == std::string::npos) break;
        // A form feed opens a page even with nothing after it: "a\f" makes two.
        pages.emplace_back();
        at = feed + 1;
        // Stops a long run of form feeds early. The test after the loop is still needed for the
        // last segment, whose wrapped lines can pass the limit too.
        if (pages.size() > kMaxTextPages) break;
    }
    if (pages.size() > kMaxTextPages) {
        return std::unexpected(
            CreateError::message(fmt::format("the text makes more than {} pages", kMaxTextPages)));
    }

    cos::Dictionary font;
    cos::dict_set(font, "Type", cos::Object::name("Font"));
    cos::dict_set(font, "Subtype", cos::Object::name("Type1"));
    cos::dict_set(font, "BaseFont", cos::Object::name("Helvetica"));
    cos::dict_set(font, "Encoding", cos::Object::name("WinAnsiEncoding"));
    // The font is one object in the document; the pages' resources carry copies of the dictionary
    // that refers to it.
    cos::dict_set(fonts, "F1",
                  cos::Object(cos::Reference{cos::add_object(document, std::move(font)), 0}));
    // The first line's baseline lies one font size below the top margin: 792 - 72 - 11 = 709.
    const double first_baseline = height - kMargin - size;
    std::vector<std::uint32_t> page_numbers;
    page_numbers.reserve(pages.size());
    for (const std::vector<std::string>& lines : pages) {
        std::string content = fmt::format("BT /F1 {} Tf {:.3f} TL {} {:.3f} Td\n", size, leading,
                                          kMargin, first_baseline);
        // Each page's stream opens by selecting F1, so the current face has to start from
        // Helvetica again on each page.
        int current = fonts::TextPageFaces::kHelvetica;
        for (const std::string& line : lines) {
            content += faces.show_line(line, size, current);
            // T* moves down by the leading that TL set at the top of the stream.
            content += "T*\n";
        }
        content += "ET\n";
        cos::Dictionary resources;
        cos::dict_set(resources, "Font", cos::Object(fonts));
        auto page = add_unlinked_page(
            document, width, height, std::move(resources),
            std::span(reinterpret_cast<const std::uint8_t*>(content.data()), content.size()));
        if (!page) return std::unexpected(page.error());
        page_numbers.push_back(*page);
    }
    link_pages(document, page_numbers);
    set_document_info(document, title);
    return {};
}

}  // namespace

// Looks at the whole text before any layout, so a refusal costs no pages. Lines are counted by LF
// alone: a CRLF counts once, and a lone CR doesn't raise the number.
std::expected<cos::Document, CreateError> text_file_to_pdf(std::string_view title,
                                                           std::string_view text, double width,
                                                           double height, double font_size) {
    std::size_t line = 1;
    std::size_t at = 0;
    while (at < text.size()) {
        const char32_t c = base::next_code_point(text, at);
        if (c == U'\n') ++line;
        if (c == U'\n' || c == U'\r' || c == U'\t' || c == U'\f') continue;
        if (!fonts::win_ansi_code(c)) {
            return std::unexpected(CreateError::message(
                fonts::unencodable_char_message(c, fmt::format("the text (line {})", line))));
        }
    }
    return build_text_pages(title, text, width, height, font_size);
}

std::expected<std::pair<cos::Document, std::uint64_t>, CreateError> text_to_pdf(
    std::string_view title, std::string_view text, double width, double height, double font_size) {
    cos::Document document = cos::new_document();
    cos::Dictionary fonts_entry;
    fonts::TextPageFaces faces = fonts::TextPageFaces::with_fallbacks();
    // The faces are embedded for the text as it came. The placeholders and the note added below
    // are plain ASCII, which Helvetica covers.
    faces.embed(document, text, fonts_entry, fonts::TextPageFaces::Programs::subset);
    std::string converted;
    converted.reserve(text.size());
    std::uint64_t replaced = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t start = at;
        const char32_t c = base::next_code_point(text, at);
        if (c == U'\n' || c == U'\r' || c == U'\f' || c == U'\t' || faces.face_of(c)) {
            converted.append(text.substr(start, at - start));
            continue;
        }
        // At least four digits, more when needed: [U+0001], [U+2603], [U+1F600].
        converted += fmt::format("[U+{:04X}]", static_cast<std::uint32_t>(c));
        if (replaced != std::numeric_limits<std::uint64_t>::max()) ++replaced;
    }
    // The note goes in front of the text before layout, so it is wrapped and takes up lines like
    // the rest.
    if (replaced > 0) {
        converted =
            "Characters none of the built-in fonts can draw are written as [U+XXXX] "
            "code points.\n\n" +
            converted;
    }
    auto written = write_text_pages(document, std::move(fonts_entry), faces, title, converted,
                                    width, height, font_size);
    if (!written) return std::unexpected(written.error());
    return std::pair{std::move(document), replaced};
}

// Makes no check of its own for characters Helvetica lacks; text_file_to_pdf does that before it
// calls this.
std::expected<cos::Document, CreateError> build_text_pages(std::string_view title,
                                                           std::string_view text, double width,
                                                           double height, double font_size) {
    cos::Document document = cos::new_document();
    auto written = write_text_pages(document, {}, fonts::TextPageFaces::helvetica_only(), title, text,
                                    width, height, font_size);
    if (!written) return std::unexpected(written.error());
    return document;
}

}  // namespace ts::create
