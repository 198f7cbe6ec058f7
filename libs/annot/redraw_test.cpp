/*
 * Tests how comments get their appearance streams, both singly after an edit and in the pass that
 * fills in missing ones. Comments are written as PDF text, opened, drawn and read back by object
 * number, counted from 4 on a one-page file. The pass tests hand an AppearanceCache to
 * draw_missing_appearances, then look at the returned copy and at what the cache holds, some of
 * them over two passes. Where the saved file matters it is checked with the qpdf command, which
 * must therefore be installed, and some tests also render the page and probe its pixels.
 */
#include "annot/redraw.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "annot/comment_list.hpp"
#include "annot/comment_model.hpp"
#include "annot/testing/annot_fixtures.hpp"
#include "annot/testing/appearance_checks.hpp"
#include "annot/testing/mupdf_page.hpp"
#include "cos/incremental_save.hpp"
#include "fonts/undrawn_marker.hpp"

namespace ts::annot {
namespace {

using testing::document_text;
using testing::open_document;

// The reference lasts until the next call on the same thread, which lets go of the object held
// here; after that only a document can keep it alive. Copy the dictionary to keep or change it.
// The object must be a dictionary or a stream, as the pointer is not checked for null.
const cos::Dictionary& dict_at(const cos::Document& document, std::uint32_t number) {
    static thread_local cos::SharedObject held;
    held = cos::get_object(document, number);
    return *dictionary_of(*held);
}

// A page (3) whose /Annots lists objects 4.. in order.
cos::Document with_annots(std::vector<std::string> annots) {
    std::string list = "[";
    // Two strings give "[4 0 R 5 0 R ]". Every string is listed, also one that is only an
    // appearance or an image; a pass skips those because they have no /Subtype it draws or are
    // already covered by the comment under test.
    for (std::size_t i = 0; i < annots.size(); ++i) list += fmt::format("{} 0 R ", 4 + i);
    return open_document(document_text({list + "]"}, annots));
}

TEST(RegenerateCommentAppearance, RefusesToDrawOverACharacterItCannotDraw) {
    // The texts are UTF-16 with a byte order mark. The second begins with a plain "e", which can
    // be drawn, so the message must name the first character that fails, not the first of the
    // text; being a combining mark, it is shown escaped.
    const struct {
        const char* contents;
        const char* message;
    } cases[] = {
        {"<FEFF4E2D>",
         "Tessolan can't redraw this comment: the standard fonts can't draw \"\xE4\xB8\xAD\" "
         "(U+4E2D) in the comment's text, which would then show as ? (the comment was left as it "
         "is)"},
        {"<FEFF00650F71>",
         "Tessolan can't redraw this comment: the standard fonts can't draw \"\\u{f71}\" (U+0F71) "
         "in the comment's text, which would then show as ? (the comment was left as it is)"},
    };
    for (const auto& c : cases) {
        // Object 5 is an empty dictionary, not a stream. That is enough for the check, which asks
        // only whether /AP has an /N before it protects what is there.
        auto document = with_annots(
            {fmt::format(
                 "<< /Subtype /FreeText /Rect [0 0 50 20] /AP << /N 5 0 R >> /Contents {} >>",
                 c.contents),
             "<< >>"});
        const auto refused = regenerate_comment_appearance(document, {4, 0});
        ASSERT_FALSE(refused.has_value()) << c.contents;
        EXPECT_EQ(refused.error().message(), c.message);
        EXPECT_TRUE(std::holds_alternative<AnnotError::Undrawable>(refused.error().value));
        // The check runs before anything is built or stored, so a refusal leaves no stray stream
        // and no changed comment behind.
        EXPECT_TRUE(document.changed_objects.empty());
    }
    // With the marker the appearance already shows "?": it is redrawn.
    auto marked =
        with_annots({"<< /Subtype /FreeText /Rect [0 0 50 20] /AP << /N 5 0 R >> "
                     "/Contents <FEFF4E2D> /TSUndrawn (x) >>",
                     "<< >>"});
    ASSERT_TRUE(regenerate_comment_appearance(marked, {4, 0}).has_value());
    // Only the presence of the marker lets the redraw through. Its old value x is not kept:
    // storing works out the first undrawable character from /Contents again and writes that.
    EXPECT_EQ(fonts::read_undrawn_marker(dict_at(marked, 4)), U'\u4E2D');
}

TEST(RegenerateCommentAppearance, StoresTheNewStreamAsTheOnlyNormalAppearance) {
    // /D and /R would go on showing the old drawing on press and hover, and /AS would pick a state
    // from an /N that is now a single stream, so all three go. The marker goes too, as a square
    // has no text that fails. /Extra is unknown to the code and must survive.
    auto document =
        with_annots({"<< /Subtype /Square /Rect [0 0 50 20] /C [1 0 0] /AS /On /TSUndrawn (x) "
                     "/AP << /N 5 0 R /D 5 0 R /R 5 0 R /Extra 1 >> >>",
                     "<< >>"});
    ASSERT_TRUE(regenerate_comment_appearance(document, {4, 0}).has_value());
    const cos::Dictionary& square = dict_at(document, 4);
    EXPECT_FALSE(cos::dict_contains(square, "AS"));
    EXPECT_FALSE(cos::dict_contains(square, "TSUndrawn"));
    const cos::Dictionary* ap = cos::dict_get(square, "AP")->as_dict();
    ASSERT_TRUE(ap);
    ASSERT_EQ(ap->size(), 2u);
    // Setting a key that exists keeps its place, so /N stays ahead of /Extra.
    EXPECT_EQ(ap->entries[0].key, "N");
    EXPECT_EQ(ap->entries[1].key, "Extra");
    const auto normal = cos::dict_get_ref(*ap, "N");
    ASSERT_TRUE(normal);
    // The new drawing gets an object of its own. Object 5 is not overwritten, since other objects
    // may still name it.
    EXPECT_NE(normal->number, 5u);
    EXPECT_TRUE(cos::get_object(document, normal->number)->as_stream());
}

TEST(RegenerateCommentAppearance, KindsItCannotDrawAndObjectsThatAreNoComments) {
    // Object 5 is the bare number 7. It is read as an empty dictionary, so no subtype is known and
    // the second message starts with a blank where "Sound" stands in the first.
    auto document = with_annots({"<< /Subtype /Sound /Rect [0 0 5 5] >>", "7"});
    const auto sound = regenerate_comment_appearance(document, {4, 0});
    ASSERT_FALSE(sound.has_value());
    EXPECT_EQ(sound.error().message(),
              "Sound comments can't be restyled yet (their appearance can't be regenerated)");
    const auto number = regenerate_comment_appearance(document, {5, 0});
    ASSERT_FALSE(number.has_value());
    EXPECT_EQ(number.error().message(),
              " comments can't be restyled yet (their appearance can't be regenerated)");
    const cos::Stream stream = cos::new_stream({}, {});
    // Storing checks the target before it adds the stream, so this failure comes from object 5
    // itself and not from the empty comment passed along.
    const auto stored = store_comment_appearance(document, {5, 0}, {}, stream);
    ASSERT_FALSE(stored.has_value());
    EXPECT_EQ(stored.error().message(), cos::PdfError::not_dictionary({5, 0}).message());
}

TEST(RegenerateCommentAppearance, APictureStampKeepsItsTurn) {
    // The old appearance is a quarter turn. The rebuild draws the picture upright and then copies
    // the old /Matrix over, which it does only for comments with /TSPicture.
    auto document = with_annots(
        {"<< /Subtype /Stamp /Rect [0 0 50 20] /TSPicture 6 0 R /TSPictureImage true "
         "/AP << /N 5 0 R >> >>",
         "<< /Matrix [0 1 -1 0 0 0] /Length 0 >> stream\n\nendstream", "<< /Subtype /Image >>"});
    ASSERT_TRUE(regenerate_comment_appearance(document, {4, 0}).has_value());
    const auto normal =
        cos::dict_get_ref(*cos::dict_get(dict_at(document, 4), "AP")->as_dict(), "N");
    const cos::SharedObject stream = cos::get_object(document, normal->number);
    const cos::Object* matrix = cos::dict_get(stream->as_stream()->dict, "Matrix");
    ASSERT_TRUE(matrix);
    // The second number of the matrix tells the two apart: 1 for this quarter turn, 0 for an
    // unturned picture.
    EXPECT_EQ(matrix->as_array()->at(1).as_number(), 1.0);
}

TEST(RegenerateOrRestore, APreviousDictionaryReturnsOnFailure) {
    auto document = with_annots({"<< /Subtype /Line /Rect [0 0 5 5] /L [0 0 5 5] >>"});
    // This differs from the stored line on purpose, so the test can tell a restored dictionary
    // from one that was merely left alone. The line has no appearance, so the check lets it pass
    // and the failure comes from the build.
    const cos::Dictionary previous = testing::parsed_dict("<< /Subtype /Line /NM (before) >>");
    const auto failed = regenerate_or_restore(document, {4, 0}, previous);
    ASSERT_FALSE(failed.has_value());
    EXPECT_TRUE(cos::dictionaries_equal(dict_at(document, 4), previous));
}

// Square, highlight, text box, ink and note without /AP, a square with one,
// a pop-up, a link, a widget and a direct square.
std::string missing_appearances_file() {
    // The objects get numbers 4 to 13 in the order given. Tests count on 4 to 8 being the ones to
    // draw, on 9 having 13 as its appearance, and on the last square having no number at all,
    // which leaves a pass nothing to store under.
    return document_text(
        {"[4 0 R 5 0 R 6 0 R 7 0 R 8 0 R 9 0 R 10 0 R 11 0 R 12 0 R "
         "<< /Subtype /Square /Rect [0 0 5 5] /C [0 0 0] >>]"},
        {"<< /Type /Annot /Subtype /Square /Rect [40 200 140 260] /C [1 0 0] /BS << /W 4 >> >>",
         "<< /Type /Annot /Subtype /Highlight /Rect [40 100 240 120] /C [1 1 0] "
         "/QuadPoints [40 120 240 120 40 100 240 100] >>",
         "<< /Type /Annot /Subtype /FreeText /Rect [150 200 290 260] /DA (0 0 1 rg /Helv 10 Tf) "
         "/Contents (Missing appearance) >>",
         "<< /Type /Annot /Subtype /Ink /Rect [40 20 240 80] /C [0 0 1] "
         "/InkList [[50 30 100 70 150 30 200 70]] >>",
         "<< /Type /Annot /Subtype /Text /Rect [250 20 270 40] /Contents (Note) >>",
         "<< /Type /Annot /Subtype /Square /Rect [0 0 5 5] /AP << /N 13 0 R >> >>",
         "<< /Type /Annot /Subtype /Popup /Rect [0 0 5 5] >>",
         "<< /Type /Annot /Subtype /Link /Rect [0 0 5 5] >>",
         "<< /Type /Annot /Subtype /Widget /Rect [0 0 5 5] /FT /Tx >>",
         "<< /Subtype /Form /BBox [0 0 5 5] /Length 0 >> stream\n\nendstream"});
}

bool qpdf_checks_redrawn(const cos::Bytes& bytes) {
    // The process id keeps test runs side by side from writing the same file. Two threads of one
    // process would still share the name.
    const auto path =
        std::filesystem::temp_directory_path() / fmt::format("ts-annot-check-{}.pdf", ::getpid());
    // The stream is a temporary, closed at the end of this statement, so the bytes are on disk
    // before qpdf reads them.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    const int status =
        std::system(fmt::format("qpdf --check '{}' >/dev/null 2>&1", path.string()).c_str());
    std::filesystem::remove(path);
    // Only a normal exit with status 0 passes. Warnings from qpdf give another status and fail the
    // test, as does a shell that can't find the command.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A text box whose text needs the fallback faces is drawn into the copy,
// which takes the faces' fonts; it is drawn again by each pass, not cached,
// as its fonts live in that copy alone.
TEST(DrawMissingAppearances, TextInAFallbackFaceIsDrawnIntoTheCopyWithItsFont) {
    const cos::Document document = with_annots(
        {"<< /Type /Annot /Subtype /FreeText /Rect [10 10 150 40] /DA (0 g /Helv 12 Tf) "
         "/Contents <FEFF03C000200633064406270645> >>"});
    AppearanceCache cache;
    const auto drawn = draw_missing_appearances(document, cache);
    ASSERT_TRUE(drawn);
    EXPECT_TRUE(document.changed_objects.empty());
    // The same id in another copy would need fonts that copy doesn't have, so nothing may be kept
    // for a later pass.
    EXPECT_TRUE(cache.streams.empty());
    const cos::Dictionary& box = dict_at(*drawn, 4);
    EXPECT_FALSE(cos::dict_contains(box, "TSUndrawn"));
    const auto normal = cos::dict_get_ref(*cos::dict_get(box, "AP")->as_dict(), "N");
    ASSERT_TRUE(normal);
    const cos::Stream& stream = *cos::get_object(*drawn, normal->number)->as_stream();
    const std::string content = testing::stream_content(stream);
    EXPECT_EQ(content.find('?'), std::string::npos) << content;
    const cos::Dictionary& fonts =
        *cos::dict_get(*cos::dict_get(stream.dict, "Resources")->as_dict(), "Font")->as_dict();
    std::size_t embedded = 0;
    // A face is embedded only if the text uses it, so each one found must also be selected in the
    // content. The blank after the key keeps a name such as TSFull1 from matching TSFull10.
    for (const auto& entry : fonts.entries) {
        if (!entry.key.starts_with("TSFull")) continue;
        ++embedded;
        EXPECT_NE(content.find("/" + entry.key + " "), std::string::npos) << content;
        EXPECT_TRUE(entry.value.as_ref()) << entry.key;
    }
    EXPECT_EQ(embedded, 2u) << "Inter for the pi, Noto Sans Arabic for the word";
    const auto saved = cos::save_update(*drawn, {});
    ASSERT_TRUE(saved.has_value());
    EXPECT_TRUE(qpdf_checks_redrawn(*saved));
}

// The normal appearance /AP /N of annotation `number`.
std::uint32_t normal_of(const cos::Document& document, std::uint32_t number) {
    // Returns 0 when there is no normal appearance, since object 0 is never a usable object in a
    // PDF. /AP must be a direct dictionary, as storing writes it; a reference would also give 0.
    const cos::Object* ap = cos::dict_get(dict_at(document, number), "AP");
    const auto normal = ap && ap->as_dict() ? cos::dict_get_ref(*ap->as_dict(), "N") : std::nullopt;
    return normal ? normal->number : 0;
}

// Comments that draw alike (notes of one icon and colour, wherever they sit
// and however large, as the icon is fitted to /Rect) name one stream; the
// page draws exactly as with a stream of its own for each, stored one by one.
TEST(DrawMissingAppearances, CommentsDrawnAlikeShareOneStreamAndDrawTheSame) {
    const auto note = [](const char* rect, const char* rest) {
        return fmt::format("<< /Type /Annot /Subtype /Text /Rect [{}] {} >>", rect, rest);
    };
    // Entries 0, 1, 4 and 5 have the same icon and colour and must share, though their text and
    // place differ and entry 4 is 200 by 40 instead of 20 by 20. Entry 2 differs in colour and
    // entry 3 in icon, so each needs another stream.
    const std::vector<std::string> annots = {
        note("100 200 120 220", "/Name /Comment /C [1 0.8 0] /Contents (one)"),
        note("110 205 130 225", "/Name /Comment /C [1 0.8 0] /Contents (two)"),
        note("100 200 120 220", "/Name /Comment /C [0 0 1] /Contents (blue)"),
        note("100 200 120 220", "/Name /Note /C [1 0.8 0]"),
        note("60 150 260 190", "/Name /Comment /C [1 0.8 0]"),
        note("105 200 125 220", "/Name /Comment /C [1 0.8 0] /Contents (three)"),
    };
    const cos::Document document = with_annots(annots);
    AppearanceCache cache;
    const auto drawn = draw_missing_appearances(document, cache);
    ASSERT_TRUE(drawn);
    std::vector<std::uint32_t> normals;
    for (std::uint32_t number = 4; number < 4 + annots.size(); ++number)
        normals.push_back(normal_of(*drawn, number));
    ASSERT_NE(normals[0], 0u);
    EXPECT_EQ(normals[1], normals[0]);
    EXPECT_EQ(normals[4], normals[0]);
    EXPECT_EQ(normals[5], normals[0]);
    for (const std::size_t other : {2, 3}) {
        EXPECT_NE(normals[other], 0u) << other;
        EXPECT_NE(normals[other], normals[0]) << other;
    }

    // The other way: each comment given its own stream as an edit stores it.
    cos::Document one_by_one = cos::copy_document(document);
    // The comment is read from the untouched source and stored into the other copy, so no drawing
    // sees the result of an earlier one.
    for (std::uint32_t number = 4; number < 4 + annots.size(); ++number) {
        const cos::Dictionary comment = dict_at(document, number);
        auto stream = build_comment_appearance(document, comment);
        ASSERT_TRUE(stream) << number;
        ASSERT_TRUE(store_comment_appearance(one_by_one, {number, 0}, comment, std::move(*stream)));
        const cos::SharedObject own = cos::get_object(one_by_one, normal_of(one_by_one, number));
        const cos::SharedObject shared = cos::get_object(*drawn, normal_of(*drawn, number));
        ASSERT_TRUE(own->as_stream() && shared->as_stream()) << number;
        EXPECT_TRUE(
            std::ranges::equal(own->as_stream()->raw_bytes(), shared->as_stream()->raw_bytes()))
            << number;
    }
    const auto shared_file = cos::save_update(*drawn, {});
    const auto own_file = cos::save_update(one_by_one, {});
    ASSERT_TRUE(shared_file && own_file);
    EXPECT_TRUE(qpdf_checks_redrawn(*shared_file));
    const auto shared_page =
        testing::render_first_page(std::string(shared_file->begin(), shared_file->end()));
    const auto own_page =
        testing::render_first_page(std::string(own_file->begin(), own_file->end()));
    ASSERT_FALSE(shared_page.failed || own_page.failed);
    // The point lies in the middle of the first note. Without this probe two blank pages would
    // count as equal below.
    EXPECT_TRUE(shared_page.inked(110, 210));
    EXPECT_TRUE(shared_page.rgb == own_page.rgb) << "the shared stream draws differently";
}

TEST(DrawMissingAppearances, DrawsEachCommentWithoutOneOnceAndSavesAValidFile) {
    const cos::Document document = open_document(missing_appearances_file());
    AppearanceCache cache;
    const auto drawn = draw_missing_appearances(document, cache);
    ASSERT_TRUE(drawn);
    EXPECT_TRUE(document.changed_objects.empty());  // the document given is left alone
    for (std::uint32_t number = 4; number <= 12; ++number) {
        const bool expected = number <= 8;
        const cos::Dictionary& annot = dict_at(*drawn, number);
        const cos::Object* ap = cos::dict_get(annot, "AP");
        // Object 9 does have an /AP /N, the one it came with, so it is left out by number; 10 to
        // 12 must have none, as pop-ups, links and widgets are not drawn here.
        EXPECT_EQ(ap && cos::dict_get_ref(*ap->as_dict(), "N") && number != 9, expected) << number;
    }
    // One entry for each of objects 4 to 8. The direct square adds none, because the cache key is
    // made from an object number.
    EXPECT_EQ(cache.streams.size(), 5u);
    EXPECT_GT(cache.total, 0u);
    const auto saved = cos::save_update(*drawn, {});
    ASSERT_TRUE(saved.has_value());
    EXPECT_TRUE(qpdf_checks_redrawn(*saved));
    // The saved file needs nothing more, and reads the same comments.
    const cos::Document reopened =
        testing::open_document(std::string(saved->begin(), saved->end()));
    AppearanceCache fresh;
    // The direct square still lacks an appearance in the saved file, but a pass can't store one
    // for it, so it does not count as work left.
    EXPECT_FALSE(draw_missing_appearances(reopened, fresh));
    EXPECT_EQ(read_comment_list(reopened).size(), read_comment_list(document).size());

    // A second pass over the original document takes every stream from the
    // cache: the same data, nothing built.
    const std::uint64_t total = cache.total;
    // The source itself never got the appearances, so the pass still has to make a copy and store
    // into it. The cache saves only the drawing.
    const auto again = draw_missing_appearances(document, cache);
    ASSERT_TRUE(again);
    EXPECT_EQ(cache.total, total);
    for (std::uint32_t number = 4; number <= 8; ++number) {
        const auto first =
            cos::dict_get_ref(*cos::dict_get(dict_at(*drawn, number), "AP")->as_dict(), "N");
        const auto second =
            cos::dict_get_ref(*cos::dict_get(dict_at(*again, number), "AP")->as_dict(), "N");
        EXPECT_EQ(cos::get_object(*drawn, first->number)->as_stream()->data,
                  cos::get_object(*again, second->number)->as_stream()->data)
            << number;
    }
}

// Producers often write a /Rect that does not hold a comment's points: the
// drawing follows the points, and /Rect grows to hold it, so no stroke or
// mark is cut off at the old /Rect.
TEST(DrawMissingAppearances, StrokesAndMarksPastTheRectAreDrawnWhole) {
    struct Case {
        std::string annot;
        std::vector<std::pair<int, int>> inked;  // page points, y up
    };
    // The ink's second stroke runs to 250, 250 while /Rect ends at 100, 100. The new /BBox holds
    // all of /Rect and reaches past it, so it becomes the /Rect; otherwise a reader would shrink
    // the drawing to fit the old box. The probes lie on both sides of the old edge.
    const Case cases[] = {
        {"<< /Type /Annot /Subtype /Ink /C [0 0 0] /BS << /W 2 >> /Rect [50 50 100 100] "
         "/InkList [[60 60 90 90] [150 150 250 250]] >>",
         {{75, 75}, {200, 200}, {245, 245}}},
        {"<< /Type /Annot /Subtype /Highlight /C [1 1 0] /Rect [20 200 60 215] /QuadPoints [20 "
         "215 280 215 20 200 280 200] >>",
         {{30, 207}, {270, 207}}},
        {"<< /Type /Annot /Subtype /StrikeOut /C [1 0 0] /Rect [20 150 60 165] /QuadPoints [20 "
         "165 280 165 20 150 280 150] >>",
         {{30, 156}, {270, 156}}},
        {"<< /Type /Annot /Subtype /Line /C [0 0 1] /BS << /W 2 >> /Rect [20 15 60 25] /L [20 20 "
         "280 20] /LE [/None /OpenArrow] >>",
         {{30, 20}, {270, 20}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.annot);
        const cos::Document document = with_annots({c.annot});
        AppearanceCache cache;
        const auto drawn = draw_missing_appearances(document, cache);
        ASSERT_TRUE(drawn);
        const auto saved = cos::save_update(*drawn, {});
        ASSERT_TRUE(saved.has_value());
        EXPECT_TRUE(qpdf_checks_redrawn(*saved));
        const testing::RenderedPage page =
            testing::render_first_page(std::string(saved->begin(), saved->end()));
        ASSERT_FALSE(page.failed);
        for (const auto& [x, y] : c.inked) EXPECT_TRUE(page.inked(x, y)) << x << " " << y;
        // /Rect holds the drawing: the appearance is mapped onto it unscaled.
        const auto rect = number_array(dict_at(*drawn, 4), "Rect");
        ASSERT_TRUE(rect && rect->size() == 4);
        for (const auto& [x, y] : c.inked) {
            EXPECT_TRUE(x >= (*rect)[0] && x <= (*rect)[2] && y >= (*rect)[1] && y <= (*rect)[3]);
        }
    }
}

TEST(DrawMissingAppearances, AnAnnotationListedManyTimesIsDrawnOnce) {
    // Two pages take objects 3 and 4, so the square is object 5. It is listed four times, three on
    // one page and once on the other, and repeats are dropped by number and generation over the
    // whole file, not page by page.
    const cos::Document document = open_document(document_text(
        {"[5 0 R 5 0 R 5 0 R]", "[5 0 R]"}, {"<< /Subtype /Square /Rect [0 0 5 5] /C [0 0 0] >>"}));
    AppearanceCache cache;
    const auto drawn = draw_missing_appearances(document, cache);
    ASSERT_TRUE(drawn);
    // The square and one appearance stream.
    EXPECT_EQ(drawn->changed_objects.size(), 2u);
}

TEST(DrawMissingAppearances, NothingToDraw) {
    AppearanceCache cache;
    // The square is passed over because its /AP has the key /N, whatever that key holds. The sound
    // has no appearance, but none can be built for it, and a failed build leaves nothing in the
    // cache.
    EXPECT_FALSE(draw_missing_appearances(
        with_annots({"<< /Subtype /Square /Rect [0 0 5 5] /AP << /N null >> >>",
                     "<< /Subtype /Sound /Rect [0 0 5 5] >>"}),
        cache));
    // A catalog without /Pages has no page to walk, which must give no copy instead of an error.
    cos::testing::PdfBuilder pdf;
    pdf.object(1, "<< /Type /Catalog >>");
    pdf.startxref(pdf.table(pdf.all_objects(), "/Size 2 /Root 1 0 R"));
    EXPECT_FALSE(draw_missing_appearances(open_document(pdf.str()), cache));
    EXPECT_TRUE(cache.streams.empty());
}

TEST(DrawMissingAppearances, OnePassDrawsNoMoreThanItsContentBudget) {
    // Each cloud asks far more than one appearance may hold and is given up
    // at that cap, spending what it drew; three of them spend a budget of two
    // caps, so the square after them is left for a later pass while the one
    // before them is drawn.
    std::string vertices;
    // The points alternate between two corners, so an edge is about 1.4 million points long and
    // its cloud border needs a vast number of arcs.
    for (int i = 0; i < 16; ++i) vertices += i % 2 ? " 0 1000000" : " 1000000 0";
    const std::string cloud =
        "<< /Subtype /Polygon /Rect [0 0 1 1] /C [0 0 0] /BE << /S /C >> /Vertices [" + vertices +
        "] >>";
    const std::string square = "<< /Subtype /Square /Rect [0 0 5 5] /C [1 0 0] >>";
    const cos::Document document = with_annots({square, cloud, cloud, cloud, square});
    const std::uint64_t budget = 2 * kMaxAppearanceContent;
    AppearanceCache cache;
    const auto drawn = draw_missing_appearances(document, cache, budget);
    ASSERT_TRUE(drawn);
    const auto has_ap = [&](std::uint32_t number) {
        return cos::dict_contains(dict_at(*drawn, number), "AP");
    };
    // A comment may use at most one cap or what is left of the budget, whichever is less. The
    // clouds fail but their content still counts as spent, so the last square finds the budget
    // used up, though it is as small as the first.
    const bool expected[] = {true, false, false, false, false};
    for (std::uint32_t i = 0; i < 5; ++i) EXPECT_EQ(has_ap(4 + i), expected[i]) << i;
    EXPECT_EQ(cache.streams.size(), 1u);
}

// The appearance stream stored for annotation `number` in a drawn copy.
const cos::Stream& stored_appearance(const cos::Document& drawn, std::uint32_t number) {
    // As with dict_at, the stream is held here only until the next call on this thread. The
    // annotation must already have an /AP with a reference as /N, since neither is checked.
    static thread_local cos::SharedObject held;
    const auto normal =
        cos::dict_get_ref(*cos::dict_get(dict_at(drawn, number), "AP")->as_dict(), "N");
    held = cos::get_object(drawn, normal->number);
    return *held->as_stream();
}

// Returns a copy of the bytes as stored, without decoding them, so the result outlives the next
// call of stored_appearance.
std::string stream_bytes(const cos::Stream& stream) {
    const auto raw = stream.raw_bytes();
    return std::string(raw.begin(), raw.end());
}

// A pass after an edit takes from the cache the appearances of the comments
// the edit left alone and draws again the one it replaced, as a pass with an
// empty cache draws it; the replaced stream no longer counts in the total.
TEST(DrawMissingAppearances, APassAfterAnEditDrawsAgainOnlyTheCommentsItReplaced) {
    const std::string black = "<< /Subtype /Square /Rect [0 0 5 5] /C [0 0 0] >>";
    const cos::Document document = with_annots({black, black});
    AppearanceCache cache;
    const auto first = draw_missing_appearances(document, cache);
    ASSERT_TRUE(first);
    // The squares look alike and share one stream, yet the cache has an entry for each, and the
    // stream's size is counted once per entry. With s bytes of content the total is 2s.
    ASSERT_EQ(cache.streams.size(), 2u);

    cos::Document edited = cos::copy_document(document);
    cos::Dictionary red = dict_at(document, 5);
    cos::dict_set(red, "C",
                  cos::Object(cos::Array{cos::Object::integer(1), cos::Object::integer(0),
                                         cos::Object::integer(0)}));
    // A cache entry is matched by the address of the comment it was drawn from. Setting object 5
    // gives it a new one, so its entry no longer fits, while the one for object 4 still does.
    cos::set_object(edited, 5, 0, std::move(red));
    const auto again = draw_missing_appearances(edited, cache);
    ASSERT_TRUE(again);
    AppearanceCache empty;
    const auto fresh = draw_missing_appearances(edited, empty);
    ASSERT_TRUE(fresh);

    EXPECT_EQ(stored_appearance(*again, 4).data, stored_appearance(*first, 4).data);
    const std::string redrawn = stream_bytes(stored_appearance(*again, 5));
    EXPECT_NE(redrawn, stream_bytes(stored_appearance(*first, 5)));
    EXPECT_EQ(redrawn, stream_bytes(stored_appearance(*fresh, 5)));
    const auto saved = cos::save_update(*again, {});
    const auto saved_fresh = cos::save_update(*fresh, {});
    ASSERT_TRUE(saved && saved_fresh);
    // Whole files are compared, so taking a stream from the cache must not alter object numbers or
    // their order either.
    EXPECT_EQ(*saved, *saved_fresh);
    EXPECT_EQ(cache.streams.size(), 2u);
    // The stale entry is taken off before the new one is added: 2s - s + r = s + r for a red
    // stream of r bytes, the same as a cache that began empty.
    EXPECT_EQ(cache.total, empty.total);
}

TEST(DrawMissingAppearances, ACacheFullOfEntriesIsEmptiedFirst) {
    AppearanceCache cache;
    // The keys can't meet the one of the square, which is 4 << 16 = 262144: after 0 the next key
    // is already 1 << 40. The pass therefore finds no hit and has to make room. The null comments
    // are never compared for the same reason.
    for (std::uint64_t i = 0; i < kAppearanceCacheEntries; ++i)
        cache.streams.emplace(
            i << 40, CachedAppearance{nullptr, std::make_shared<const cos::Object>(cos::Stream{})});
    cache.total = 5;
    ASSERT_TRUE(draw_missing_appearances(
        with_annots({"<< /Subtype /Square /Rect [0 0 5 5] /C [0 0 0] >>"}), cache));
    EXPECT_EQ(cache.streams.size(), 1u);
    // The starting total of 5 must be dropped along with the entries; if it were kept, the sum
    // would come out 5 bytes too high.
    EXPECT_EQ(cache.total, cache.streams.begin()->second.stream->as_stream()->raw_bytes().size());
}

}  // namespace
}  // namespace ts::annot
