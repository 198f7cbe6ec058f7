// Added items without crashing, hanging or losing track: arbitrary PDFs
// through the listing, finding, updating and deleting of added items; and
// arbitrary texts (any bytes, any size and width) through the text-box line
// layout, the shaping of each line and the placing of the box on a page.
// The first byte chooses: even a PDF, odd a text.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/utf8.hpp"
#include "cos/open.hpp"
#include "cos/page_tree.hpp"
#include "edit/added_item_edits.hpp"
#include "edit/text_box_layout.hpp"
#include "edit/text_box_shaping.hpp"

namespace {

using namespace ts;

// Takes one input down one of two paths and aborts when a check fails. The PDF path edits one
// loaded document in place, page by page, so later pages are checked after the changes to earlier
// ones; a refused load, update or delete there is no failure. The text path lays out and measures
// a box, then adds it to a small fixed page, reads it back and deletes it.
constexpr std::size_t kPagesLooked = 4;
// Counts bytes, not characters, so the cut can split a UTF-8 sequence.
constexpr std::size_t kLongestText = 4096;

void check(bool condition) {
    if (!condition) std::abort();
}

// Lists the items anew at each call, so the count reflects edits just made.
std::size_t items_on(const cos::Document& document, std::uint64_t page) {
    std::size_t count = 0;
    for (const edit::AddedItem& item : edit::added_items(document)) count += item.page == page;
    return count;
}

void fuzz_document(const std::uint8_t* data, std::size_t size) {
    cos::SharedBytes bytes = cos::share_bytes(cos::Bytes(data, data + size));
    // A small decode limit keeps decompression bombs within the fuzzer's memory.
    auto document = cos::load_document(bytes, cos::OpenCredentials::password(), 16 << 20);
    if (!document) return;
    const std::size_t pages = cos::collect_pages(*document).size();
    for (const edit::AddedItem& item : edit::list_added_items(*document).items)
        check(item.page < pages);
    for (std::uint64_t page = 0; page < pages && page < kPagesLooked; ++page) {
        const std::size_t before = items_on(*document, page);
        auto found = edit::find_added_item(*document, page, 0);
        check(found.has_value() == (before > 0));
        // Indexes count within the page: with two items, 0 and 1 exist and 2 must find nothing.
        check(!edit::find_added_item(*document, page, before));
        if (!found) continue;
        // The item itself, moved: an update keeps the item's stream at its place.
        edit::AddedContent moved =
            edit::added_content_with_rect(found->content, {10, 10, 200, 100});
        if (auto* text = std::get_if<edit::AddedText>(&moved)) {
            text->text = "moved \xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d";  // Hebrew: the shaped path
            text->size = 12;
        }
        if (edit::update_added_item(*document, page, 0, moved)) {
            auto again = edit::find_added_item(*document, page, 0);
            // What was found before the update is still held in found, so this compares the old
            // stream with the new.
            check(again && again->stream == found->stream);
        }
        // Tried even when the update was refused. The count must drop, though not by exactly one.
        if (edit::delete_added_item(*document, page, 0)) check(items_on(*document, page) < before);
    }
}

// Byte 64 gives zero; with unit 4 the results run from -256 to 764.
double scaled(std::uint8_t byte, double unit) { return (static_cast<double>(byte) - 64) * unit; }

void fuzz_text(const std::uint8_t* data, std::size_t size) {
    if (size < 6) return;
    edit::AddedText box;
    box.size = 1 + data[0] % 64;
    // The horizontal edges come from separate bytes and can be reversed: bytes 164 and 64 give 400
    // and 0.
    box.rect = {scaled(data[1], 4), 700, scaled(data[2], 8), 600};
    box.family = static_cast<edit::StandardFamily>(data[3] % 3);
    box.bold = data[3] & 4;
    box.italic = data[3] & 8;
    box.align = data[4] % 4;
    // Independent of line.right_to_left, so shaping also meets directions the layout did not
    // choose.
    const bool right_to_left = data[5] & 1;
    box.text.assign(reinterpret_cast<const char*>(data + 6), std::min(size - 6, kLongestText));

    const std::vector<edit::TextBoxLine> lines = edit::layout_text_box_lines(box);
    // Six bytes of input leave the text empty, and even then there must be a line.
    check(!lines.empty());
    for (const edit::TextBoxLine& line : lines) {
        check(line.text.find('\n') == std::string::npos);
        const double width = edit::text_box_text_width(box, line.text, line.right_to_left);
        check(std::isfinite(width) && width >= 0);
        (void)edit::shape_text_box_text(box, line.text, right_to_left);
    }
    const auto bounds = edit::text_box_bounds(box);
    check(bounds[1] <= bounds[3]);
    (void)edit::widest_paragraph_width(box);
    (void)edit::first_undrawable_text_char(box);

    // Has no cross-reference table, so the load below relies on the loader finding the objects by
    // itself.
    static const std::string page =
        "%PDF-1.7\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
        "2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj\n"
        "3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >> endobj\n"
        "trailer << /Root 1 0 R >>\n%%EOF\n";
    auto document = cos::load_document(cos::share_bytes(cos::Bytes(page.begin(), page.end())),
                                       cos::OpenCredentials::password(), 16 << 20);
    check(document.has_value());
    if (auto added = edit::add_item(*document, 0, box)) {
        check(*added == 0);
        auto item = edit::find_added_item(*document, 0, 0);
        check(item.has_value());
        // Bytes that are not valid UTF-8 need not come back unchanged, so only valid text is
        // compared.
        if (base::is_valid_utf8(box.text))
            check(std::get<edit::AddedText>(item->content).text == box.text);
        check(edit::delete_added_item(*document, 0, 0).has_value());
        check(edit::added_items(*document).empty());
    }
}

}  // namespace

// A bare PDF starts with '%', which is 37 and odd, so it would run as a text; a PDF input needs an
// even byte in front.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    if (data[0] & 1) {
        fuzz_text(data + 1, size - 1);
    } else {
        fuzz_document(data + 1, size - 1);
    }
    return 0;
}
