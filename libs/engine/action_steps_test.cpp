/*
 * Checks the action steps by running them on small PDFs opened in an in-memory engine, then
 * looking at the outcome, the log, the session and the bytes that come out. A step can end in
 * three ways, and the tests keep them apart: an error, a success that carries a refusal, and a
 * success that may have replaced the document. After a replacement the old id is dead, so whatever
 * follows has to use the new one. Results are judged from outside the engine too, with qpdf for
 * the file structure and MuPDF for text and pixels.
 */
#include "engine/action_steps.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "cos/page_tree.hpp"
#include "cos/testing/pdf_builder.hpp"
#include "cos/testing/save_oracle.hpp"
#include "engine/save_session.hpp"
#include "engine/testing/session_fixtures.hpp"
#include "optimize/testing/many_pages.hpp"
#include "render/testing/mupdf_reference.hpp"

namespace ts::engine {
namespace {

using testing::open_in;

// The search resumes one character after each hit, not after the whole match, so overlapping
// matches count separately: "aa" occurs twice in "aaa". A part that is contained in a longer word
// is counted there too.
std::size_t count_of(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

// Peak signal-to-noise ratio in decibels over all colour samples; higher means more alike. If
// every sample is off by 8, the mean square is 64 and the result is 10 * log10(65025 / 64), about
// 30.1. Identical rasters have a mean of 0 and give infinity, which avoids the division by zero
// and passes any threshold.
double psnr(const render::fixtures::ReferenceRaster& a,
            const render::fixtures::ReferenceRaster& b) {
    // A size mismatch is recorded as a failure but does not stop the function, so the loop below
    // is bounded by both sizes.
    EXPECT_EQ(a.rgb.size(), b.rgb.size());
    double squared = 0;
    for (std::size_t i = 0; i < a.rgb.size() && i < b.rgb.size(); ++i) {
        const double d = double(a.rgb[i]) - double(b.rgb[i]);
        squared += d * d;
    }
    const double mean = squared / double(std::max<std::size_t>(a.rgb.size(), 1));
    return mean == 0 ? INFINITY : 10 * std::log10(255.0 * 255.0 / mean);
}

TEST(ActionSteps, NamesParseExactlyAndOnlyTextStepsKeepTheirText) {
    struct Case {
        const char* name;
        std::optional<ActionStep> step;
    };
    // Every name is parsed with the text "T", so flatten_fields coming back with empty text shows
    // that the payload is dropped for kinds that take none. The last three names differ from real
    // ones only in letter case or a trailing space.
    for (const Case& c : std::vector<Case>{
             {"flatten_fields", ActionStep{ActionStepKind::FlattenFields, ""}},
             {"set_title", ActionStep{ActionStepKind::SetTitle, "T"}},
             {"run_javascript", ActionStep{ActionStepKind::RunJavascript, "T"}},
             {"Flatten_fields", std::nullopt},
             {"SET_TITLE", std::nullopt},
             {"set_title ", std::nullopt},
         }) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(parse_action_step(c.name, "T"), c.step);
    }
    // Round trip over all kinds: the picker's steps carry no text, so parsing each name with empty
    // text must give back an equal step.
    for (const ActionStep& step : all_action_steps()) {
        EXPECT_EQ(parse_action_step(action_step_name(step.kind), ""), step);
    }
}

TEST(ActionSteps, ThePickerListsEveryKindOnceWithTheHeaderFirst) {
    std::vector<std::string_view> names;
    for (const ActionStep& step : all_action_steps()) names.push_back(action_step_name(step.kind));
    // The order is not that of the enum values: AddFooter is 7 and AddHeader is 8, yet the picker
    // shows the header first. Building the list by counting through the enum would fail here.
    EXPECT_EQ(names,
              (std::vector<std::string_view>{
                  "recognize_text", "reduce_file_size", "remove_hidden_information", "sanitize",
                  "flatten_comments", "flatten_fields", "add_watermark", "add_header", "add_footer",
                  "set_title", "detect_form_fields", "run_javascript"}));
}

TEST(ActionSteps, FiveBuiltInPresets) {
    const auto presets = action_presets();
    // Must be an ASSERT, since presets[2] is read further down.
    ASSERT_EQ(presets.size(), 5u);
    std::vector<std::string> names;
    for (const ActionPreset& preset : presets) {
        names.push_back(preset.name);
        EXPECT_TRUE(preset.built_in);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Prepare for Distribution",
                                               "Optimize Scanned Documents", "Add Page Numbers",
                                               "Mark as Confidential", "Sanitize Documents"}));
    // The markers are stored unexpanded in the preset and filled in when the step runs; on the
    // one-page document used below the footer reads "Page 1 of 1".
    EXPECT_EQ(presets[2].steps,
              (std::vector<ActionStep>{{ActionStepKind::AddFooter, "Page <<1>> of <<n>>"}}));
}

// One page with body text, a comment and a filled text field with their
// appearances, a visible and a hidden layer, and XMP metadata.
std::string distributable_page() {
    cos::testing::PdfBuilder pdf;
    // Layer 10 is on and layer 11 is off in the default configuration, which is what makes the
    // text marked /L2 in the page content hidden.
    pdf.object(1,
               "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [8 0 R] >> /Metadata 12 0 R "
               "/OCProperties << /OCGs [10 0 R 11 0 R] /D << /ON [10 0 R] /OFF [11 0 R] >> >> >>");
    pdf.object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.object(3,
               "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Annots "
               "[6 0 R 8 0 R] /Resources << /Font << /F1 5 0 R >> /Properties << /L1 10 0 R /L2 "
               "11 0 R >> >> >>");
    pdf.stream(4, "",
               "BT /F1 14 Tf 72 700 Td (Body text) Tj ET /OC /L1 BDC BT /F1 14 Tf 72 650 Td "
               "(Visible layer) Tj ET EMC /OC /L2 BDC BT /F1 14 Tf 72 600 Td (Hidden layer) Tj "
               "ET EMC");
    pdf.object(5, testing::kHelvetica);
    // The comment's words stand both in /Contents and in the appearance stream 7, so a preset that
    // claims to remove them has to get rid of both copies.
    pdf.object(6,
               "<< /Type /Annot /Subtype /FreeText /Rect [300 500 500 530] /Contents (Note "
               "words) /DA (/Helv 12 Tf 0 g) /AP << /N 7 0 R >> /F 4 >>");
    pdf.stream(7,
               "/Type /XObject /Subtype /Form /BBox [0 0 200 30] /Resources << /Font << /F1 5 0 "
               "R >> >>",
               "BT /F1 12 Tf 4 10 Td (Note words) Tj ET");
    // Field and widget are one object, reachable from the form's /Fields as well as the page's
    // /Annots. Flattening has to unlink it from both places.
    pdf.object(8,
               "<< /Type /Annot /Subtype /Widget /FT /Tx /T (name) /V (Field value) /Rect [72 400 "
               "272 430] /P 3 0 R /DA (/Helv 12 Tf 0 g) /AP << /N 9 0 R >> /F 4 >>");
    pdf.stream(9,
               "/Type /XObject /Subtype /Form /BBox [0 0 200 30] /Resources << /Font << /F1 5 0 "
               "R >> >>",
               "/Tx BMC BT /F1 12 Tf 4 10 Td (Field value) Tj ET EMC");
    pdf.object(10, "<< /Type /OCG /Name (Shown) >>");
    pdf.object(11, "<< /Type /OCG /Name (Switched off) >>");
    pdf.stream(12, "/Type /Metadata /Subtype /XML",
               "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
               "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description "
               "xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:creator>Author "
               "name</dc:creator></rdf:Description></rdf:RDF></x:xmpmeta>");
    // /Size is the highest object number plus one: objects 1 to 12 give 13.
    pdf.startxref(pdf.table(pdf.all_objects(), "/Size 13 /Root 1 0 R"));
    return pdf.str();
}

bool contains(const std::string& text, std::string_view part) {
    return text.find(part) != std::string::npos;
}

// Runs each preset on a fresh engine and a fresh copy of the page, so no preset sees the effects
// of an earlier one. The saved file is then checked for text in the page content, text in
// annotations, text anywhere in the file, and the catalog and page keys.
TEST(ActionSteps, EveryPresetKeepsDrawsAndRemovesWhatItsNameSays) {
    struct Expected {
        const char* preset;
        std::vector<std::string_view> drawn;    // in the page's own content
        std::vector<std::string_view> shown;    // by annotations left on the page
        std::vector<std::string_view> removed;  // nowhere in the file
        bool comments_and_fields_kept;
        bool metadata_kept;
    };
    const std::vector<std::string_view> kept_content = {"Body text", "Visible layer"};
    // Puts the body text and the visible layer, which must survive every preset, in front of the
    // words particular to one preset. The argument is taken by value because it is modified and
    // returned.
    const auto with = [&](std::vector<std::string_view> more) {
        more.insert(more.begin(), kept_content.begin(), kept_content.end());
        return more;
    };
    // Rows are matched to the presets by position, and the name is asserted in the loop to catch a
    // reordering. The first and last rows differ in the comment: distribution flattens it into the
    // page, while sanitizing removes its words altogether. Both keep the field's value as page
    // content.
    const std::vector<Expected> expected = {
        {"Prepare for Distribution",
         with({"Note words", "Field value"}),
         {},
         {"Hidden layer", "Author name"},
         false,
         false},
        {"Optimize Scanned Documents", kept_content, {"Note words", "Field value"}, {}, true, true},
        {"Add Page Numbers", with({"Page 1 of 1"}), {"Note words", "Field value"}, {}, true, true},
        {"Mark as Confidential",
         with({"CONFIDENTIAL"}),
         {"Note words", "Field value"},
         {},
         true,
         true},
        {"Sanitize Documents",
         with({"Field value"}),
         {},
         {"Note words", "Hidden layer", "Author name"},
         false,
         false},
    };
    const std::vector<ActionPreset> presets = action_presets();
    ASSERT_EQ(presets.size(), expected.size());
    for (std::size_t i = 0; i < presets.size(); ++i) {
        const ActionPreset& preset = presets[i];
        const Expected& e = expected[i];
        SCOPED_TRACE(preset.name);
        ASSERT_EQ(preset.name, e.preset);
        Engine engine;
        DocumentId id = open_in(engine, testing::shared(distributable_page()), "handout.pdf");
        std::vector<std::string> log;
        for (const ActionStep& step : preset.steps) {
            const auto outcome = run_action_step(engine, id, step, log);
            ASSERT_TRUE(outcome) << outcome.error().message();
            EXPECT_FALSE(outcome->refusal) << *outcome->refusal;
            // A replacing step has closed the old session, so the remaining steps and the save
            // must go on with the new id.
            if (outcome->replaced) id = outcome->new_id;
        }
        const auto saved = save_rewritten(engine, id);
        ASSERT_TRUE(saved) << saved.error().message();
        const cos::Bytes& bytes = **saved;
        // The first extraction covers the page's own content and the second also takes in
        // annotations. A word that is only in the second is still a live comment or field; one in
        // the first has been drawn into the page.
        const std::string content = render::fixtures::mupdf_page_text(bytes, 0);
        const std::string shown = render::fixtures::mupdf_page_text(bytes, 0, true);
        for (std::string_view word : e.drawn) EXPECT_TRUE(contains(content, word)) << word;
        for (std::string_view word : e.shown) {
            EXPECT_FALSE(contains(content, word)) << word;
            EXPECT_TRUE(contains(shown, word)) << word;
        }
        // Words inside compressed streams or object streams would escape a plain byte search and
        // make the removal checks pass wrongly. The QDF form writes streams decoded and objects in
        // the open.
        const cos::Bytes qdf = cos::testing::qpdf_transform(
            bytes, "--qdf --object-streams=disable --decode-level=all");
        const std::string file(qdf.begin(), qdf.end());
        for (std::string_view word : e.removed) EXPECT_FALSE(contains(file, word)) << word;
        const cos::Document document = cos::testing::open_pdf(bytes);
        const cos::Dictionary catalog =
            cos::resolve_dict(document, *cos::dict_get(document.trailer, "Root")).value();
        // A missing /AcroForm, a missing /Fields and an empty /Fields array all count as having no
        // fields.
        const cos::Object* form = cos::dict_get(catalog, "AcroForm");
        const std::optional<cos::Dictionary> acroform =
            form ? cos::resolve_dict(document, *form) : std::nullopt;
        const cos::Object* fields = acroform ? cos::dict_get(*acroform, "Fields") : nullptr;
        const cos::SharedObject listed =
            fields ? cos::resolve_object(document, *fields) : cos::SharedObject{};
        const bool has_fields = listed && listed->as_array() && !listed->as_array()->empty();
        EXPECT_EQ(has_fields, e.comments_and_fields_kept);
        EXPECT_EQ(cos::dict_contains(catalog, "Metadata"), e.metadata_kept);
        const cos::PageEntry page = cos::collect_pages(document).at(0);
        // Only the presence of the key is tested, so an empty /Annots array left behind would
        // count as comments kept.
        EXPECT_EQ(cos::dict_contains(page.dict, "Annots"), e.comments_and_fields_kept);
    }
}

// Each step must add exactly one log line, whether its edit was made or refused. The same id
// serves for all three steps because none of them may replace the document.
TEST(ActionSteps, PrepareForDistributionLogsEachStepAndReportsARefusal) {
    Engine engine;
    const DocumentId id = open_in(engine, testing::shared(testing::text_pages(2)));
    std::vector<std::string> log;
    const std::vector<ActionPreset> presets = action_presets();
    const std::vector<std::string> labels = {"Flatten comments", "Flatten form fields",
                                             "Remove hidden information"};
    ASSERT_EQ(presets[0].steps.size(), labels.size());
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const auto outcome = run_action_step(engine, id, presets[0].steps[i], log);
        ASSERT_TRUE(outcome) << outcome.error().message();
        EXPECT_FALSE(outcome->replaced);
        ASSERT_EQ(log.size(), i + 1);
        // The label alone, or the label and the refusal the outcome carries.
        const std::string expected =
            outcome->refusal ? labels[i] + ": " + *outcome->refusal : labels[i];
        EXPECT_EQ(log[i], expected);
    }
}

TEST(ActionSteps, AnEditRefusedOnAViewOnlyDocumentComesBackAsTheRefusal) {
    Engine engine;
    const DocumentId id = open_in(engine, testing::shared(testing::text_pages(1)));
    // Puts the session by hand into the state of a view-only document: no editable document, and
    // an edit error that says why.
    Session& session = *find_session(engine, id);
    session.document.reset();
    session.edit_error = "the document is view-only";
    std::vector<std::string> log;
    const auto outcome = run_action_step(engine, id, {ActionStepKind::SetTitle, "Report"}, log);
    // The refusal arrives inside a successful outcome, so the expected value must hold before its
    // refusal is read.
    ASSERT_TRUE(outcome) << outcome.error().message();
    ASSERT_TRUE(outcome->refusal);
    EXPECT_FALSE(outcome->refusal->empty());
    EXPECT_EQ(log, std::vector<std::string>{"Set document title: " + *outcome->refusal});
}

TEST(ActionSteps, StepsThatCannotRunSayWhy) {
    Engine engine;
    const DocumentId id = open_in(engine, testing::shared(testing::text_pages(1)));
    std::vector<std::string> log;
    struct Case {
        ActionStepKind kind;
        const char* text;
    };
    for (const Case& c : std::vector<Case>{
             {ActionStepKind::RunJavascript, "JavaScript is turned off (Preferences ▸ JavaScript)"},
         }) {
        // Unlike a refused edit, a step that cannot run at all is an error, and it leaves no line
        // in the log.
        const auto outcome = run_action_step(engine, id, {c.kind, "app.alert(1)"}, log);
        ASSERT_FALSE(outcome);
        EXPECT_EQ(outcome.error().message(), c.text);
    }
    EXPECT_TRUE(log.empty());
}

TEST(ActionSteps, RecognizeTextSkipsPagesThatHaveText) {
    Engine engine;
    const DocumentId id = open_in(engine, testing::shared(testing::text_pages(2)));
    std::vector<std::string> log;
    ASSERT_TRUE(run_action_step(engine, id, {ActionStepKind::RecognizeText, {}}, log));
    EXPECT_EQ(log, (std::vector<std::string>{"Recognize text: 0 words"}));
    // With no words recognized there is nothing to change, so no undo entry may appear.
    EXPECT_TRUE(find_session(engine, id)->undo.empty());
}

TEST(ActionSteps, SetTitleIsOneEdit) {
    Engine engine;
    const DocumentId id = open_in(engine, testing::shared(testing::text_pages(1)));
    std::vector<std::string> log;
    ASSERT_TRUE(run_action_step(engine, id, {ActionStepKind::SetTitle, "Report"}, log));
    EXPECT_EQ(log, std::vector<std::string>{"Set document title"});
    // One undo entry means a single undo takes the whole title change back.
    EXPECT_EQ(find_session(engine, id)->undo.size(), 1u);
}

TEST(ReduceFileSizeStep, FiftyPagesComeOutSmallerAndLookTheSame) {
    // This reference keeps the original bytes alive after the step has closed their session; the
    // sizes and renderings below are compared against them.
    const cos::SharedBytes before = optimize::testing::many_page_pdf(50);
    Engine engine;
    const DocumentId id = open_in(engine, before, "report.pdf");
    std::vector<std::string> log;
    const auto outcome = run_action_step(engine, id, {ActionStepKind::ReduceFileSize, ""}, log);
    ASSERT_TRUE(outcome) << outcome.error().message();
    ASSERT_TRUE(outcome->replaced);
    EXPECT_NE(outcome->new_id, id);
    // The old id must no longer resolve, and the session count of one shows that the replacement
    // did not leave both open.
    EXPECT_EQ(find_session(engine, id), nullptr);
    ASSERT_EQ(engine.sessions.size(), 1u);
    const Session& reopened = *find_session(engine, outcome->new_id);
    EXPECT_EQ(reopened.file_name, "report.pdf");
    // The new session is opened from bytes in memory: it inherits the file name but has no path.
    EXPECT_FALSE(reopened.file_path);

    const cos::Bytes& after = *reopened.file_bytes;
    EXPECT_LT(after.size(), before->size());
    EXPECT_EQ(log, std::vector<std::string>{fmt::format("Reduce file size: {} → {} bytes",
                                                        before->size(), after.size())});
    ::testing::Test::RecordProperty("log", log.empty() ? "" : log.front());
    EXPECT_QPDF_ACCEPTS(after);

    const std::string json =
        cos::testing::run_command("qpdf --json=2 --json-key=qpdf --decode-level=none " +
                                  cos::testing::TempFile(after).path().string())
            .output;
    // The names are searched with their quotes, so "/Im2" cannot match a longer name such as
    // "/Im20". Thumbnails, alternates and /Im2 have to be gone, while /Im1 and the link annotation
    // remain once for each of the 50 pages.
    EXPECT_EQ(count_of(json, "\"/Thumb\""), 0u);
    EXPECT_EQ(count_of(json, "\"/Alternates\""), 0u);
    EXPECT_EQ(count_of(json, "\"/Im2\""), 0u);
    EXPECT_EQ(count_of(json, "\"/Im1\""), 50u);
    EXPECT_EQ(count_of(json, "\"/Link\""), 50u);
    // Belongs with the next check: "used" is also found inside "unused", so the count of "used"
    // proves something only when "unused" is absent.
    EXPECT_EQ(count_of(json, "unused"), 0u);
    EXPECT_GE(count_of(json, "used"), 1u);

    render::fixtures::MupdfReference old_pages(*before);
    render::fixtures::MupdfReference new_pages(after);
    for (int page = 0; page < 50; ++page) {
        SCOPED_TRACE(page);
        // 30 dB allows a mean square error of about 65 per sample, roughly 8 levels out of 255,
        // which leaves room for recompressed images.
        EXPECT_GE(psnr(old_pages.render(page, 1), new_pages.render(page, 1)), 30.0);
    }
}

// Also AES-256 files with an empty owner password, which the renderer draws
// from the object layer's decrypted copy.
TEST(ReduceFileSizeStep, ADocumentOpenedWithAPasswordIsReopenedWithIt) {
    // qpdf takes the user password first and the owner password second. In the last two cases the
    // owner password is empty, which qpdf accepts at 256 bits only with --allow-insecure, and the
    // file opens with the user password or with none.
    const struct {
        const char* encryption;
        std::optional<std::string> password;
    } cases[] = {
        {"--encrypt open full 256 --", "open"},
        {"--encrypt open '' 256 --allow-insecure --", "open"},
        {"--encrypt open '' 256 --allow-insecure --", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.encryption) + " opened with " + c.password.value_or("none"));
        const cos::Bytes encrypted =
            cos::testing::qpdf_transform(*optimize::testing::many_page_pdf(3), c.encryption);
        Engine engine;
        const DocumentId id = open_in(engine, testing::shared(encrypted), "locked.pdf", c.password);
        std::vector<std::string> log;
        const auto outcome = run_action_step(engine, id, {ActionStepKind::ReduceFileSize, ""}, log);
        ASSERT_TRUE(outcome) << outcome.error().message();
        ASSERT_TRUE(outcome->replaced);
        const Session* reopened = find_session(engine, outcome->new_id);
        ASSERT_NE(reopened, nullptr);
        // The password is carried over exactly as it was given, so a document opened without one
        // must stay without one and not gain an empty string.
        EXPECT_EQ(reopened->password, c.password);
        // The output must open with the original user password, even where the session itself was
        // opened without it.
        EXPECT_QPDF_ACCEPTS(*reopened->file_bytes, "open");
    }
}

TEST(ReduceFileSizeStep, AFailedReopenKeepsTheOpenDocument) {
    Engine engine;
    const DocumentId id = open_in(engine, testing::shared(testing::text_pages(1)));
    // Marks the session so that the last check can tell it survived with its state, not merely
    // that some session has this id.
    find_session(engine, id)->dirty = true;
    const auto replaced = replace_with_reopened(engine, id, testing::shared("not a pdf"));
    ASSERT_FALSE(replaced);
    // Only the beginning is compared, as the reader may append its own detail.
    EXPECT_TRUE(replaced.error().message().starts_with(
        "the edited document could not be reopened: the file is not a readable PDF"))
        << replaced.error().message();
    // The failed open must not leave a half-made second session behind.
    ASSERT_EQ(engine.sessions.size(), 1u);
    ASSERT_NE(find_session(engine, id), nullptr);
    EXPECT_TRUE(find_session(engine, id)->dirty);
}

}  // namespace
}  // namespace ts::engine
