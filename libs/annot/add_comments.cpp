/*
 * Turns one description of a new comment into a PDF annotation and appends it to a page's /Annots.
 * add_comments drives the work: it finds the page, checks the style and rectangle, and builds a
 * dictionary with the common keys. set_kind_entries then adds the keys of the kind through one
 * visitor arm, using small helpers that write into the same dictionary. The dictionary is stored
 * before its appearance is built, because the appearance step works on the stored object by
 * number. A sticky note also gets a pop-up, linked to it after the appearance exists. The page's
 * array is written last, so an error on the way returns before the page refers to the new object.
 */
#include "annot/add_comments.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "annot/comment_builders.hpp"
#include "annot/comment_model.hpp"
#include "annot/new_comment_geometry.hpp"
#include "annot/redraw.hpp"
#include "annot/rich_text.hpp"
#include "annot/undrawable.hpp"
#include "base/overloaded.hpp"
#include "base/white_space.hpp"
#include "cos/page_tree.hpp"
#include "cos/stream.hpp"
#include "fonts/win_ansi.hpp"

namespace ts::annot {
namespace {

// The variant's index selects the subtype, so kSubtypes must keep the order of the alternatives in
// NewCommentKind. A kind added in the middle without a matching entry here would shift the
// subtypes after it.
std::string_view subtype_of(const NewCommentKind& kind) {
    static constexpr std::array<std::string_view, 4> kMarkup = {"Highlight", "Underline",
                                                                "StrikeOut", "Squiggly"};
    // Several kinds share a subtype: Drawing and DrawnSignature are both Ink, for example, and are
    // told apart by their other keys. Slot 1 is empty because TextMarkup takes its subtype from
    // its style and returns before this table is read.
    static constexpr std::array<std::string_view, 19> kSubtypes = {
        "Text",     "",         "Square",   "Circle", "Line",          "Ink",   "FreeText",
        "FreeText", "Stamp",    "Ink",      "Stamp",  "Stamp",         "Stamp", "Redact",
        "Polygon",  "PolyLine", "FreeText", "Caret",  "FileAttachment"};
    if (const auto* markup = std::get_if<kinds::TextMarkup>(&kind)) {
        // A style past the table's end is held to the last entry, Squiggly, rather than reading
        // outside the array.
        return kMarkup[std::min<std::size_t>(static_cast<std::size_t>(markup->style), 3)];
    }
    return kSubtypes[kind.index()];
}

std::string_view subject_of(const NewCommentKind& kind) {
    static constexpr std::array<std::string_view, 4> kMarkup = {"Highlight", "Underline",
                                                                "Strikethrough", "Squiggly"};
    static constexpr std::array<std::string_view, 4> kMarks = {"Checkmark", "Cross", "Dot", "Line"};
    // Turns an enum value into a table entry, with values beyond the end giving the last name.
    // With four names, a value of 9 becomes index 3.
    auto pick = [](const auto& names, auto value) {
        return names[std::min<std::size_t>(static_cast<std::size_t>(value), names.size() - 1)];
    };
    return std::visit(
        base::Overloaded{
            [](const kinds::StickyNote&) -> std::string_view { return "Sticky Note"; },
            [&](const kinds::TextMarkup& k) -> std::string_view { return pick(kMarkup, k.style); },
            [](const kinds::Rectangle&) -> std::string_view { return "Rectangle"; },
            [](const kinds::Oval&) -> std::string_view { return "Oval"; },
            [](const kinds::Line& k) -> std::string_view {
                // Only a plain start with an open arrow at the end counts as an arrow. An arrow at
                // the start, at both ends or of another style still gives "Line".
                return k.start == LineEnding::None && k.end == LineEnding::OpenArrow ? "Arrow"
                                                                                     : "Line";
            },
            [](const kinds::Drawing&) -> std::string_view { return "Pencil"; },
            [](const kinds::TextBox&) -> std::string_view { return "Text Box"; },
            [](const kinds::Typewriter&) -> std::string_view { return "Typewriter"; },
            [&](const kinds::FillSignMark& k) -> std::string_view {
                return pick(kMarks, k.symbol);
            },
            [](const kinds::DrawnSignature&) -> std::string_view { return "Signature"; },
            [](const kinds::TypedSignature&) -> std::string_view { return "Signature"; },
            [](const kinds::StandardStamp& k) -> std::string_view {
                // The stamp number alone decides the subject: 12 to 16 give "Sign Here", 17 and up
                // give "Dynamic stamp", and the rest give "Stamp". Stamp 15 is therefore "Sign
                // Here" and stamp 0 is "Stamp".
                if (k.stamp >= 12 && k.stamp <= 16) return "Sign Here";
                if (k.stamp >= 17) return "Dynamic stamp";
                return "Stamp";
            },
            [](const kinds::PictureStamp&) -> std::string_view { return "Stamp"; },
            [](const kinds::RedactionMark&) -> std::string_view { return "Redact"; },
            [](const kinds::Polygon& k) -> std::string_view {
                return k.cloud ? "Cloud" : "Polygon";
            },
            [](const kinds::ConnectedLines&) -> std::string_view { return "Polygonal Line"; },
            [](const kinds::Callout&) -> std::string_view { return "Callout"; },
            [](const kinds::InsertedText&) -> std::string_view { return "Inserted Text"; },
            [](const kinds::FileAttachment&) -> std::string_view { return "File Attachment"; },
        },
        kind);
}

// Rejects numbers that later clamping could not repair: std::clamp passes a NaN through unchanged.
// An opacity that is finite but out of range passes here and is clamped in add_comments.
bool usable_style(const NewComment& comment) {
    return std::all_of(comment.colour.begin(), comment.colour.end(),
                       [](double c) { return usable(c); }) &&
           std::isfinite(comment.opacity) && std::isfinite(comment.width);
}

// The order of these calls is the order of the keys in the finished dictionary. Setting a key that
// is already there replaces its value and leaves it in its place.
void set(cos::Dictionary& dict, std::string_view key, cos::Object value) {
    cos::dict_set(dict, key, std::move(value));
}
void set_text(cos::Dictionary& dict, std::string_view key, std::string_view text) {
    cos::dict_set(dict, key, cos::Object(cos::text_string_object(text)));
}
void set_true(cos::Dictionary& dict, std::string_view key) {
    cos::dict_set(dict, key, cos::Object::boolean(true));
}
cos::Object name(std::string_view bytes) { return cos::name_object(bytes); }

// Lays the points out as x, y pairs in one list, so (20, 20) and (60, 20) become 20 20 60 20. The
// drawing order is kept.
std::vector<double> flat(std::span<const Point> points) {
    std::vector<double> out;
    out.reserve(points.size() * 2);
    for (Point p : points) {
        out.push_back(p.x);
        out.push_back(p.y);
    }
    return out;
}

// Joins the quadrilaterals end to end, eight numbers each and in their given corner order, so two
// quads give sixteen numbers.
std::vector<double> flat(const std::vector<Quad>& quads) {
    std::vector<double> out;
    out.reserve(quads.size() * 8);
    for (const Quad& quad : quads) out.insert(out.end(), quad.begin(), quad.end());
    return out;
}

cos::Object numbers(const std::vector<double>& values) { return cos::Object(real_array(values)); }

// Makes one number array per stroke and drops strokes with fewer than `least` points. Ink passes
// 1, which drops empty strokes only; typed signature outlines pass 3, so a two-point outline is
// left out.
cos::Array stroke_arrays(const std::vector<Stroke>& strokes, std::size_t least) {
    cos::Array out;
    for (const Stroke& stroke : strokes) {
        if (stroke.size() >= least) out.push_back(numbers(flat(stroke)));
    }
    return out;
}

// The rotation keys are written only for a turned page.
void set_rotation(cos::Dictionary& dict, std::string_view key, int rotation) {
    if (rotation != 0) set(dict, key, cos::Object::integer(rotation));
}

void set_line_endings(cos::Dictionary& dict, LineEnding start, LineEnding end) {
    // With no ending on either side the key is left out altogether. If one side has an ending both
    // names are written, since the array is positional: start first, then end.
    if (start == LineEnding::None && end == LineEnding::None) return;
    cos::Array endings{name(line_ending_name(start)), name(line_ending_name(end))};
    set(dict, "LE", cos::Object(std::move(endings)));
}

// Shared by text boxes, typewriter text and callouts. The comment's colour becomes the text colour
// inside DA, while C holds the background and is written only when there is a fill. This differs
// from the other kinds, where C carries the comment's colour.
void set_text_box_entries(cos::Dictionary& dict, const NewComment& comment, double font_size) {
    // A size that is NaN, infinite, zero or negative falls back to 12; others are held between 1
    // and 400. So 0.5 becomes 1 and 1000 becomes 400.
    const double size =
        std::isfinite(font_size) && font_size > 0 ? std::clamp(font_size, 1.0, 400.0) : 12.0;
    // Components are clamped to the 0 to 1 range of the rg operator: 1.5, -1, 0.25 is written as 1
    // 0 0.25.
    auto c = [&](std::size_t i) { return format_number(std::clamp(comment.colour[i], 0.0, 1.0)); };
    cos::dict_set(dict, "DA",
                  cos::Object::string(fmt::format("{} {} {} rg /Helv {} Tf", c(0), c(1), c(2),
                                                  format_number(size))));
    set(dict, "Q", cos::Object::integer(0));
    if (comment.fill) set(dict, "C", cos::Object(colour_array(*comment.fill)));
    set_border_style(dict, comment.width);
    // Must stay last: it receives nothing but the dictionary, so whatever it takes from the
    // comment has to be in there already.
    write_text_box_rich_text(dict);
}

// The attachment point of a callout's line on its text box.
Point callout_attachment(const std::array<double, 4>& box, Point knee) {
    // A knee left or right of the box joins the middle of that side, whatever its height. For a
    // box from (100, 100) to (200, 150), a knee at x 60 attaches at (100, 125). Otherwise the line
    // joins the middle of the top edge if the knee is above the box, and of the bottom edge if it
    // is not, which includes a knee inside the box.
    const auto [x0, y0, x1, y1] = box;
    if (knee.x < x0) return {x0, (y0 + y1) / 2};
    if (knee.x > x1) return {x1, (y0 + y1) / 2};
    return {(x0 + x1) / 2, knee.y > y1 ? y1 : y0};
}

void set_redaction_overlay(cos::Dictionary& dict, const kinds::RedactionMark& mark) {
    // Without text none of the overlay keys is written, even if alignment or repeat is set.
    if (mark.overlay_text.empty()) return;
    static constexpr std::array<std::string_view, 3> kFonts = {"Helv", "TiRo", "Cour"};
    const std::string_view font =
        kFonts[std::min<std::size_t>(static_cast<std::size_t>(mark.font), 2)];
    // Sizes above 400 are cut to 400. Zero, negative and NaN sizes all become 0, which in a PDF
    // appearance string asks for automatic sizing, so there is no fallback to 12 as for text
    // boxes.
    const double size = mark.font_size > 0 ? std::min(mark.font_size, 400.0) : 0.0;
    auto c = [&](std::size_t i) {
        return format_number(std::clamp(mark.text_colour[i], 0.0, 1.0));
    };
    set_text(dict, "OverlayText", mark.overlay_text);
    cos::dict_set(dict, "DA",
                  cos::Object::string(fmt::format("{} {} {} rg /{} {} Tf", c(0), c(1), c(2), font,
                                                  format_number(size))));
    set(dict, "Q", cos::Object::integer(std::min<std::int64_t>(mark.alignment, 2)));
    if (mark.repeat) set_true(dict, "Repeat");
}

// The embedded file and its specification; the reference to the latter.
cos::Reference attach_file(cos::Document& document, const kinds::FileAttachment& file,
                           std::string_view file_name, const EditContext& context) {
    // Adds two objects to the document, first the compressed stream and then the specification
    // that refers to it. file.data must be set, since it is read here for the size and below for
    // the content. Size counts the bytes before compression.
    cos::Dictionary params;
    set(params, "Size", cos::Object::integer(static_cast<std::int64_t>(file.data->size())));
    if (context.date) cos::dict_set(params, "ModDate", cos::Object::string(*context.date));
    cos::Dictionary embedded;
    set(embedded, "Type", name("EmbeddedFile"));
    set(embedded, "Params", cos::Object(std::move(params)));
    const std::uint32_t data = cos::add_object(
        document, cos::Object(cos::new_flate_stream(std::move(embedded), *file.data)));
    // Both keys point at the same stream, so the bytes are stored once.
    cos::Dictionary files;
    set(files, "F", cos::Object(cos::Reference{data, 0}));
    set(files, "UF", cos::Object(cos::Reference{data, 0}));
    cos::Dictionary spec;
    set(spec, "Type", name("Filespec"));
    set_text(spec, "F", file_name);
    set_text(spec, "UF", file_name);
    set(spec, "EF", cos::Object(std::move(files)));
    return {cos::add_object(document, std::move(spec)), 0};
}

// Bundles what the visitor arms need besides the dictionary. It holds references, so it must not
// outlive the add_comments call whose locals it points to. The rectangle is the annotation's own,
// including any margin around the shape, and the rotation is the page's in degrees.
struct KindContext {
    cos::Document& document;
    const NewComment& comment;
    const EditContext& context;
    const std::array<double, 4>& rect;
    int rotation = 0;
};

// Adds the entries particular to the kind, after the common ones are in place. The arms share the
// small lambdas below, and the order of calls in each arm fixes the key order in the output. Only
// the file attachment arm can fail, and only that arm adds objects to the document.
AnnotResult<void> set_kind_entries(cos::Dictionary& dict, const KindContext& k) {
    const NewComment& comment = k.comment;
    auto colour = [&] { set(dict, "C", cos::Object(colour_array(comment.colour))); };
    // A comment without a fill gets no IC key at all, which leaves the shape's inside unpainted.
    auto interior = [&] {
        if (comment.fill) set(dict, "IC", cos::Object(colour_array(*comment.fill)));
    };
    auto border = [&] { set_border_style(dict, comment.width); };
    auto ink = [&](const std::vector<Stroke>& strokes) {
        colour();
        set(dict, "InkList", cos::Object(stroke_arrays(strokes, 1)));
        border();
    };
    using Done = AnnotResult<void>;
    return std::visit(
        base::Overloaded{
            [&](const kinds::StickyNote& note) -> Done {
        // F was already set with the common keys; this arm replaces its value with 28, so the key
        // keeps its earlier position. The Popup entry is not written here, because the pop-up
        // needs the note's object number.
        colour();
        set(dict, "Name", name(note_icon_name(note.icon)));
        set(dict, "F", cos::Object::integer(28));
        set(dict, "Open", cos::Object::boolean(false));
        return {};
            },
            [&](const kinds::TextMarkup& markup) -> Done {
        colour();
        set(dict, "QuadPoints", numbers(flat(markup.quads)));
        return {};
            },
            [&]<class Shape>(const Shape&) -> Done
                requires(std::is_same_v<Shape, kinds::Rectangle> ||
                         std::is_same_v<Shape, kinds::Oval>)
            {
                // The requires clause limits this generic arm to the two shapes. A new kind
                // without an arm of its own then fails to compile instead of silently being
                // written like a rectangle.
                colour();
                interior();
                border();
                return {};
}
,
    [&](const kinds::Line& line) -> Done {
        colour();
        set(dict, "L", numbers({line.from.x, line.from.y, line.to.x, line.to.y}));
        set_line_endings(dict, line.start, line.end);
        border();
        return {};
    },
    [&](const kinds::Drawing& drawing) -> Done {
        ink(drawing.strokes);
        return {};
    },
    [&](const kinds::DrawnSignature& drawing) -> Done {
        // Stored like a pencil drawing; the private TSFillSign key is what marks it as a
        // signature.
        ink(drawing.strokes);
        set_true(dict, "TSFillSign");
        return {};
    },
    [&](const kinds::TextBox& box) -> Done {
        set_text_box_entries(dict, comment, box.font_size);
        set_rotation(dict, "TSTextRotate", k.rotation);
        return {};
    },
    [&](const kinds::Typewriter& box) -> Done {
        set(dict, "IT", name("FreeTextTypeWriter"));
        set_text_box_entries(dict, comment, box.font_size);
        set_rotation(dict, "TSTextRotate", k.rotation);
        set_true(dict, "TSFillSign");
        return {};
    },
    [&](const kinds::Callout& callout) -> Done {
        const auto box = corners_rect(callout.a, callout.b);
        // The attachment point is computed from the text box alone, not from the annotation's
        // rectangle, which also has to cover the line and its ending.
        const Point attach = callout_attachment(box, callout.knee);
        set(dict, "IT", name("FreeTextCallout"));
        set(dict, "CL",
            numbers({callout.tip.x, callout.tip.y, callout.knee.x, callout.knee.y, attach.x,
                     attach.y}));
        set(dict, "LE", name(line_ending_name(callout.tip_ending)));
        set(dict, "RD",
            numbers(
                {box[0] - k.rect[0], box[1] - k.rect[1], k.rect[2] - box[2], k.rect[3] - box[3]}));
        // RD, set just above, is the distance from each side of the annotation's rectangle to the
        // text box. With a rectangle of 6 6 200 150 and a box of 100 100 200 150 it is 94 94 0 0.
        // LE is a single name here, not the pair set_line_endings writes, because only the tip has
        // an ending.
        set_text_box_entries(dict, comment, callout.font_size);
        return {};
    },
    [&](const kinds::FillSignMark& mark) -> Done {
        static constexpr std::array<std::string_view, 4> kNames = {"TSCheck", "TSCross", "TSDot",
                                                                   "TSLine"};
        colour();
        set(dict, "Name",
            name(kNames[std::min<std::size_t>(static_cast<std::size_t>(mark.symbol), 3)]));
        border();
        set_true(dict, "TSFillSign");
        return {};
    },
    [&](const kinds::StandardStamp& stamp) -> Done {
        colour();
        set(dict, "Name", name(standard_stamp_name(stamp.stamp)));
        set_true(dict, "TSStamp");
        if (stamp.by_line) set_text(dict, "TSByLine", *stamp.by_line);
        set_rotation(dict, "TSStampRotate", k.rotation);
        return {};
    },
    [&](const kinds::TypedSignature& signature) -> Done {
        // The glyph outlines are kept under a private key; those with fewer than three points
        // enclose no area and are dropped.
        colour();
        set(dict, "Name", name("TSTypedSignature"));
        set(dict, "TSOutline", cos::Object(stroke_arrays(signature.outline, 3)));
        set_true(dict, "TSFillSign");
        return {};
    },
    [&](const kinds::PictureStamp& picture) -> Done {
        // The name keeps only letters and digits, so the label "My logo!" gives TSCustomMylogo. No
        // colour entry is written for a picture.
        const std::string letters = alphanumeric_only(picture.label);
        set(dict, "Name", name("TSCustom" + letters));
        set(dict, "TSPicture", cos::Object(picture.picture));
        set(dict, "TSPictureImage", cos::Object::boolean(picture.image));
        set(dict, "TSPictureSize", numbers({picture.size[0], picture.size[1]}));
        auto sign_label = [](std::string_view label) {
            return label == "Initials" || label == "Signature";
        };
        // The rotation test uses the stripped label while the TSFillSign test below uses the label
        // as given. "Init-ials" therefore gets the rotation key on a turned page but not the flag.
        // Both need an image; a form picture gets neither.
        if (picture.image && sign_label(letters)) {
            set_rotation(dict, "TSPictureRotate", k.rotation);
        }
        if (picture.image && sign_label(picture.label)) set_true(dict, "TSFillSign");
        return {};
    },
    [&](const kinds::RedactionMark& mark) -> Done {
        // Unlike the other shapes, a redaction gets an IC entry even with no fill chosen, and
        // black is then used.
        colour();
        set(dict, "IC", cos::Object(colour_array(comment.fill.value_or(Rgb{0, 0, 0}))));
        set(dict, "QuadPoints", numbers(flat(mark.quads)));
        set_redaction_overlay(dict, mark);
        return {};
    },
    [&](const kinds::Polygon& polygon) -> Done {
        colour();
        interior();
        set(dict, "Vertices", numbers(flat(polygon.vertices)));
        // A cloud is an ordinary polygon with an added intent and a border effect; the vertices
        // are written the same way for both.
        if (polygon.cloud) {
            set(dict, "IT", name("PolygonCloud"));
            cos::Dictionary effect;
            set(effect, "S", name("C"));
            set(effect, "I", cos::Object::integer(1));
            set(dict, "BE", cos::Object(std::move(effect)));
        }
        border();
        return {};
    },
    [&](const kinds::ConnectedLines& lines) -> Done {
        colour();
        set(dict, "Vertices", numbers(flat(lines.vertices)));
        set_line_endings(dict, lines.start, lines.end);
        border();
        return {};
    },
    [&](const kinds::InsertedText&) -> Done {
        colour();
        set(dict, "Sy", name("None"));
        return {};
    },
    [&](const kinds::FileAttachment& file) -> Done {
        static constexpr std::array<std::string_view, 4> kIcons = {"PushPin", "Paperclip", "Graph",
                                                                   "Tag"};
        // The name is trimmed and checked before attach_file runs, so a blank name is refused
        // before any object is added or the file's data is read. " report.txt " is stored as
        // "report.txt".
        const std::string_view file_name = base::trim_white_space(file.file_name);
        if (file_name.empty()) return std::unexpected(refused("the attached file needs a name"));
        colour();
        set(dict, "Name",
            name(kIcons[std::min<std::size_t>(static_cast<std::size_t>(file.icon), 3)]));
        set(dict, "F", cos::Object::integer(28));
        set(dict, "FS", cos::Object(attach_file(k.document, file, file_name, k.context)));
        // The common keys already hold an empty Contents at this point; the file name replaces it,
        // so the comment has some text to show.
        if (comment.contents.empty()) set_text(dict, "Contents", file_name);
        return {};
    },
}  // namespace
,
        comment.kind);
}  // namespace ts::annot

// Makes the sticky note's pop-up and points the note at it.
AnnotResult<cos::Reference> add_popup(cos::Document& document, std::uint32_t note,
                                      const std::array<double, 4>& rect) {
    // The pop-up hangs from the note's top right corner, 10 units to the right, 200 wide and 120
    // high. A note at 100 680 120 700 gets 130 580 330 700.
    const double x = rect[2], y = rect[3];
    cos::Dictionary popup;
    set(popup, "Type", name("Annot"));
    set(popup, "Subtype", name("Popup"));
    set(popup, "Rect", numbers({x + 10, y - 120, x + 210, y}));
    set(popup, "Parent", cos::Object(cos::Reference{note, 0}));
    set(popup, "Open", cos::Object::boolean(false));
    set(popup, "F", cos::Object::integer(28));
    const cos::Reference ref{cos::add_object(document, std::move(popup)), 0};
    // link_popup: the note as stored now, with its appearance.
    const cos::SharedObject stored = cos::get_object(document, note);
    // The note is read back from the document because its appearance was added after the original
    // dictionary was moved in. Writing an earlier copy back would lose that appearance.
    const cos::Dictionary* dict = stored->as_dict();
    if (!dict) {
        return std::unexpected(
            AnnotError{AnnotError::Pdf{cos::PdfError::not_dictionary({note, 0})}});
    }
    // The stored object is shared and read-only here, so the link goes into a copy that then
    // replaces it under the same number.
    cos::Dictionary linked = *dict;
    set(linked, "Popup", cos::Object(ref));
    cos::set_object(document, note, 0, std::move(linked));
    return ref;
}

}  // namespace

AnnotResult<std::size_t> add_comments(cos::Document& document, const NewComment& comment,
                                      const EditContext& context) {
    // Page numbers count from zero, so a page equal to the number of entries is already out of
    // range.
    const std::uint64_t chosen[] = {comment.page};
    auto pages = page_entries_for_writing(document, chosen);
    if (!pages) return std::unexpected(pages.error());
    if (comment.page >= pages->size()) {
        return std::unexpected(AnnotError{AnnotError::NoSuchPage{comment.page}});
    }
    const cos::PageEntry& page = (*pages)[comment.page];
    if (!usable_style(comment)) return std::unexpected(refused("invalid style"));
    auto rect = new_comment_rect(comment);
    if (!rect) return std::unexpected(rect.error());

    cos::Dictionary dict =
        new_annotation_dict(subtype_of(comment.kind), *rect, {page.number, page.generation},
                            comment.contents, comment.author, context);
    set_text(dict, "Subj", subject_of(comment.kind));
    // CA is written only when it changes something. An opacity of 7 clamps to 1 and is omitted; -2
    // clamps to 0 and is written.
    const double opacity = std::clamp(comment.opacity, 0.0, 1.0);
    if (opacity < 1) set(dict, "CA", cos::Object::real(opacity));
    const KindContext kind{document, comment, context, *rect,
                           cos::page_rotation(page.dict, document)};
    if (auto entries = set_kind_entries(dict, kind); !entries) {
        return std::unexpected(entries.error());
    }
    // Text that cannot be drawn is grounds for refusal only in a redaction; other kinds go on to
    // the appearance step with such text. The check comes before add_object, so a refused
    // redaction is never stored.
    if (cos::dict_get_name(dict, "Subtype") == "Redact") {
        if (auto bad = first_undrawable_in_comment(dict)) {
            return std::unexpected(AnnotError{AnnotError::Undrawable{
                fonts::unencodable_char_message(bad->character, bad->field)}});
        }
    }

    // The dictionary is moved away here. From now on the comment has to be reached through its
    // object number.
    const std::uint32_t number = cos::add_object(document, std::move(dict));
    if (auto drawn = rebuild_comment_appearance(document, {number, 0}); !drawn) {
        return std::unexpected(drawn.error());
    }
    // Works on a copy of the page's list and writes it back once, after the comment and any pop-up
    // have been added to it.
    std::vector<cos::Object> annots = page_annots(document, page.dict).copy();
    // Taken before the append, so it is the position of the comment itself even when a pop-up
    // follows. Three existing entries give index 3.
    const std::size_t index = annots.size();
    annots.emplace_back(cos::Reference{number, 0});
    if (std::holds_alternative<kinds::StickyNote>(comment.kind)) {
        auto popup = add_popup(document, number, *rect);
        if (!popup) return std::unexpected(popup.error());
        annots.emplace_back(*popup);
    }
    if (auto written =
            write_page_annots(document, {page.number, page.generation}, std::move(annots));
        !written) {
        return std::unexpected(written.error());
    }
    return index;
}

}  // namespace ts::annot
