// The appearance's decisions: which labels a language gets, the preview's
// lines, the graphic a choice gives, what the signer receives, and the
// choice a new signing starts with.
#include "ui/sign_ui/appearance_choice.hpp"

#include <gtest/gtest.h>

#include "engine/signature_image.hpp"
#include "ui/i18n/languages.hpp"
#include "ui/settings/testing/signature_pictures.hpp"

namespace ts::ui {
namespace {

// A catalog file's lines, parsed as the program parses its catalogs.
Catalog catalog_of(const std::vector<std::pair<std::string, std::string>>& plain,
                   bool english_labels_flag = false) {
    // Each line has three fields split by tabs: context, source and translation. A leading tab
    // leaves the context empty, so the labels land among the plain entries that the label lookup
    // reads.
    std::string text;
    for (const auto& [source, translation] : plain)
        text += "\t" + source + "\t" + translation + "\n";
    // Here the first field is filled, which puts the entry in the "flag" context. Its translation
    // "ja" has no effect, because only the entry's presence is tested.
    if (english_labels_flag) text += "flag\tenglish signature labels\tja\n";
    ParsedCatalog parsed = parse_catalog(text, plural_one_other, false);
    // The streamed message is evaluated only when the expectation fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(parsed.messages.empty()) << parsed.messages.front();
    // A member of a local is not moved implicitly on return, so the move is spelled out.
    return std::move(parsed.catalog);
}

// The sources must match the default English labels to the letter, trailing spaces included, or
// the lookup misses. The order matters too: the first test edits index 2 as the reason and drops
// the last pair as the date.
const std::vector<std::pair<std::string, std::string>> kGermanLabels = {
    {"Digitally signed by", "Digital signiert von"},
    {"DN: ", "DN: "},
    {"Reason: ", "Grund: "},
    {"Location: ", "Ort: "},
    {"Date: ", "Datum: "},
};

// The cases reach each return of signature_labels_for_language: English itself, the catalog's
// flag, a missing label, a label the font cannot draw, and a full translation.
TEST(AppearanceLabels, TheLanguageRuleFallsBackToEnglishWhenItMust) {
    auto polish = kGermanLabels;
    // Only the reason changes, yet the case expects the English "signed by" as well: one
    // undrawable label rejects the whole set.
    polish[2].second = "Powód złożenia: ";  // "ł" and "ż" are outside WinAnsi
    auto german_without_date = kGermanLabels;
    // The date is the last label looked up, so four translations have already been found when this
    // one fails; none of them may show in the result.
    german_without_date.pop_back();
    const struct {
        const char* what;
        std::string code;
        Catalog catalog;
        std::string signed_by;
        std::string reason;
        bool fell_back;
    } cases[] = {
        {"English", "en", Catalog{}, "Digitally signed by", "Reason: ", false},
        {"English ignores a catalog", "en", catalog_of(kGermanLabels), "Digitally signed by",
         "Reason: ", false},
        {"drawable translations", "de", catalog_of(kGermanLabels), "Digital signiert von",
         "Grund: ", false},
        {"a label outside WinAnsi", "pl", catalog_of(polish), "Digitally signed by",
         "Reason: ", true},
        {"one label untranslated", "de", catalog_of(german_without_date), "Digitally signed by",
         "Reason: ", true},
        {"no catalog yet", "ja", Catalog{}, "Digitally signed by", "Reason: ", true},
        {"the catalog asks for English", "de", catalog_of(kGermanLabels, true),
         "Digitally signed by", "Reason: ", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const LanguageLabels got = signature_labels_for_language(c.code, c.catalog);
        EXPECT_EQ(got.labels.signed_by, c.signed_by);
        EXPECT_EQ(got.labels.reason, c.reason);
        EXPECT_EQ(got.fell_back, c.fell_back);
        // In the case without a date translation this shows that the date label is filled from
        // English and not left blank.
        if (c.fell_back) {
            EXPECT_EQ(got.labels.date, "Date: ");
        }
    }
}

// The flags, the texts and the label set vary from case to case, while the name and the signing
// time stay fixed. The comparison covers whole vectors, so the order of the lines and the absence
// of extra ones are checked too.
TEST(AppearanceLabels, PreviewLinesFollowTheFlagsAndTexts) {
    const sign::SignatureLabels english = sign::default_signature_labels();
    const sign::SignatureLabels german = {"Digital signiert von",
                                          "DN: ", "Grund: ", "Ort: ", "Datum: "};
    // Each case starts from a default record and names only what differs. The first case pins
    // those defaults: labels, name and date are shown, reason and location are not.
    const auto pending_with = [](auto change) {
        PendingSignature pending;
        change(pending);
        return pending;
    };
    // The expected form of the PDF date "D:20260301093000Z" that is passed in below.
    const std::string date = "2026.03.01 09:30:00 Z";
    const struct {
        const char* what;
        PendingSignature pending;
        sign::SignatureLabels labels;
        std::vector<std::string> lines;
    } cases[] = {
        {"defaults",
         PendingSignature{},
         english,
         {"Digitally signed by", "Ada Signer", "Date: " + date}},
        {"labels off drop the signed-by line",
         pending_with([](auto& p) { p.show_labels = false; }),
         english,
         {"Ada Signer", date}},
        {"reason and location, trimmed",
         pending_with([](auto& p) {
             p.show_reason = p.show_location = true;
             p.reason = "  Approved ";
             p.location = "Berlin";
         }),
         english,
         {"Digitally signed by", "Ada Signer", "Reason: Approved", "Location: Berlin",
          "Date: " + date}},
        {"a reason of spaces adds no line",
         pending_with([](auto& p) {
             // The flag is on, so only the trimmed text being empty can keep the line out.
             p.show_reason = true;
             p.reason = "   ";
             p.show_date = false;
         }),
         english,
         {"Digitally signed by", "Ada Signer"}},
        {"a reason not shown",
         pending_with([](auto& p) { p.reason = "Approved"; }),
         english,
         {"Digitally signed by", "Ada Signer", "Date: " + date}},
        {"the language's labels",
         pending_with([](auto& p) { p.show_name = false; }),
         german,
         {"Datum: " + date}},
        {"nothing shown",
         pending_with([](auto& p) { p.show_name = p.show_date = false; }),
         english,
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(appearance_preview_lines(c.pending, "Ada Signer", c.labels, "D:20260301093000Z"),
                  c.lines);
    }
}

// The value() call throws when decoding fails, so a bad fixture fails the test at once instead of
// passing an empty picture on.
engine::SignatureImage small_picture() {
    return engine::decode_signature_image(testing::ink_on_white_png(40, 20)).value();
}

// The cases combine visibility, the kind of choice and what is saved. Blank typed text appears
// twice: with a rectangle it must give the error, without one it must give no graphic and no
// error.
TEST(AppearanceGraphic, TheSignerGetsTheChosenGraphicOnlyForAVisibleSignature) {
    using Kind = SignatureGraphicChoice::Kind;
    const engine::SignatureImage picture = small_picture();
    const SignaturePlacement rectangle{SignaturePlacement::Rectangle{{10, 10, 200, 60}}};
    // One stroke of two points; the Strokes branch below counts those points.
    const std::optional<SignGraphic> drawn = DrawnGraphic{{{{0.1f, 0.2f}, {0.8f, 0.6f}}}};
    // Something is saved here, unlike with nullopt, but spaces have no outlines to draw.
    const std::optional<SignGraphic> blank_typed = TypedGraphic{"   "};
    enum class Gives { Nothing, Strokes, Image, NothingToDraw };
    const struct {
        const char* what;
        SignaturePlacement placement;
        std::optional<std::string> field;
        SignatureGraphicChoice choice;
        std::optional<SignGraphic> saved;
        Gives gives;
    } cases[] = {
        {"name", rectangle, std::nullopt, {}, drawn, Gives::Nothing},
        {"saved strokes", rectangle, std::nullopt, {Kind::FillSign, {}}, drawn, Gives::Strokes},
        {"a field's rectangle", {}, "form.sig", {Kind::FillSign, {}}, drawn, Gives::Strokes},
        {"nothing saved",
         rectangle,
         std::nullopt,
         {Kind::FillSign, {}},
         std::nullopt,
         Gives::Nothing},
        {"a saved text without outlines",
         rectangle,
         std::nullopt,
         {Kind::FillSign, {}},
         blank_typed,
         Gives::NothingToDraw},
        {"picture", rectangle, std::nullopt, {Kind::Image, picture}, std::nullopt, Gives::Image},
        {"invisible picture",
         {},
         std::nullopt,
         {Kind::Image, picture},
         std::nullopt,
         Gives::Nothing},
        {"invisible, saved text without outlines",
         {},
         std::nullopt,
         {Kind::FillSign, {}},
         blank_typed,
         Gives::Nothing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PendingSignature pending;
        pending.placement = c.placement;
        pending.field_name = c.field;
        pending.graphic = c.choice;
        const auto got = graphic_for_signing(pending, c.saved);
        if (c.gives == Gives::NothingToDraw) {
            // This has to stop the test on failure, because error() may only be read when there is
            // no value.
            ASSERT_FALSE(got);
            // The text is written out instead of using kNothingToDraw, so a change of the wording
            // shows up here.
            EXPECT_EQ(got.error(), "The saved signature has nothing to draw.");
            // The checks below dereference the result, which holds no value in this case.
            continue;
        }
        ASSERT_TRUE(got) << got.error();
        switch (c.gives) {
            case Gives::Nothing:
                EXPECT_TRUE(std::holds_alternative<sign::graphic::NoGraphic>(*got));
                break;
            case Gives::Strokes:
                // Asserted before std::get, which would throw on another alternative.
                ASSERT_TRUE(std::holds_alternative<sign::graphic::Strokes>(*got));
                EXPECT_EQ(std::get<sign::graphic::Strokes>(*got).strokes.front().size(), 2u);
                break;
            case Gives::Image: {
                ASSERT_TRUE(std::holds_alternative<sign::graphic::Image>(*got));
                const auto& image = std::get<sign::graphic::Image>(*got);
                EXPECT_EQ(image.width, picture.width);
                EXPECT_EQ(image.height, picture.height);
                EXPECT_EQ(image.rgba, picture.rgba);  // shared, not copied
                break;
            }
            // Handled before the switch; the case is listed only to cover the whole enumeration.
            case Gives::NothingToDraw:
                break;
        }
    }
}

// Two remembered choices cannot be honoured, Fill & Sign with nothing saved and a picture without
// pixels, and both must start as Name. Only a usable picture may fill the imported image.
TEST(AppearanceGraphic, ANewSigningStartsWithTheRememberedChoice) {
    using Kind = SignatureGraphicChoice::Kind;
    const engine::SignatureImage picture = small_picture();
    const std::optional<SignGraphic> saved = TypedGraphic{"Ada"};
    const struct {
        const char* what;
        SignatureGraphicChoice remembered;
        std::optional<SignGraphic> saved;
        Kind starts_as;
        bool imported;
    } cases[] = {
        {"name", {}, saved, Kind::Name, false},
        {"Fill & Sign with a saved signature", {Kind::FillSign, {}}, saved, Kind::FillSign, false},
        {"Fill & Sign with nothing saved", {Kind::FillSign, {}}, std::nullopt, Kind::Name, false},
        {"a picture", {Kind::Image, picture}, std::nullopt, Kind::Image, true},
        {"an empty picture", {Kind::Image, {}}, std::nullopt, Kind::Name, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PendingSignature pending;
        pending.imported_image = picture;  // from an earlier signing: replaced
        // The record already holds an imported picture at this point, so the cases that expect
        // none prove that it is cleared.
        start_with_remembered_graphic(pending, c.remembered, c.saved);
        EXPECT_EQ(pending.graphic.kind, c.starts_as);
        // Asserted because the next check dereferences the imported image.
        ASSERT_EQ(pending.imported_image.has_value(), c.imported);
        if (c.imported) {
            EXPECT_EQ(pending.imported_image->rgba, picture.rgba);
        }
    }
}

}  // namespace
}  // namespace ts::ui
