/*
 * Checks add_comments by creating comments in small in-memory documents and reading the resulting
 * dictionaries back. The helpers at the top build a one-page document, fill in a comment with
 * common values, and fetch stored dictionaries by reference or by position on the page. One test
 * covers the full set of kinds and also passes the saved file through qpdf and MuPDF, so the
 * output is judged by other readers too. The remaining tests take one rule at a time, such as
 * refusals, clamping, attachments, redaction text, fallback fonts and page rotation.
 */
#include "annot/add_comments.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "annot/comment_model.hpp"
#include "annot/testing/annot_fixtures.hpp"
#include "annot/testing/mupdf_annots.hpp"
#include "cos/incremental_save.hpp"
#include "cos/stream.hpp"

namespace ts::annot {
namespace {

using testing::document_text;
using testing::open_document;

// The identifier and date that end up in the comment's dictionary. The date is also compared with
// the ModDate of an attached file.
const EditContext kContext{"id-1", "D:20261219120000Z"};

// One page (3) with /Annots given as text ("" for none); object 4 is a form
// XObject for picture stamps.
cos::Document page_with(std::string annots = "") {
    // The text is pasted in as the value of /Annots, so a caller can append further page keys to
    // it: "[] /Rotate 90" gives an empty list on a turned page.
    return open_document(
        document_text({std::move(annots)}, {"<< /Type /XObject /Subtype /Form /BBox [0 0 10 10] "
                                            "/Length 13 >> stream\n0 0 m 10 10 l\nendstream"}));
}

cos::Dictionary stored(const cos::Document& document, cos::Reference ref) {
    // Returns a copy, so the result stays usable after later changes to the document. The object
    // must exist and have a dictionary, as both are dereferenced unchecked.
    return *dictionary_of(*cos::get_object(document, ref.number));
}

// The dictionary of the comment at the page's /Annots index.
cos::Dictionary comment_at(const cos::Document& document, std::size_t index) {
    // The page is object 3 in these documents. The entry at the index must be a reference, not a
    // dictionary written directly in the array.
    const PageAnnots annots = page_annots(document, 3);
    return stored(document, *annots[index].as_ref());
}

using testing::keys_of;

std::vector<float> rect_of(const cos::Document& document, const cos::Dictionary& dict) {
    return dict_numbers(document, dict, "Rect");
}

// Sets the optional common values so that the keys depending on them appear: an opacity below 1
// brings CA, and a fill brings IC or a text box's C. The width of 2 also shows up in expected
// rectangles, as a margin of 2 around inked strokes. The page is left at its default.
NewComment comment_of(NewCommentKind kind) {
    NewComment comment;
    comment.fill = Rgb{0.2, 0.4, 0.6};
    comment.colour = {1, 0, 0};
    comment.opacity = 0.5;
    comment.width = 2;
    comment.contents = "note";
    comment.author = "Ann";
    comment.kind = std::move(kind);
    return comment;
}

// Returns true only if qpdf exits normally with status 0. A machine where the shell cannot find
// qpdf therefore gives false and fails the test. The process id in the file name keeps test
// processes running at the same time from overwriting each other's file.
bool qpdf_checks(const cos::Bytes& bytes) {
    const auto path =
        std::filesystem::temp_directory_path() / fmt::format("ts-add-comments-{}.pdf", ::getpid());
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // qpdf opens the file.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    const int status =
        std::system(fmt::format("qpdf --check '{}' >/dev/null 2>&1", path.string()).c_str());
    std::filesystem::remove(path);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

using Keys = std::vector<std::string>;

TEST(AddComments, WritesEveryKindWithItsKeysInOrderAndOtherReadersLoadThem) {
    // The keys each case starts with, in the order they are written. CA is among them because
    // comment_of uses an opacity of 0.5.
    const Keys head = {"Type",         "Subtype", "Rect", "Contents", "T",    "M",
                       "CreationDate", "NM",      "P",    "F",        "Subj", "CA"};
    // Spans 10 to 30 both ways, so ink drawn with width 2 is expected to have the rectangle 8 8 32
    // 32.
    const Stroke zigzag = {{10, 10}, {20, 30}, {30, 10}};
    // One case for each kind, with key order as part of the expectation. The sticky note and the
    // attachment replace the value of F, which is already in the head, so F is not listed again
    // for them. Rectangles show the margin each kind adds: the arrow from (20, 50) to (120, 50)
    // grows by 14 on every side to 6 36 134 64, while a text box keeps its corners exactly.
    const struct {
        NewCommentKind kind;
        const char* subtype;
        const char* subject;
        std::vector<float> rect;
        Keys entries;  // after /CA, before /AP
    } cases[] = {
        {kinds::StickyNote{NoteIcon::Key, {100, 200}},
         "Text",
         "Sticky Note",
         {100, 180, 120, 200},
         {"C", "Name", "Open"}},
        {kinds::TextMarkup{MarkupStyle::StrikeOut, {{10, 20, 50, 20, 10, 30, 50, 30}}},
         "StrikeOut",
         "Strikethrough",
         {10, 20, 50, 30},
         {"C", "QuadPoints"}},
        {kinds::Rectangle{{50, 60}, {10, 20}},
         "Square",
         "Rectangle",
         {10, 20, 50, 60},
         {"C", "IC", "BS"}},
        {kinds::Oval{{10, 20}, {50, 60}}, "Circle", "Oval", {10, 20, 50, 60}, {"C", "IC", "BS"}},
        {kinds::Line{LineEnding::None, LineEnding::OpenArrow, {20, 50}, {120, 50}},
         "Line",
         "Arrow",
         {6, 36, 134, 64},
         {"C", "L", "LE", "BS"}},
        {kinds::Drawing{{zigzag}}, "Ink", "Pencil", {8, 8, 32, 32}, {"C", "InkList", "BS"}},
        {kinds::TextBox{14, {10, 10}, {110, 40}},
         "FreeText",
         "Text Box",
         {10, 10, 110, 40},
         {"DA", "Q", "C", "BS", "DS", "RC"}},
        {kinds::Typewriter{14, {10, 10}, {110, 40}},
         "FreeText",
         "Typewriter",
         {10, 10, 110, 40},
         {"IT", "DA", "Q", "C", "BS", "DS", "RC", "TSFillSign"}},
        {kinds::FillSignMark{FillSignSymbol::Dot, {10, 10}, {20, 20}},
         "Stamp",
         "Dot",
         {10, 10, 20, 20},
         {"C", "Name", "BS", "TSFillSign"}},
        {kinds::DrawnSignature{{zigzag}},
         "Ink",
         "Signature",
         {8, 8, 32, 32},
         {"C", "InkList", "BS", "TSFillSign"}},
        {kinds::StandardStamp{15, {10, 10}, {110, 40}, "by Ann"},
         "Stamp",
         "Sign Here",
         {10, 10, 110, 40},
         {"C", "Name", "TSStamp", "TSByLine"}},
        {kinds::TypedSignature{{10, 10}, {110, 40}, {zigzag, {{1, 1}, {2, 2}}}},
         "Stamp",
         "Signature",
         {10, 10, 110, 40},
         {"C", "Name", "TSOutline", "TSFillSign"}},
        {kinds::PictureStamp{true, {10, 10}, {60, 60}, {4, 0}, {10, 10}, "Initials"},
         "Stamp",
         "Stamp",
         {10, 10, 60, 60},
         {"Name", "TSPicture", "TSPictureImage", "TSPictureSize", "TSFillSign"}},
        {kinds::RedactionMark{
             10, {0, 0, 0}, 1, OverlayFont::Cour, true, {{10, 20, 50, 20, 10, 30, 50, 30}}, "gone"},
         "Redact",
         "Redact",
         {10, 20, 50, 30},
         {"C", "IC", "QuadPoints", "OverlayText", "DA", "Q", "Repeat"}},
        {kinds::Polygon{true, {{20, 20}, {60, 20}, {40, 60}}},
         "Polygon",
         "Cloud",
         {4.5, 4.5, 75.5, 75.5},
         {"C", "IC", "Vertices", "IT", "BE", "BS"}},
        {kinds::ConnectedLines{LineEnding::Circle, LineEnding::None, {{20, 20}, {60, 20}}},
         "PolyLine",
         "Polygonal Line",
         {6, 6, 74, 34},
         {"C", "Vertices", "LE", "BS"}},
        {kinds::Callout{LineEnding::OpenArrow, {100, 100}, {200, 150}, {60, 125}, {20, 20}, 12},
         "FreeText",
         "Callout",
         {6, 6, 200, 150},
         {"IT", "CL", "LE", "RD", "DA", "Q", "C", "BS", "DS", "RC"}},
        {kinds::InsertedText{{10, 10}, {20, 25}},
         "Caret",
         "Inserted Text",
         {10, 10, 20, 25},
         {"C", "Sy"}},
        {kinds::FileAttachment{AttachmentIcon::Tag,
                               {30, 90},
                               "a.txt",
                               std::make_shared<const cos::Bytes>(cos::Bytes{'h', 'i'})},
         "FileAttachment",
         "File Attachment",
         {30, 70, 50, 90},
         {"C", "Name", "FS"}},
    };
    // The cases share one document, so each comment lands behind the earlier ones and is found
    // through the returned index. The sticky note's pop-up takes a position too, which is why the
    // case number could not be used.
    cos::Document document = page_with();
    std::vector<std::pair<std::string, std::vector<float>>> written;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.subject);
        auto index = add_comments(document, comment_of(c.kind), kContext);
        ASSERT_TRUE(index.has_value()) << index.error().message();
        const cos::Dictionary dict = comment_at(document, *index);
        // Builds the full expected list: common keys, the kind's own, then AP from the appearance
        // step. Popup comes after AP because the note is linked only once its appearance has been
        // stored.
        Keys keys = head;
        keys.insert(keys.end(), c.entries.begin(), c.entries.end());
        keys.push_back("AP");
        if (std::holds_alternative<kinds::StickyNote>(c.kind)) keys.push_back("Popup");
        EXPECT_EQ(keys_of(dict), keys);
        EXPECT_EQ(cos::dict_get_name(dict, "Subtype"), c.subtype);
        EXPECT_EQ(dict_text(document, dict, "Subj"), c.subject);
        EXPECT_EQ(rect_of(document, dict), c.rect);
        written.emplace_back(c.subtype, c.rect);
    }
    // The whole document goes through an incremental save, so the two outside checks see the same
    // bytes a user's file would contain.
    const auto saved = cos::save_update(document, {});
    ASSERT_TRUE(saved.has_value());
    EXPECT_TRUE(qpdf_checks(*saved));
    const auto loaded = testing::mupdf_annots(*saved);
    ASSERT_TRUE(loaded.has_value());
    std::vector<std::pair<std::string, std::vector<float>>> seen;
    for (const testing::LoadedAnnot& annot : *loaded) {
        // Pop-ups are annotations of their own on the page but were not recorded in `written`, so
        // they are left out of the comparison.
        if (annot.subtype == "Popup") continue;
        seen.emplace_back(annot.subtype, std::vector<float>(annot.rect.begin(), annot.rect.end()));
    }
    // Compares subtype, rectangle and order at once: a comment that MuPDF drops, moves or reorders
    // makes the lists differ.
    EXPECT_EQ(seen, written);
}

// Starts from an empty /Annots array instead of none at all, so the note must be entry 0 and the
// pop-up entry 1.
TEST(AddComments, StickyNoteGetsItsPopUpRightAfterIt) {
    cos::Document document = page_with("[]");
    NewComment note = comment_of(kinds::StickyNote{NoteIcon::Comment, {100, 700}});
    auto index = add_comments(document, note, kContext);
    ASSERT_EQ(index, 0u);
    const cos::Dictionary dict = comment_at(document, 0);
    // The given point is the top left corner: a note placed at (100, 700) covers 20 units to the
    // right and 20 down.
    EXPECT_EQ(rect_of(document, dict), (std::vector<float>{100, 680, 120, 700}));
    EXPECT_EQ(cos::dict_get_int(dict, "F"), 28);
    EXPECT_FALSE(*cos::dict_get(dict, "Open")->as_bool());
    const cos::Dictionary popup = comment_at(document, 1);
    // The link is checked in both directions, here from the note to the pop-up and below from the
    // pop-up's Parent to the note.
    EXPECT_EQ(cos::dict_get_ref(dict, "Popup"), *page_annots(document, 3)[1].as_ref());
    EXPECT_EQ(cos::dict_get_name(popup, "Subtype"), "Popup");
    // Worked from the note's right edge 120 and top 700: left 120 + 10, bottom 700 - 120, right
    // 120 + 210, top unchanged.
    EXPECT_EQ(rect_of(document, popup), (std::vector<float>{130, 580, 330, 700}));
    EXPECT_EQ(cos::dict_get_ref(popup, "Parent"), *page_annots(document, 3)[0].as_ref());
}

// The same link is listed three times on purpose. The position counts entries in the array, not
// distinct objects, and the repeated entries must survive the rewrite.
TEST(AddComments, ReturnsThePositionAfterTheAnnotationsAlreadyThere) {
    cos::Document document = open_document(document_text(
        {"[5 0 R 5 0 R 5 0 R]"}, {"<< /Length 0 >> stream\n\nendstream",
                                  "<< /Type /Annot /Subtype /Link /Rect [0 0 1 1] >>"}));
    auto index = add_comments(document, comment_of(kinds::Rectangle{{0, 0}, {10, 10}}), kContext);
    EXPECT_EQ(index, 3u);
    EXPECT_EQ(page_annots(document, 3).size(), 4u);
}

TEST(AddComments, OpacityAuthorAndDateAreWrittenOnlyWhenTheyMeanSomething) {
    // -2 clamps to 0 and is written, since a fully transparent comment differs from the default. 7
    // clamps to 1, the default, and is left out just like 1 itself.
    const struct {
        double opacity;
        std::optional<double> written;
    } cases[] = {{1, std::nullopt}, {0.5, 0.5}, {-2, 0}, {7, std::nullopt}};
    for (const auto& c : cases) {
        cos::Document document = page_with();
        NewComment comment = comment_of(kinds::Oval{{0, 0}, {10, 10}});
        comment.opacity = c.opacity;
        comment.author.clear();
        comment.contents.clear();
        // The empty identifier and absent date, together with the cleared author, should leave out
        // all four keys checked below.
        ASSERT_TRUE(add_comments(document, comment, EditContext{"", std::nullopt}));
        const cos::Dictionary dict = comment_at(document, 0);
        const cos::Object* ca = cos::dict_get(dict, "CA");
        EXPECT_EQ(ca ? ca->as_number() : std::nullopt, c.written) << c.opacity;
        for (const char* key : {"T", "M", "CreationDate", "NM"}) {
            EXPECT_FALSE(cos::dict_contains(dict, key)) << key;
        }
        // Contents is the exception to the rule above: it is written even when empty. Checking the
        // value alone would not prove this, hence the separate test that the key exists.
        EXPECT_EQ(cos::dict_string_bytes(document, dict, "Contents"), "");
        EXPECT_TRUE(cos::dict_contains(dict, "Contents"));
    }
}

TEST(AddComments, RefusesUnusableRequestsBeforeAnyChange) {
    // Only the second corner varies. A corner of (0, 20) gives a rectangle with no width, which is
    // refused as empty.
    auto picture = [](Point b) {
        return kinds::PictureStamp{false, {0, 0}, b, {4, 0}, {1, 1}, "x"};
    };
    // Each case breaks one requirement and names the exact message. Some look valid at first
    // sight: the third polygon has three points, but they lie on one line, and the drawing with a
    // point at 1e8 has its only point out of range, so it counts as having none. The attachment
    // with a blank name also has no data, which works because the name is checked before the data
    // is touched.
    const struct {
        NewComment comment;
        std::string message;
    } cases[] = {
        {comment_of(kinds::Line{LineEnding::None, LineEnding::None, {0, 0}, {0.6, 0.6}}),
         "invalid line (too short)"},
        {comment_of(kinds::Polygon{false, {{0, 0}, {10, 10}}}),
         "invalid polygon (it needs three points)"},
        {comment_of(kinds::Polygon{false, {{0, 0}, {10, 0}, {20, 0}}}),
         "invalid polygon (it needs three points)"},
        {comment_of(kinds::Drawing{{{}, {}}}), "invalid drawing (no points)"},
        {comment_of(kinds::Drawing{{{{1e8, 0}}}}), "invalid drawing (no points)"},
        {comment_of(kinds::TextBox{12, {0, 0}, {0.5, 20}}), "invalid rectangle (too small)"},
        {comment_of(picture({0, 20})), "invalid rectangle (empty)"},
        {comment_of(kinds::TextMarkup{MarkupStyle::Highlight, {}}),
         "invalid text area (no quadrilaterals)"},
        {comment_of(kinds::InsertedText{{0, 0}, {0.5, 0.5}}), "invalid caret"},
        {comment_of(kinds::StickyNote{NoteIcon::Note, {NAN, 0}}), "invalid position"},
        {comment_of(kinds::Callout{LineEnding::None, {0, 0}, {50, 50}, {INFINITY, 0}, {0, 0}, 12}),
         "invalid callout"},
        {comment_of(kinds::FileAttachment{AttachmentIcon::PushPin, {0, 50}, "  ", {}}),
         "the attached file needs a name"},
        {[] {
             NewComment c = comment_of(kinds::Oval{{0, 0}, {10, 10}});
             // Finite but far too large for a number the document may hold, so it shows that the
             // colour check goes further than looking for NaN and infinity.
             c.colour[1] = 2e7;
             return c;
         }(),
         "invalid style"},
        {[] {
             NewComment c = comment_of(kinds::Oval{{0, 0}, {10, 10}});
             // The document has a single page, number 0. The message counts from one and so speaks
             // of page 2.
             c.page = 1;
             return c;
         }(),
         "page 2 does not exist"},
    };
    for (const auto& c : cases) {
        cos::Document document = page_with();
        // The number of objects stands for "no change": a comment, pop-up or embedded file stored
        // before the refusal would raise it.
        const auto before = cos::object_numbers(document).size();
        auto added = add_comments(document, c.comment, kContext);
        ASSERT_FALSE(added.has_value()) << c.message;
        EXPECT_EQ(added.error().message(), c.message);
        EXPECT_EQ(cos::object_numbers(document).size(), before) << c.message;
    }
}

TEST(AddComments, AcceptsTheSmallestShapesEachKindAllows) {
    const struct {
        NewCommentKind kind;
        std::vector<float> rect;
    } cases[] = {
        {kinds::PictureStamp{false, {0, 0}, {0.5, 20}, {4, 0}, {1, 1}, "x"}, {0, 0, 0.5, 20}},
        {kinds::ConnectedLines{LineEnding::None, LineEnding::None, {{0, 0}, {50, 0}}},
         {-2, -2, 52, 2}},
        {kinds::Line{LineEnding::None, LineEnding::None, {0, 0}, {100, 0}}, {-2, -2, 102, 2}},
        {kinds::Line{LineEnding::None, LineEnding::OpenArrow, {0, 0}, {100, 0}},
         {-14, -14, 114, 14}},
    };
    for (const auto& c : cases) {
        cos::Document document = page_with();
        ASSERT_TRUE(add_comments(document, comment_of(c.kind), kContext));
        EXPECT_EQ(rect_of(document, comment_at(document, 0)), c.rect);
    }
}

TEST(AddComments, TextBoxFontSizeAndColourAreClampedIntoItsDefaultAppearance) {
    // Zero and NaN are not usable sizes and fall back to 12, whereas 0.5 and 1000 are usable but
    // out of range and move to the nearest limit, 1 or 400.
    const struct {
        double size;
        const char* da;
    } cases[] = {{0, "1 0 0.25 rg /Helv 12 Tf"},
                 {0.5, "1 0 0.25 rg /Helv 1 Tf"},
                 {1000, "1 0 0.25 rg /Helv 400 Tf"},
                 {NAN, "1 0 0.25 rg /Helv 12 Tf"}};
    for (const auto& c : cases) {
        cos::Document document = page_with();
        NewComment box = comment_of(kinds::TextBox{c.size, {0, 0}, {100, 50}});
        // One component above the range, one below and one inside it, expected as 1 0 0.25 in each
        // string.
        box.colour = {1.5, -1, 0.25};
        ASSERT_TRUE(add_comments(document, box, kContext));
        EXPECT_EQ(cos::dict_string_bytes(document, comment_at(document, 0), "DA"), c.da);
    }
}

TEST(AddComments, AttachmentEmbedsTheFileUnderItsTrimmedName) {
    cos::Document document = page_with();
    NewComment file = comment_of(
        kinds::FileAttachment{AttachmentIcon::Paperclip,
                              {10, 50},
                              " report.txt ",
                              std::make_shared<const cos::Bytes>(cos::Bytes{'a', 'b', 'c'})});
    // Only with empty contents does the file name take their place, so the text set by comment_of
    // has to go first.
    file.contents.clear();
    ASSERT_TRUE(add_comments(document, file, kContext));
    const cos::Dictionary dict = comment_at(document, 0);
    EXPECT_EQ(dict_text(document, dict, "Contents"), "report.txt");
    // Follows the chain a reader would use: FS leads to the file specification, its EF entry to
    // the embedded stream, and the stream's Params to the size and date.
    const cos::Dictionary spec = stored(document, *cos::dict_get_ref(dict, "FS"));
    EXPECT_EQ(dict_text(document, spec, "F"), "report.txt");
    EXPECT_EQ(dict_text(document, spec, "UF"), "report.txt");
    const cos::Dictionary* files = cos::dict_get(spec, "EF")->as_dict();
    const cos::SharedObject data =
        cos::get_object(document, cos::dict_get_ref(*files, "F")->number);
    auto bytes = cos::decode_stream(*data->as_stream(), 100);
    ASSERT_TRUE(bytes.has_value());
    // Decoding must give back the original three bytes, which shows that the stream's filter entry
    // and its compressed data agree.
    EXPECT_EQ(*bytes, (cos::Bytes{'a', 'b', 'c'}));
    const cos::Dictionary* params = cos::dict_get(data->as_stream()->dict, "Params")->as_dict();
    // Size is the length of the original file, 3, and not that of the compressed data.
    EXPECT_EQ(cos::dict_get_int(*params, "Size"), 3);
    EXPECT_EQ(cos::dict_string_bytes(document, *params, "ModDate"), *kContext.date);
}

TEST(AddComments, RedactionOverlayIsCheckedAndWrittenOnlyWithText) {
    const Quad quad{10, 20, 50, 20, 10, 30, 50, 30};
    {
        cos::Document document = page_with();
        // A Greek alpha has no place in the encoding the overlay text is written with, so this
        // redaction must be refused.
        NewComment mark = comment_of(
            kinds::RedactionMark{10, {0, 0, 0}, 0, OverlayFont::Helv, false, {quad}, "\u03b1"});
        auto added = add_comments(document, mark, kContext);
        ASSERT_FALSE(added.has_value());
        EXPECT_TRUE(std::holds_alternative<AnnotError::Undrawable>(added.error().value));
        EXPECT_NE(added.error().message().find("the redaction's overlay text"), std::string::npos);
        // The same character in a text box is accepted, in the same document, which shows that the
        // refusal is limited to redactions and that the earlier one does not block later comments.
        NewComment box = comment_of(kinds::TextBox{12, {0, 0}, {100, 50}});
        box.contents = "\u03b1";
        EXPECT_TRUE(add_comments(document, box, kContext));
    }
    {
        cos::Document document = page_with();
        // Repeat and an alignment of 5 are set although there is no overlay text, to prove that
        // the text alone decides whether the overlay keys appear.
        NewComment mark =
            comment_of(kinds::RedactionMark{10, {0, 0, 0}, 5, OverlayFont::Helv, true, {quad}, ""});
        // Without a fill the redaction must still have an IC entry, expected as black below.
        mark.fill.reset();
        ASSERT_TRUE(add_comments(document, mark, kContext));
        const cos::Dictionary dict = comment_at(document, 0);
        for (const char* key : {"DA", "Q", "Repeat", "OverlayText"}) {
            EXPECT_FALSE(cos::dict_contains(dict, key)) << key;
        }
        EXPECT_EQ(dict_numbers(document, dict, "IC"), (std::vector<float>{0, 0, 0}));
        // Now with text: the alignment of 5 is held to 2, the highest value written for Q, and the
        // font and size appear in DA.
        mark = comment_of(
            kinds::RedactionMark{10, {0, 0, 0}, 5, OverlayFont::TiRo, false, {quad}, "gone"});
        ASSERT_TRUE(add_comments(document, mark, kContext));
        const cos::Dictionary with_text = comment_at(document, 1);
        EXPECT_EQ(cos::dict_get_int(with_text, "Q"), 2);
        EXPECT_EQ(cos::dict_string_bytes(document, with_text, "DA"), "0 0 0 rg /TiRo 10 Tf");
    }
}

// The decoded content of the comment's normal appearance.
std::string appearance_content(const cos::Document& document, const cos::Dictionary& comment) {
    // Expects AP and its N entry to exist, with N leading to a single stream rather than to a set
    // of states.
    const auto ap = cos::resolve_dict(document, *cos::dict_get(comment, "AP"));
    const cos::SharedObject normal = cos::resolve_object(document, *cos::dict_get(*ap, "N"));
    const auto bytes = cos::decode_stream(*normal->as_stream(), 1u << 24);
    // A stream that cannot be decoded gives an empty string, which then fails the search for a
    // font name in the calling test.
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

// Text boxes in a script the standard fonts lack write it in the fallback
// faces: each appearance names a composite font, and the face's program is
// stored once however many boxes use it.
TEST(AddComments, TextBoxesInAnotherScriptShareOneEmbeddedFace) {
    cos::Document document = page_with();
    // Two different Arabic words, so that the shared font program cannot be explained by both
    // boxes having the same text.
    for (const char* text : {"\u0633\u0644\u0627\u0645", "\u0645\u0631\u062d\u0628\u0627"}) {
        NewComment box = comment_of(kinds::TextBox{12, {0, 0}, {100, 50}});
        box.contents = text;
        ASSERT_TRUE(add_comments(document, box, kContext));
    }
    // Holds the object numbers of the font programs. Several descriptors naming one program count
    // once, while a second embedded copy would have its own number and make the size 2.
    std::set<std::uint32_t> programs;
    std::size_t composite_fonts = 0;
    for (const std::uint32_t number : cos::object_numbers(document)) {
        const cos::Dictionary* dict = dictionary_of(*cos::get_object(document, number));
        if (!dict) continue;
        if (const cos::Object* file = cos::dict_get(*dict, "FontFile2"); file && file->as_ref())
            programs.insert(file->as_ref()->number);
        // Only a lower bound is checked for these, because the boxes may share a composite font or
        // have one each; the number of programs is what must stay at one.
        if (cos::dict_get_name(*dict, "Subtype") == "Type0") ++composite_fonts;
    }
    EXPECT_EQ(programs.size(), 1u);
    EXPECT_GE(composite_fonts, 1u);
    for (std::size_t index = 0; index < 2; ++index) {
        const cos::Dictionary box = comment_at(document, index);
        // The absence of TSUndrawn, the font name in the content and the lack of question marks
        // together show that the text was really written in the fallback face and not replaced.
        EXPECT_FALSE(cos::dict_contains(box, "TSUndrawn")) << index;
        const std::string content = appearance_content(document, box);
        EXPECT_NE(content.find("/TSFull"), std::string::npos) << content;
        EXPECT_EQ(content.find('?'), std::string::npos) << content;
    }
}

TEST(AddComments, RotationKeysFollowThePageRotation) {
    // Page rotations outside 0 to 359 are brought into that range first: 450 becomes 90 and -90
    // becomes 270. A rotation of 0 must leave the key out, not write a zero.
    const struct {
        const char* page;
        std::optional<std::int64_t> rotate;
    } cases[] = {{"[] /Rotate 450", 90}, {"[] /Rotate 0", std::nullopt}, {"[] /Rotate -90", 270}};
    for (const auto& c : cases) {
        cos::Document document = page_with(c.page);
        // The stamp is added first and the text box second, so they are entries 0 and 1 below.
        // Each kind has its own rotation key.
        ASSERT_TRUE(add_comments(
            document, comment_of(kinds::StandardStamp{0, {0, 0}, {100, 40}, std::nullopt}),
            kContext));
        ASSERT_TRUE(
            add_comments(document, comment_of(kinds::TextBox{12, {0, 0}, {100, 40}}), kContext));
        EXPECT_EQ(cos::dict_get_int(comment_at(document, 0), "TSStampRotate"), c.rotate) << c.page;
        EXPECT_EQ(cos::dict_get_int(comment_at(document, 1), "TSTextRotate"), c.rotate) << c.page;
    }
}

TEST(AddComments, PictureStampNameAndFillSignFlagComeFromItsLabel) {
    // The cases separate the two conditions. "Initials" without an image gets neither key, and an
    // ordinary label gets neither even with one. "Init-ials" matches only after its hyphen is
    // stripped, which is enough for the rotation key but not for the fill-and-sign flag.
    const struct {
        const char* label;
        bool image;
        const char* name;
        bool fill_sign;
        bool rotate;
    } cases[] = {{"Signature", true, "TSCustomSignature", true, true},
                 {"My logo!", true, "TSCustomMylogo", false, false},
                 {"Initials", false, "TSCustomInitials", false, false},
                 {"Init-ials", true, "TSCustomInitials", false, true}};
    for (const auto& c : cases) {
        // The page is turned in every case, so an absent rotation key can only come from the label
        // or the image setting.
        cos::Document document = page_with("[] /Rotate 90");
        NewComment stamp =
            comment_of(kinds::PictureStamp{c.image, {0, 0}, {50, 50}, {4, 0}, {10, 10}, c.label});
        ASSERT_TRUE(add_comments(document, stamp, kContext)) << c.label;
        const cos::Dictionary dict = comment_at(document, 0);
        EXPECT_EQ(cos::dict_get_name(dict, "Name"), c.name);
        EXPECT_EQ(cos::dict_contains(dict, "TSFillSign"), c.fill_sign) << c.label;
        EXPECT_EQ(cos::dict_contains(dict, "TSPictureRotate"), c.rotate) << c.label;
        // comment_of sets a colour, yet a picture stamp must not carry it.
        EXPECT_FALSE(cos::dict_contains(dict, "C"));
    }
}

}  // namespace
}  // namespace ts::annot
