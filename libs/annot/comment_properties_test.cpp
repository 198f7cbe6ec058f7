/*
 * Runs the comment edits on small PDFs built in memory and reads the annotation back afterwards.
 * Besides style, fill and font size it covers locking, text, note icons and checkmarks. Refusals
 * are checked by their message, and in the lock and style tests also by an empty
 * `changed_objects`, which shows that nothing was written before the refusal.
 */
#include "annot/comment_properties.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "annot/comment_lock.hpp"
#include "annot/comment_model.hpp"
#include "annot/comment_text.hpp"
#include "annot/testing/annot_fixtures.hpp"

namespace ts::annot {
namespace {

using testing::document_text;
using testing::open_document;

const EditContext kPropertiesContext{"p1", "D:20261219"};

// Builds a document whose page lists object 4 as its one annotation, with the given dictionary as
// that object. This is why the edits address page 0, index 0 and the results are read through
// `annot_4`.
cos::Document with_annot(std::string annot) {
    return open_document(document_text({"[4 0 R]"}, {std::move(annot)}));
}

using testing::annot_4;

using Edit = std::function<AnnotResult<void>(cos::Document&)>;

// Changes of look and author must respect the lock, while text edits, unlocking and checkmarks go
// through.
TEST(CommentEdits, LockRefusesLookAndAuthorChangesButNotTextFlagsOrMarks) {
    const struct {
        const char* name;
        Edit edit;
        bool refused;
    } cases[] = {
        {"properties",
         [](cos::Document& d) {
             return set_comment_properties(d, 0, 0, {Rgb{0, 1, 0}}, kPropertiesContext);
         },
         true},
        {"fill",
         [](cos::Document& d) {
             return set_comment_fill(d, 0, 0, Rgb{0, 1, 0}, kPropertiesContext);
         },
         true},
        {"font size",
         [](cos::Document& d) { return set_comment_font_size(d, 0, 0, 10, kPropertiesContext); },
         true},
        {"author",
         [](cos::Document& d) {
             // Only the author is passed, without an icon, so the refusal comes from the lock and
             // not from the rule that icons are for sticky notes.
             return set_note_icon(d, 0, 0, "Bo", std::nullopt, std::nullopt, kPropertiesContext);
         },
         true},
        {"text",
         [](cos::Document& d) { return edit_comment_text(d, 0, 0, "new", kPropertiesContext); },
         false},
        {"unlock", [](cos::Document& d) { return set_comment_locked(d, 0, 0, false); }, false},
        {"checkmark",
         [](cos::Document& d) -> AnnotResult<void> {
             // `set_checkmark` returns the index of the new reply; the index is dropped here to
             // fit the common `Edit` signature.
             auto at = set_checkmark(d, 0, 0, true, "", kPropertiesContext);
             if (!at) return std::unexpected(at.error());
             return {};
         },
         false},
    };
    for (const auto& c : cases) {
        // Each case gets a fresh document, otherwise the unlock or the new text of one case would
        // leak into the next. /F 132 is 128 (locked) plus 4 (print).
        cos::Document document = with_annot(
            "<< /Subtype /FreeText /F 132 /Rect [0 0 100 40] /DA (0 0 0 rg /Helv 12 Tf) "
            "/Contents (old) >>");
        auto result = c.edit(document);
        EXPECT_EQ(!result.has_value(), c.refused) << c.name;
        if (c.refused) {
            EXPECT_EQ(result.error().message(), "the comment is locked") << c.name;
            EXPECT_TRUE(document.changed_objects.empty()) << c.name;
        }
    }
}

// Each case breaks a different check. A square takes no endings even when two are given, a line
// needs two and gets one, and the widget fails although its colour is valid.
TEST(SetCommentProperties, ChecksBeforeAnyChange) {
    const struct {
        const char* annot;
        StyleChange change;
        const char* message;
    } cases[] = {
        {"<< /Subtype /Square /Rect [0 0 10 10] >>", {Rgb{0, NAN, 0}}, "invalid style"},
        {"<< /Subtype /Square /Rect [0 0 10 10] >>", {std::nullopt, INFINITY}, "invalid style"},
        {"<< /Subtype /Square /Rect [0 0 10 10] >>",
         {std::nullopt, std::nullopt, std::nullopt,
          std::vector{LineEnding::Circle, LineEnding::None}},
         "this comment has no line endings to change"},
        {"<< /Subtype /Line /Rect [0 0 10 10] /L [0 0 10 10] /C [0 0 1] >>",
         {std::nullopt, std::nullopt, std::nullopt, std::vector{LineEnding::Circle}},
         "this comment has no line endings to change"},
        {"<< /Subtype /Widget /Rect [0 0 10 10] >>",
         {Rgb{0, 0, 0}},
         "Widget comments can't be restyled"},
    };
    for (const auto& c : cases) {
        cos::Document document = with_annot(c.annot);
        auto result = set_comment_properties(document, 0, 0, c.change, kPropertiesContext);
        ASSERT_FALSE(result) << c.message;
        // Compares by substring, so a message may hold more than the expected words.
        EXPECT_NE(result.error().message().find(c.message), std::string::npos)
            << result.error().message();
        EXPECT_TRUE(document.changed_objects.empty()) << c.message;
    }
}

TEST(SetCommentProperties, WritesStyleAndGrowsALineForItsEndings) {
    cos::Document document = with_annot(
        "<< /Subtype /Line /Rect [-2 -2 102 2] /L [0 0 100 0] /C [1 0 0] /CA 0.5 /Border [0 0 1] "
        ">>");
    // The values lie partly at or outside the limits: colour components 2 and -1 must become 1 and
    // 0, and opacity 1 must remove the /CA of 0.5. The new width must also replace /Border. One
    // ending of None beside an arrow is enough to make the rectangle grow.
    StyleChange change{Rgb{2, 0.5, -1}, 1.0, 2.0,
                       std::vector{LineEnding::None, LineEnding::OpenArrow}};
    ASSERT_TRUE(set_comment_properties(document, 0, 0, change, kPropertiesContext));
    const cos::Dictionary dict = annot_4(document);
    EXPECT_EQ(dict_numbers(document, dict, "C"), (std::vector<float>{1, 0.5, 0}));
    EXPECT_FALSE(cos::dict_contains(dict, "CA"));
    EXPECT_FALSE(cos::dict_contains(dict, "Border"));
    EXPECT_EQ(cos::dict_get(dict, "LE")->as_array()->at(1).as_name()->bytes, "OpenArrow");
    // e = 3·2 + 6 + 1 + 1 = 14 around the points.
    EXPECT_EQ(dict_numbers(document, dict, "Rect"), (std::vector<float>{-14, -14, 114, 14}));
    EXPECT_TRUE(cos::dict_contains(dict, "AP"));
}

TEST(SetCommentFill, OnlyFillableKindsAndTextBoxesTakeTheBackground) {
    cos::Document document = with_annot(
        "<< /Subtype /FreeText /Rect [0 0 100 40] /DA (0 0 0 rg /Helv 12 Tf) /Contents (x) >>");
    // The background of a text box must land in /C, and passing no colour must remove the entry
    // again.
    ASSERT_TRUE(set_comment_fill(document, 0, 0, Rgb{0, 0, 1}, kPropertiesContext));
    EXPECT_EQ(dict_numbers(document, annot_4(document), "C"), (std::vector<float>{0, 0, 1}));
    ASSERT_TRUE(set_comment_fill(document, 0, 0, std::nullopt, kPropertiesContext));
    EXPECT_FALSE(cos::dict_contains(annot_4(document), "C"));
    // This line has no /Rect, which doesn't matter: its kind is refused before anything is drawn.
    cos::Document line = with_annot("<< /Subtype /Line /L [0 0 10 10] >>");
    EXPECT_EQ(set_comment_fill(line, 0, 0, Rgb{0, 0, 1}, kPropertiesContext).error().message(),
              "only rectangles, ovals, polygons and text boxes can be filled");
    cos::Document square = with_annot("<< /Subtype /Square /Rect [0 0 10 10] >>");
    // A fillable kind is used so that the colour check is reached; the kind is checked first.
    EXPECT_EQ(set_comment_fill(square, 0, 0, Rgb{NAN, 0, 1}, kPropertiesContext).error().message(),
              "invalid fill colour");
}

TEST(SetCommentFontSize, RefitsTheBoxAndRestoresItWhenTheRedrawFails) {
    cos::Document document = with_annot(
        "<< /Subtype /FreeText /Rect [0 0 100 100] /DA (1 0 0 rg /Helv 12 Tf) /Contents (one) >>");
    // At 20 pt the single line alone would need only 100 - 6 - 24 - 2 = 68 as its bottom.
    ASSERT_TRUE(set_comment_font_size(document, 0, 0, 20, kPropertiesContext));
    const cos::Dictionary dict = annot_4(document);
    // The red of the old /DA has to survive the change of size.
    EXPECT_EQ(cos::dict_string_bytes(document, dict, "DA"), "1 0 0 rg /Helv 20 Tf");
    // Never shorter: the old bottom (0) is below the fitted one.
    EXPECT_EQ(dict_numbers(document, dict, "Rect"), (std::vector<float>{0, 0, 100, 100}));
    // One value below the range, one above it, and NaN, which no range comparison catches.
    for (double size : {0.5, 401.0, double(NAN)}) {
        EXPECT_EQ(set_comment_font_size(document, 0, 0, size, kPropertiesContext).error().message(),
                  "font size must be 1\u2013400 pt");
    }
    // A callout without /RD can't be fitted nor drawn: the old dictionary stays.
    cos::Document callout = with_annot(
        "<< /Subtype /FreeText /IT /FreeTextCallout /Rect [0 0 100 100] /CL [0 0 5 5 10 10] "
        "/DA (0 0 0 rg /Helv 12 Tf) >>");
    // The size is valid, so the new dictionary is stored before the drawing fails. Comparing whole
    // dictionaries shows that each entry is put back, including /DA and /Rect.
    const cos::Dictionary before = annot_4(callout);
    auto failed = set_comment_font_size(callout, 0, 0, 20, kPropertiesContext);
    ASSERT_FALSE(failed);
    EXPECT_TRUE(cos::dictionaries_equal(annot_4(callout), before));
}

// Left, right and top must come back unchanged, and only the bottom depends on the text. In the
// second case three lines of 10 pt take 36, so the bottom is 100 - 6 - 36 - 2 = 56. The last two
// cases have no fit: a rectangle of three numbers and a callout with a negative inset.
TEST(FitTextBoxRect, GrowsDownwardsForEachWrappedLine) {
    const struct {
        const char* annot;
        const char* text;
        std::optional<std::array<double, 4>> rect;
    } cases[] = {
        // d = 6, one line of 12 pt: bottom = 100 - 6 - 14.4 - 2.
        {"<< /Rect [0 50 200 100] /DA (/Helv 12 Tf) >>", "short",
         std::array<double, 4>{0, 77.6, 200, 100}},
        {"<< /Rect [0 50 200 100] /DA (/Helv 10 Tf) >>", "a\nb\nc",
         std::array<double, 4>{0, 56, 200, 100}},
        {"<< /Rect [0 0 1] >>", "x", std::nullopt},
        {"<< /Rect [0 0 100 100] /CL [0 0 1 1 2 2] /RD [-1 0 0 0] >>", "x", std::nullopt},
    };
    for (const auto& c : cases) {
        // The page lists no annotations here; the function needs only the dictionary, which is
        // still object 4.
        const cos::Document document = open_document(document_text({""}, {c.annot}));
        auto fitted = fit_text_box_rect(annot_4(document), c.text);
        ASSERT_EQ(fitted.has_value(), c.rect.has_value()) << c.annot;
        if (!fitted) continue;
        // Compared with a tolerance, since sums such as 100 - 6 - 14.4 - 2 are not exact in
        // binary.
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_NEAR((*fitted)[i], (*c.rect)[i], 1e-9) << c.annot;
    }
}

TEST(SetNoteIcon, IconIsForStickyNotesOnly) {
    cos::Document square = with_annot("<< /Subtype /Square /Rect [0 0 10 10] >>");
    EXPECT_EQ(set_note_icon(square, 0, 0, "Bo", std::nullopt, NoteIcon::Key, kPropertiesContext)
                  .error()
                  .message(),
              "only sticky notes have an icon");
    // The same square accepts the call once no icon is given, so author changes work for other
    // kinds of comment too.
    ASSERT_TRUE(set_note_icon(square, 0, 0, "Bo", "Box", std::nullopt, kPropertiesContext));
    EXPECT_EQ(dict_text(square, annot_4(square), "T"), "Bo");
    cos::Document note = with_annot("<< /Subtype /Text /Rect [0 0 20 20] /C [1 1 0] >>");
    ASSERT_TRUE(
        set_note_icon(note, 0, 0, std::nullopt, std::nullopt, NoteIcon::Help, kPropertiesContext));
    // The icon name is stored in /Name, and the note must have been redrawn with it.
    EXPECT_EQ(cos::dict_get_name(annot_4(note), "Name"), "Help");
    EXPECT_TRUE(cos::dict_contains(annot_4(note), "AP"));
}

TEST(EditCommentText, TextBoxIsRefittedOtherKindsLoseTheirRichText) {
    cos::Document box = with_annot(
        "<< /Subtype /FreeText /Rect [0 50 200 100] /DA (0 0 0 rg /Helv 12 Tf) /Contents (x) >>");
    ASSERT_TRUE(edit_comment_text(box, 0, 0, "hello", kPropertiesContext));
    EXPECT_EQ(dict_text(box, annot_4(box), "Contents"), "hello");
    EXPECT_TRUE(cos::dict_contains(annot_4(box), "RC"));
    // The box shrinks here: its bottom rises from 50 to 77.6. This differs from
    // `set_comment_font_size`, which keeps the old bottom when that is lower.
    EXPECT_EQ(dict_numbers(box, annot_4(box), "Rect"), (std::vector<float>{0, 77.6f, 200, 100}));
    cos::Document note = with_annot("<< /Subtype /Text /RC (<p/>) /Contents (x) >>");
    ASSERT_TRUE(edit_comment_text(note, 0, 0, "y", kPropertiesContext));
    // A rich text left over from before would still hold the old words. The sticky note gains no
    // /AP from a change of text.
    EXPECT_FALSE(cos::dict_contains(annot_4(note), "RC"));
    EXPECT_FALSE(cos::dict_contains(annot_4(note), "AP"));
}

TEST(SetCheckmark, AddsAHiddenMarkedReply) {
    cos::Document document = with_annot("<< /Subtype /Square /Rect [0 0 10 10] >>");
    auto at = set_checkmark(document, 0, 0, false, "", kPropertiesContext);
    // The square has index 0, so the reply is appended as index 1.
    ASSERT_EQ(at, 1u);
    const PageAnnots annots = page_annots(document, 3);
    const cos::Dictionary reply =
        *dictionary_of(*cos::get_object(document, annots[1].as_ref()->number));
    EXPECT_EQ(dict_text(document, reply, "Contents"), "Unmarked set by unknown");
    EXPECT_EQ(dict_text(document, reply, "T"), "unknown");
    // 30 is 2 (hidden) + 4 (print) + 8 (no zoom) + 16 (no rotate).
    EXPECT_EQ(cos::dict_get_int(reply, "F"), 30);
    EXPECT_EQ(dict_text(document, reply, "StateModel"), "Marked");
    // The reply must point to the square, which is object 4.
    EXPECT_EQ(cos::dict_get_ref(reply, "IRT"), (cos::Reference{4, 0}));
}

}  // namespace
}  // namespace ts::annot
