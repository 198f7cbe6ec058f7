/*
 * Turns one requested text box or picture into a PDF content stream and stores it in a page. The
 * request is checked first, then the drawing is built as text while the fonts or image it refers
 * to collect in a list of additions, which are merged into a copy of the page's resources. The
 * page object is stored before the stream, because appending content works on the stored page. The
 * stream's dictionary carries a description of the request beside the drawing, and a replacement
 * overwrites the old stream object where a new item is appended.
 */
#include "edit/added_item_placing.hpp"

#include <fmt/format.h>
#include <unicode/uchar.h>

#include <algorithm>
#include <cmath>

#include "base/utf8.hpp"
#include "cos/object_dictionary.hpp"
#include "cos/page_tree.hpp"
#include "cos/stream.hpp"
#include "edit/added_items.hpp"
#include "edit/layer_marker.hpp"
#include "edit/line_breaking.hpp"
#include "edit/number_text.hpp"
#include "edit/page_content_list.hpp"
#include "edit/page_layers.hpp"
#include "edit/shaped_text_box.hpp"
#include "edit/text_box_layout.hpp"
#include "edit/text_box_shaping.hpp"
#include "fonts/win_ansi.hpp"

namespace ts::edit {
namespace {

// The entries of a dictionary (or stream) value, looked up when a reference.
std::optional<cos::Dictionary> entries_of(const cos::Document& document, const cos::Object* value) {
    // Returns a copy, so callers can change the entries without touching the document. A null
    // value or one that is no dictionary gives nullopt, which the callers turn into an empty
    // dictionary.
    if (!value) return std::nullopt;
    const cos::SharedObject resolved = cos::resolve_object(document, *value);
    const cos::Dictionary* dict = dictionary_of(*resolved);
    if (!dict) return std::nullopt;
    return *dict;
}

struct Box {
    double left, bottom, right, top;
    double width() const { return right - left; }
    double height() const { return top - bottom; }
};

// Sorts the corners so that width and height can't be negative: {110, 70, 10, 20} becomes left 10,
// bottom 20, right 110, top 70.
Box box_of(const std::array<double, 4>& rect) {
    return {std::min(rect[0], rect[2]), std::min(rect[1], rect[3]), std::max(rect[0], rect[2]),
            std::max(rect[1], rect[3])};
}

// Finite corners whose box is also finite: huge corners of opposite signs
// would give an infinite width.
bool valid_position(const std::array<double, 4>& rect) {
    if (!std::ranges::all_of(rect, [](double v) { return std::isfinite(v); })) return false;
    const Box box = box_of(rect);
    return std::isfinite(box.width()) && std::isfinite(box.height());
}

// Empty text counts as blank. next_code_point moves pos forward, so the loop has no step of its
// own, and the Unicode white space property also covers the no-break space U+00A0.
bool is_blank(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t c = base::next_code_point(text, pos);
        if (!u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_WHITE_SPACE)) return false;
    }
    return true;
}

std::string undrawable_message(char32_t c) {
    std::string shown;
    base::append_utf8(shown, c);
    return fmt::format(
        "the standard fonts can't draw \"{}\" (U+{:04X}); only Western European characters can be "
        "added as text for now",
        shown, static_cast<std::uint32_t>(c));
}

// The order decides which message is shown when several checks fail. The position comes first so
// that the width is computed from finite corners, and Thai comes before the general character
// check so that its own message wins. Height is not checked: lines run down from the top edge, so
// a box of height 0 is accepted.
EditResult<void> check_text(const AddedText& text) {
    if (!valid_position(text.rect)) return edit_failure("invalid position");
    if (is_blank(text.text)) return edit_failure("type some text first");
    // NaN compares false with both limits, so it needs the separate finite test.
    if (!std::isfinite(text.size) || text.size < 1 || text.size > 500) {
        return edit_failure("the font size must be between 1 and 500 points");
    }
    if (std::abs(text.rect[2] - text.rect[0]) < 1)
        return edit_failure("the text box is too narrow");
    if (has_thai_char(text.text)) {
        return std::unexpected(thai_font_error(fonts::ScriptFontError::NoFont, {}));
    }
    // The choice is made for the text as a whole: one Arabic letter puts all of it under the
    // Arabic rule, which refuses Hebrew, while Hebrew without Arabic goes to the other check.
    const std::optional<char32_t> undrawable = has_arabic_letters(text.text)
                                                   ? first_undrawable_added_text_char(text.text)
                                                   : first_undrawable_text_char(text);
    if (undrawable) return edit_failure(undrawable_message(*undrawable));
    return {};
}

EditResult<void> check_image(const AddedImage& image) {
    if (!valid_position(image.rect)) return edit_failure("invalid position");
    if (std::abs(image.rect[2] - image.rect[0]) < 1 ||
        std::abs(image.rect[3] - image.rect[1]) < 1) {
        return edit_failure("the image is too small");
    }
    return {};
}

cos::Object reals(std::span<const double> values) {
    cos::Array array;
    for (const double v : values) array.push_back(cos::Object::real(v));
    return cos::Object(std::move(array));
}

// Applies `first`, then `then`.
cos::Matrix followed_by(const cos::Matrix& first, const cos::Matrix& then) {
    // Points are row vectors, so this is the product first × then. The offset of `first` also goes
    // through `then`: a shift by 5 followed by a doubling ends as a shift by 10.
    return {
        first.a * then.a + first.b * then.c,          first.a * then.b + first.b * then.d,
        first.c * then.a + first.d * then.c,          first.c * then.b + first.d * then.d,
        first.e * then.a + first.f * then.c + then.e, first.e * then.b + first.f * then.d + then.f};
}

// The picture's unit square, cropped, mirrored and turned, stretched onto the box.
cos::Matrix image_matrix(const AddedImage& image, const Box& box) {
    // The crop holds the shares cut off at the left, bottom, right and top. With {0.5, 0, 0.5, 0}
    // both sides clamp to 0.45, sx is 0.1, and the x scale is 10 with offset -4.5; on a box 100
    // wide at left 10 this ends as scale 1000 and offset -440.
    std::array<double, 4> crop = image.crop;
    for (double& c : crop) c = std::clamp(c, 0.0, 0.45);
    const double sx = std::max(1 - crop[0] - crop[2], 0.05);
    const double sy = std::max(1 - crop[1] - crop[3], 0.05);
    cos::Matrix m{1 / sx, 0, 0, 1 / sy, -crop[0] / sx, -crop[1] / sy};
    // The flips map the unit square onto itself (x becomes 1 - x), and so does a turn: (x, y)
    // becomes (1 - y, x), a quarter counterclockwise. Masking with 3 makes five turns equal to
    // one. Turning before flipping could give a different picture.
    if (image.flip_h) m = followed_by(m, {-1, 0, 0, 1, 1, 0});
    if (image.flip_v) m = followed_by(m, {1, 0, 0, -1, 0, 1});
    for (int turn = 0; turn < (image.quarter_turns & 3); ++turn)
        m = followed_by(m, {0, 1, -1, 0, 1, 0});
    return followed_by(m, {box.width(), 0, 0, box.height(), box.left, box.bottom});
}

using Additions = std::vector<std::pair<std::string, cos::Dictionary>>;

EditResult<void> image_body(const cos::Document& document, const AddedImage& image,
                            std::string& content, Additions& additions) {
    const cos::SharedObject object = cos::get_object(document, image.image.number);
    const cos::Stream* stream = object->as_stream();
    if (!stream || cos::dict_get_name(stream->dict, "Subtype") != "Image") {
        return edit_failure("not an image");
    }
    // Naming by object number lets two items that show the same picture on a page share one
    // resource entry.
    const std::string name = fmt::format("TSImg{}", image.image.number);
    cos::Dictionary xobjects;
    cos::dict_set(xobjects, name, cos::Object(image.image));
    additions.emplace_back("XObject", std::move(xobjects));
    const Box box = box_of(image.rect);
    const cos::Matrix m = image_matrix(image, box);
    // The clip rectangle is set before cm, while coordinates are still those of the box. It hides
    // the cropped margins, which the matrix pushes outside the box.
    content += fmt::format("{} {} {} {} re W n {} {} {} {} {} {} cm /{} Do\n",
                           format_number(box.left), format_number(box.bottom),
                           format_number(box.width()), format_number(box.height()),
                           format_number(m.a), format_number(m.b), format_number(m.c),
                           format_number(m.d), format_number(m.e), format_number(m.f), name);
    return {};
}

void standard_font_text(const AddedText& text, std::string& content) {
    const Box box = box_of(text.rect);
    content +=
        fmt::format("BT /{} {} Tf {}\n", text_box_font_resource(text), format_number(text.size),
                    fill_color_operator(text.color[0], text.color[1], text.color[2]));
    const std::vector<std::string> lines = text_box_line_texts(text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string bytes = fonts::encode_win_ansi(lines[i]);
        // With a box 40 wide from x 0 and a line of 16.68, centring starts at 11.66 and right
        // alignment at 23.32. Left aligned and justified lines start at the left edge.
        const double lw = standard_text_width(text, lines[i]);
        double x = box.left;
        if (text.align == 1) x = box.left + (box.width() - lw) / 2;
        if (text.align == 2) x = box.right - lw;
        // The first baseline lies 0.95 of the size below the top and later ones 1.2 sizes apart:
        // with top 700 and size 12, 688.6 and then 674.2.
        const double y = box.top - (1.2 * static_cast<double>(i) + 0.95) * text.size;
        const auto spaces = static_cast<double>(std::ranges::count(lines[i], ' '));
        // Justifying shares the leftover width among the spaces, except on the last line and on
        // lines without a space, which would divide by zero. A line of 36.14 with one space in a
        // box of 40 gets 3.86; a line wider than the box gets 0.
        const double tw = text.align == 3 && i + 1 < lines.size() && spaces > 0
                              ? std::max(box.width() - lw, 0.0) / spaces
                              : 0;
        // Tw stays in force until it is set again, so 0 is written out for unstretched lines.
        content += fmt::format("1 0 0 1 {} {} Tm {} Tw ", format_number(x), format_number(y),
                               format_number(tw)) +
                   fonts::literal_string(bytes) + " Tj\n";
    }
    content += "ET\n";
}

EditResult<void> text_body(cos::Document& document, const AddedText& text,
                           const cos::Dictionary& fonts_in_use, std::string& content,
                           Additions& additions) {
    const std::string name(standard_font_name(text.family, text.bold, text.italic));
    // /Encoding always: the font dictionary is shared by name with earlier
    // boxes of the same style on the page, whose text may need it.
    cos::Dictionary font;
    cos::dict_set(font, "Type", cos::Object::name("Font"));
    cos::dict_set(font, "Subtype", cos::Object::name("Type1"));
    cos::dict_set(font, "BaseFont", cos::Object::name(name));
    cos::dict_set(font, "Encoding", cos::Object::name("WinAnsiEncoding"));
    cos::Dictionary font_addition;
    cos::dict_set(font_addition, text_box_font_resource(text), cos::Object(std::move(font)));
    // Replaced boxes take the shaped path too: the standard fonts would draw
    // their Arabic or Hebrew as "?".
    if (has_right_to_left_char(text.text)) {
        std::vector<ShapedLine> lines;
        for (TextBoxLine& line : layout_text_box_lines(text)) {
            // All lines are shaped before the writer adds font objects, so a shaping error leaves
            // the document as it was. The line's text is moved away after this call has read it.
            auto shaped = shape_text_box_text(text, line.text, line.right_to_left);
            if (!shaped) return std::unexpected(shaped.error());
            lines.push_back(
                {std::move(line.text), std::move(shaped->runs), line.right_to_left, shaped->width});
        }
        if (auto written =
                write_shaped_text_box(document, text, lines, fonts_in_use, font_addition, content);
            !written) {
            return written;
        }
    } else {
        standard_font_text(text, content);
    }
    additions.emplace_back("Font", std::move(font_addition));
    return {};
}

// Optional keys are written when they differ from the default, so a missing Rotate, FlipH, FlipV,
// Crop or UserUnit stands for no turn, no flip, no crop or a unit of 1.
cos::Dictionary description_of(const AddedContent& content, double user_unit) {
    cos::Dictionary d;
    if (const auto* image = std::get_if<AddedImage>(&content)) {
        const Box box = box_of(image->rect);
        cos::dict_set(d, "Kind", cos::Object::name("Image"));
        cos::dict_set(d, "Image", cos::Object(image->image));
        cos::dict_set(d, "Rect", reals(std::array{box.left, box.bottom, box.right, box.top}));
        if (const int turns = image->quarter_turns & 3)
            cos::dict_set(d, "Rotate", cos::Object::integer(turns * 90));
        if (image->flip_h) cos::dict_set(d, "FlipH", cos::Object::boolean(true));
        if (image->flip_v) cos::dict_set(d, "FlipV", cos::Object::boolean(true));
        // The crop is stored as requested, without the clamping that image_matrix applies to its
        // own copy.
        if (std::ranges::any_of(image->crop, [](double c) { return c != 0; })) {
            cos::dict_set(d, "Crop", reals(image->crop));
        }
    } else {
        const auto& text = std::get<AddedText>(content);
        cos::dict_set(d, "Kind", cos::Object::name("Text"));
        cos::dict_set(d, "Text", cos::Object(cos::text_string_object(text.text)));
        cos::dict_set(d, "Font",
                      cos::Object::name(standard_font_name(text.family, text.bold, text.italic)));
        cos::dict_set(d, "Size", cos::Object::real(text.size));
        cos::dict_set(d, "Color", reals(text.color));
        cos::dict_set(d, "Align", cos::Object::integer(text.align));
        // The bounds follow the laid-out text, not the requested height: one line of size 12 in a
        // box from 700 down to 650 is recorded as 685.6 to 700.
        cos::dict_set(d, "Rect", reals(text_box_bounds(text)));
    }
    if (user_unit != 1) cos::dict_set(d, "UserUnit", cos::Object::real(user_unit));
    return d;
}

// Each addition's entries go into the resources' dictionary of that kind,
// which becomes direct.
void merge_additions(const cos::Document& document, cos::Dictionary& resources,
                     Additions& additions) {
    for (auto& [kind, entries] : additions) {
        // Works on a copy, so a font or image dictionary shared by reference stays unchanged for
        // its other users. The values are moved below, which leaves `additions` spent.
        cos::Dictionary merged =
            entries_of(document, cos::dict_get(resources, kind)).value_or(cos::Dictionary{});
        for (cos::DictEntry& entry : entries.entries)
            cos::dict_set(merged, entry.key, std::move(entry.value));
        cos::dict_set(resources, kind, cos::Object(std::move(merged)));
    }
}

}  // namespace

EditResult<cos::Reference> place_added_item(cos::Document& document, std::uint64_t page,
                                            const AddedContent& content,
                                            std::optional<cos::Reference> replaced) {
    const auto* text = std::get_if<AddedText>(&content);
    const auto* image = std::get_if<AddedImage>(&content);
    if (auto checked = text ? check_text(*text) : check_image(*image); !checked) {
        return std::unexpected(checked.error());
    }
    const std::vector<cos::PageEntry> pages =
        cos::pages_with_objects(document, std::span(&page, 1));
    if (page >= pages.size()) return std::unexpected(EditError::page_not_found(page));
    const cos::PageEntry& entry = pages[page];
    const cos::Reference page_ref{entry.number, entry.generation};
    // The page object is read first, so that a page that can't take the item
    // fails before any font object is added.
    cos::Object page_object = cos::clone_object(*cos::get_object(document, entry.number));
    cos::Dictionary* page_dict =
        page_object.as_stream() ? &page_object.as_stream()->dict : page_object.as_dict();
    if (!page_dict) return std::unexpected(EditError::pdf(cos::PdfError::not_dictionary(page_ref)));

    const cos::Matrix m = cos::page_display_matrix(entry.dict, document);
    const double user_unit = cos::page_user_unit(entry.dict, document);
    cos::Dictionary resources =
        entries_of(document, cos::dict_get(entry.dict, "Resources")).value_or(cos::Dictionary{});
    // Done while the old stream is still stored, since the font names are looked up by its number,
    // and before fonts_in_use is taken, so that those names no longer count as in use.
    if (replaced) {
        remove_fonts_from_resources(document, resources,
                                    added_item_font_names(document, replaced->number));
    }
    const cos::Dictionary fonts_in_use =
        entries_of(document, cos::dict_get(resources, "Font")).value_or(cos::Dictionary{});

    std::string drawing = fmt::format(
        "q {} {} {} {} {} {} cm\n", pdf_number_text(m.a), pdf_number_text(m.b),
        pdf_number_text(m.c), pdf_number_text(m.d), pdf_number_text(m.e), pdf_number_text(m.f));
    Additions additions;
    if (auto body = text ? text_body(document, *text, fonts_in_use, drawing, additions)
                         : image_body(document, *image, drawing, additions);
        !body) {
        return std::unexpected(body.error());
    }
    drawing += "Q\n";
    merge_additions(document, resources, additions);
    cos::dict_set(*page_dict, "Resources", cos::Object(std::move(resources)));
    // This must come before append_page_content: page_object was cloned earlier, and storing it
    // afterwards would put the old /Contents back.
    cos::set_object(document, entry.number, entry.generation, std::move(page_object));

    cos::Dictionary stream_dict = mark_dictionary(kAddedMark);
    cos::dict_set(stream_dict, "TSAdded", cos::Object(description_of(content, user_unit)));
    const cos::Bytes bytes(drawing.begin(), drawing.end());
    cos::Stream stream = cos::new_flate_stream(std::move(stream_dict), bytes);
    // /Contents already lists this reference, so overwriting the object is enough and the item
    // keeps its place in the drawing order.
    if (replaced) {
        cos::set_object(document, replaced->number, replaced->generation,
                        cos::Object(std::move(stream)));
        return *replaced;
    }
    // The stream appended here lacks the description. Its reference becomes known as the last
    // /Contents element, and the full stream then overwrites that object.
    if (auto appended = append_page_content(document, page_ref, kAddedMark, bytes, false);
        !appended) {
        return std::unexpected(appended.error());
    }
    auto elements = page_content_list(document, page_ref);
    if (!elements) return std::unexpected(elements.error());
    if (elements->empty() || !elements->back().as_ref())
        return edit_failure("could not add the content");
    const cos::Reference added = *elements->back().as_ref();
    cos::set_object(document, added.number, added.generation, cos::Object(std::move(stream)));
    return added;
}

}  // namespace ts::edit
