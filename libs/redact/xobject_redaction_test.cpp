// Image and form XObjects drawn under marks: dropped, blanked into new
// objects or copied with redacted content, never edited in place.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "content/content_parser.hpp"
#include "cos/stream.hpp"
#include "redact/testing/interpreter_run.hpp"

namespace ts::redact {
namespace {

using testing::ExtraObject;
using testing::run_interpreter;
using testing::stream_body;

// A 2 × 1 grey image of two 0x80 pixels.
const std::string kGrey = stream_body(
    "/Type /XObject /Subtype /Image /Width 2 /Height 1 /ColorSpace /DeviceGray "
    "/BitsPerComponent 8",
    "\x80\x80");

std::string form_xobject(std::string_view entries, std::string_view content) {
    return stream_body(fmt::format("/Type /XObject /Subtype /Form {}", entries), content);
}

// Falls back to an empty stream after the failed expectation, so that a wrong object number fails
// the test without dereferencing null.
cos::Stream stored_stream(const cos::Document& document, std::uint32_t number) {
    const cos::SharedObject object = cos::get_object(document, number);
    EXPECT_NE(object->as_stream(), nullptr) << number;
    return object->as_stream() ? *object->as_stream() : cos::Stream{};
}

// A decoding failure gives an empty string, in which a search for removed text finds nothing. The
// expectation above the return is what makes the test fail in that case.
std::string decoded(const cos::Document& document, std::uint32_t number) {
    auto bytes = cos::decode_stream(stored_stream(document, number), cos::kFullDecodeLimit);
    EXPECT_TRUE(bytes.has_value());
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

// Draws the unit square at x 100 to 300 and y 100 to 200. For the two-pixel image, the left pixel
// covers x 100 to 200 and the right one x 200 to 300.
const char* const kDrawImage = "q 200 0 0 100 100 100 cm /Im1 Do Q";
const char* const kImageResources = "<< /XObject << /Im1 20 0 R >> >>";

// The mark shares three edges with the image's box and passes the fourth by a hair, so touching
// edges count as inside. Only the "Do" goes; the operators around it stay, and no new object is
// made.
TEST(XObjectRedaction, ImageInsideOneMarkIsDropped) {
    cos::Document document = testing::open_annotated({""}, {{20, kGrey}});
    const auto run = run_interpreter(
        document, {kDrawImage}, {.marks = {{99.995, 100, 300, 200}}, .resources = kImageResources});
    EXPECT_EQ(run.stream(0), "q\n200 0 0 100 100 100 cm\nQ\n");
    EXPECT_EQ(run.report.images_removed, 1u);
    EXPECT_EQ(run.content.removed_xobject_names, std::vector<std::string>{"Im1"});
    EXPECT_EQ(run.content.removed_xobjects, (std::vector<ObjectId>{{20, 0}}));
    EXPECT_TRUE(run.content.added_xobjects.empty());
}

// The mark ends at x 200, exactly between the two pixels, so the left one is blanked and the right
// one keeps its value.
TEST(XObjectRedaction, PartlyCoveredImageIsBlankedIntoANewObject) {
    cos::Document document = testing::open_annotated({""}, {{20, kGrey}});
    const auto run = run_interpreter(
        document, {kDrawImage}, {.marks = {{100, 100, 200, 200}}, .resources = kImageResources});
    EXPECT_EQ(run.stream(0), "q\n200 0 0 100 100 100 cm\n/TSRedacted1 Do\nQ\n");
    EXPECT_EQ(run.report.images_redacted, 1u);
    ASSERT_EQ(run.content.added_xobjects.size(), 1u);
    const auto& [name, reference] = run.content.added_xobjects[0];
    EXPECT_EQ(name, "TSRedacted1");
    // The length is given because the expected bytes begin with a zero, which would otherwise end
    // the literal and leave an empty string.
    EXPECT_EQ(decoded(document, reference.number), std::string("\x00\x80", 2));
    EXPECT_EQ(decoded(document, 20), "\x80\x80");  // the shared image stays
    EXPECT_EQ(run.content.removed_xobject_names, std::vector<std::string>{"Im1"});
    EXPECT_EQ(run.content.removed_xobjects, (std::vector<ObjectId>{{20, 0}}));
}

// Each "Do" of the image gets its own copy and name, so drawing it twice issues two names.
TEST(XObjectRedaction, FreshNamesSkipIssuedAndExistingOnes) {
    cos::Document document = testing::open_annotated({""}, {{20, kGrey}});
    const std::string twice = std::string(kDrawImage) + " " + kDrawImage;
    const auto fresh = run_interpreter(
        document, {twice}, {.marks = {{100, 100, 200, 200}}, .resources = kImageResources});
    EXPECT_EQ(fresh.content.added_xobjects.at(1).first, "TSRedacted2");
    // Numbering starts again at 1 with the new run, although the document already holds copies
    // from the first. The second name skips 2, which the page's resources already use, and becomes
    // TSRedacted3.
    const auto taken =
        run_interpreter(document, {twice},
                        {.marks = {{100, 100, 200, 200}},
                         .resources = "<< /XObject << /Im1 20 0 R /TSRedacted2 20 0 R >> >>"});
    EXPECT_EQ(taken.content.added_xobjects.at(0).first, "TSRedacted1");
    EXPECT_EQ(taken.content.added_xobjects.at(1).first, "TSRedacted3");
}

// The first image lies clear of the mark. Each other operand fails a different test of the lookup:
// a dictionary without a stream, a number, a direct value, an unknown name, and an operand that is
// not a name.
TEST(XObjectRedaction, ImagesAwayFromMarksUnreadableOrOddAreKept) {
    cos::Document document =
        testing::open_annotated({""}, {{20, kGrey}, {21, "<< /Subtype /Image >>"}, {22, "5"}});
    const std::string resources =
        "<< /XObject << /Im1 20 0 R /D 21 0 R /N 22 0 R /Direct << >> >> >>";
    const auto run = run_interpreter(
        document, {"q 200 0 0 100 100 100 cm /Im1 Do /D Do /N Do /Direct Do /Missing Do 5 Do Q"},
        {.marks = {{400, 400, 500, 500}}, .resources = resources});
    // The runner answers "unchanged" when no new stream was produced, which differs from an empty
    // string, the result when every operator was removed.
    EXPECT_EQ(run.stream(0), "unchanged");
    EXPECT_EQ(run.report, RedactionReport{});
}

// The mark covers x 100 to 150, only part of the image, so the pixels would have to be edited.
// With this filter the edit is refused: the "Do" stays and the result names the image and its
// object.
TEST(XObjectRedaction, AnImageThatCannotBeEditedIsKeptAndNamed) {
    const std::string jpeg = stream_body(
        "/Subtype /Image /Width 2 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8 /Filter "
        "/DCTDecode",
        "xx");
    cos::Document document = testing::open_annotated({""}, {{20, jpeg}});
    const auto run = run_interpreter(
        document, {kDrawImage}, {.marks = {{100, 100, 150, 150}}, .resources = kImageResources});
    EXPECT_EQ(run.stream(0), "unchanged");
    EXPECT_EQ(run.report, RedactionReport{});
    EXPECT_EQ(run.content.uneditable_images,
              std::vector<std::string>{"the image Im1 (object 20 0)"});
    // Inside one mark it is removed whole, as marked.
    const auto covered = run_interpreter(
        document, {kDrawImage}, {.marks = {{90, 90, 310, 210}}, .resources = kImageResources});
    EXPECT_EQ(covered.report.images_removed, 1u);
    EXPECT_TRUE(covered.content.uneditable_images.empty());
}

// The mark covers the image and the text inside the form. Counting passes over images but still
// interprets forms, and the six glyphs of "Secret" must reach the page's total through the merge
// of nested results.
TEST(XObjectRedaction, CountOnlyLeavesImagesAndLooksIntoForms) {
    cos::Document document = testing::open_annotated(
        {""},
        {{20, kGrey},
         {21, form_xobject("/BBox [0 0 600 600]", "BT /F1 10 Tf 100 100 Td (Secret) Tj ET")}});
    const auto run = run_interpreter(document, {"q 200 0 0 100 100 100 cm /Im1 Do Q /Fm1 Do"},
                                     {.marks = {{100, 90, 300, 200}},
                                      .count_only = true,
                                      .resources = "<< /XObject << /Im1 20 0 R /Fm1 21 0 R >> >>"});
    EXPECT_EQ(run.stream(0), "unchanged");
    EXPECT_EQ(run.content.found_count, 6u);  // the glyphs, not the image
    EXPECT_EQ(run.report, RedactionReport{});
}

// The form's matrix lifts its content by 50, so "Secret" at y 50 lands at y 100, inside the mark's
// 90 to 120, and "Kept" lands at 350, outside it. If the matrix were ignored, nothing would be
// removed and no copy made.
TEST(XObjectRedaction, FormWithTextUnderAMarkIsCopiedRedacted) {
    cos::Document document = testing::open_annotated(
        {""}, {{20, form_xobject(
                        "/BBox [0 0 600 600] /Resources 22 0 R /Matrix [1 0 0 1 0 50]",
                        "/Span /P0 BDC BT /F1 10 Tf 100 50 Td (Secret) Tj ET EMC BT /F1 10 Tf 100 "
                        "300 Td (Kept) Tj ET")},
               {22, "<< /Properties << /P0 << /MCID 4 >> >> /XObject << >> >>"}});
    const auto run = run_interpreter(
        document, {"/Fm1 Do"},
        {.marks = {{90, 90, 200, 120}}, .resources = "<< /XObject << /Fm1 20 0 R >> >>"});
    EXPECT_EQ(run.stream(0), "/TSRedacted1 Do\n");
    EXPECT_EQ(run.report.forms_rewritten, 1u);
    EXPECT_EQ(run.report.glyphs_removed, 6u);
    ASSERT_EQ(run.content.rewritten_forms.size(), 1u);
    const RewrittenForm& rewritten = run.content.rewritten_forms[0];
    EXPECT_EQ(rewritten.stream.old_id, (ObjectId{20, 0}));
    const std::uint32_t copy = rewritten.stream.new_id.number;
    // The object drawn on the page and the one recorded as the rewritten form must be the same
    // copy.
    EXPECT_EQ(run.content.added_xobjects.at(0).second.number, copy);
    ASSERT_TRUE(rewritten.changes.has_value()) << decoded(document, rewritten.stream.new_id.number);
    // "Secret" was all that marked content 4 held, so the id is reported as changed and also as
    // gone. The id is found through /P0 in the form's own /Properties.
    EXPECT_TRUE(rewritten.changes->changed.contains(4));
    EXPECT_TRUE(rewritten.changes->gone.contains(4));

    const cos::Stream stream = stored_stream(document, copy);
    EXPECT_EQ(cos::dict_get_name(stream.dict, "Filter"), "FlateDecode");
    EXPECT_FALSE(cos::dict_contains(stream.dict, "Length"));
    // Nothing in the resources had to change, so the copy still points at the shared object 22.
    EXPECT_EQ(cos::dict_get_ref(stream.dict, "Resources"), (cos::Reference{22, 0}));
    const std::string content = decoded(document, copy);
    EXPECT_EQ(content.find("Secret"), std::string::npos);
    EXPECT_NE(content.find("Kept"), std::string::npos);
    // The original form keeps its text, since other pages may draw it.
    EXPECT_NE(decoded(document, 20).find("Secret"), std::string::npos);
}

// The first form's content is not valid Flate data. It is kept because its box ends at 10, clear
// of the mark, and that is settled before decoding. The second has no /BBox, so it is looked into,
// but its text at 400 is untouched and no copy is made.
TEST(XObjectRedaction, FormsAwayFromMarksOrUnchangedAreNotCopied) {
    cos::Document document = testing::open_annotated(
        {""},
        {{20, stream_body("/Subtype /Form /BBox [0 0 10 10] /Filter /FlateDecode", "not flate")},
         {21, form_xobject("", "BT /F1 10 Tf 400 400 Td (Far) Tj ET")}});
    const auto run =
        run_interpreter(document, {"/Away Do /NoBox Do"},
                        {.marks = {{90, 90, 200, 120}},
                         .resources = "<< /XObject << /Away 20 0 R /NoBox 21 0 R >> >>"});
    EXPECT_EQ(run.stream(0), "unchanged");
    EXPECT_EQ(run.report, RedactionReport{});
}

std::vector<std::string> removed_whole_names(const RedactedContent& content) {
    std::vector<std::string> names;
    for (const FormRemovedWhole& form : content.forms_removed_whole)
        names.push_back(form.form + ": " + form.reason);
    return names;
}

// Removed whole; named as more than was marked unless one mark covers it.
TEST(XObjectRedaction, UndecodableFormUnderAMarkIsRemoved) {
    cos::Document document = testing::open_annotated(
        {""}, {{20, stream_body("/Subtype /Form /BBox [0 0 600 600] /Filter /DCTDecode", "xx")}});
    // The form's box runs from 0 to 600. The first mark covers part of it, so its removal has to
    // be named with a reason; the second reaches from -1 to 601 and contains it, so nothing is
    // named.
    const struct {
        cos::Rect mark;
        std::vector<std::string> named;
    } cases[] = {
        {{90, 90, 200, 120}, {"form Fm1 (object 20 0): its content could not be read"}},
        {{-1, -1, 601, 601}, {}},
    };
    // One document serves both cases, because the removal only drops the "Do" from the page's
    // content and leaves object 20 as it was.
    for (const auto& c : cases) {
        const auto run =
            run_interpreter(document, {"/Fm1 Do"},
                            {.marks = {c.mark}, .resources = "<< /XObject << /Fm1 20 0 R >> >>"});
        // An empty stream, not "unchanged": the "Do" was the only operator.
        EXPECT_EQ(run.stream(0), "");
        EXPECT_EQ(run.report.forms_removed, 1u);
        EXPECT_EQ(run.content.removed_xobjects, (std::vector<ObjectId>{{20, 0}}));
        EXPECT_EQ(removed_whole_names(run.content), c.named) << c.mark.x0;
    }
}

// Forms 20.. each draw the next without BBox; the last shows text under the
// mark.
std::vector<ExtraObject> nested_forms(int depth) {
    std::vector<ExtraObject> forms;
    for (int i = 0; i < depth; ++i) {
        // Form i is object 20 + i and is drawn under the name F followed by i. With depth 12 the
        // page draws /F0, object 20, and the text sits in object 31.
        const std::uint32_t number = 20 + static_cast<std::uint32_t>(i);
        const std::string content =
            i + 1 == depth ? "BT /F1 10 Tf 100 100 Td (Deep) Tj ET" : fmt::format("/F{} Do", i + 1);
        // The last form's resources also name a next object that is not created. Its content draws
        // no XObject, so that name is not looked up.
        forms.push_back(
            {number, form_xobject(fmt::format("/Resources << /XObject << /F{} {} 0 R >> >>", i + 1,
                                              number + 1),
                                  content)});
    }
    return forms;
}

// With 13 forms the innermost, object 32, is removed unread. That changes its caller, and so each
// form above it, so 12 copies are made in both cases.
TEST(XObjectRedaction, TwelveFormsAreLookedIntoAndTheThirteenthGoes) {
    for (const int depth : {12, 13}) {
        cos::Document document = testing::open_annotated({""}, nested_forms(depth));
        const auto run = run_interpreter(
            document, {"/F0 Do"},
            {.marks = {{90, 90, 200, 120}}, .resources = "<< /XObject << /F0 20 0 R >> >>"});
        // The innermost copy is named first.
        EXPECT_EQ(run.stream(0), "/TSRedacted12 Do\n") << depth;
        EXPECT_EQ(run.report.forms_rewritten, 12u) << depth;
        // With 12 forms the four glyphs of "Deep" are removed one by one. With 13 they go together
        // with their form, which counts as a removed form and not as glyphs.
        EXPECT_EQ(run.report.glyphs_removed, depth == 12 ? 4u : 0u) << depth;
        EXPECT_EQ(run.report.forms_removed, depth == 12 ? 0u : 1u) << depth;
        // Without a /BBox nothing says the mark covers it all.
        EXPECT_EQ(
            removed_whole_names(run.content),
            depth == 12
                ? std::vector<std::string>{}
                : std::vector<
                      std::string>{"form F12 (object 32 0): it is nested more than 12 forms deep"})
            << depth;
        // Reaching the nesting limit removes a form but is not an error for the run.
        EXPECT_FALSE(run.content.error.has_value());
    }
}

// A form that draws itself twice, through the page's resources it inherits
// or its own naming it under another generation: looked into once, its
// calls of itself removed (counted as hidden when sanitizing), not 2^12
// copies deep.
TEST(XObjectRedaction, AFormDrawingItselfIsLookedIntoOnce) {
    const char* const kContent = "BT /F1 10 Tf 100 100 Td (Deep) Tj ET /X Do /X Do";
    // With no resources of its own the form finds /X in the page's, as 20 0 R. Its own resources
    // name 20 5 R, which reaches the same object because lookup goes by number.
    for (const std::string own_resources : {"", "/Resources << /XObject << /X 20 5 R >> >>"}) {
        for (const bool count_only : {false, true}) {
            // Built anew for each pass, since rewriting adds objects to the document.
            cos::Document document =
                testing::open_annotated({""}, {{20, form_xobject(own_resources, kContent)}});
            const auto run =
                run_interpreter(document, {"/X Do"},
                                {.marks = {{90, 90, 200, 120}},
                                 .count_only = count_only,
                                 .resources = "<< /XObject << /X 20 0 R >> >>",
                                 .setup = [count_only](RedactionContext& context) {
                                     // What the sanitizer counts, its hidden text.
                                     if (count_only)
                                         context.hidden_text_region = cos::Rect{0, 0, 600, 800};
                                 }});
            SCOPED_TRACE(own_resources + (count_only ? " counting" : " rewriting"));
            EXPECT_FALSE(run.content.error.has_value());
            // The two calls the form makes of itself are counted because the setup gives a hidden
            // text region. When rewriting they are removed instead and add nothing here.
            EXPECT_EQ(run.hidden_count, count_only ? 2u : 0u);
            if (count_only) continue;
            EXPECT_EQ(run.stream(0), "/TSRedacted1 Do\n");
            EXPECT_EQ(run.report.forms_rewritten, 1u);
            // One for each /X Do inside the form. The page's own call is not among them: it
            // becomes the copy.
            EXPECT_EQ(run.report.forms_removed, 2u);
            EXPECT_EQ(run.report.glyphs_removed, 4u);
            ASSERT_EQ(run.content.rewritten_forms.size(), 1u);
            const std::string copy =
                decoded(document, run.content.rewritten_forms[0].stream.new_id.number);
            EXPECT_EQ(copy.find("/X Do"), std::string::npos) << copy;
        }
    }
}

TEST(XObjectRedaction, FormDrawingARedactedImageNamesTheNewImage) {
    cos::Document document = testing::open_annotated(
        {""}, {{20, kGrey},
               {21, form_xobject("/BBox [0 0 600 600] /Resources << /XObject << /Im1 20 0 R >> >>",
                                 kDrawImage)}});
    const auto run = run_interpreter(
        document, {"/Fm1 Do"},
        {.marks = {{100, 100, 200, 200}}, .resources = "<< /XObject << /Fm1 21 0 R >> >>"});
    // Fresh names come from one sequence across nesting levels. The image inside is replaced first
    // and takes TSRedacted1, so the form's copy gets TSRedacted2.
    EXPECT_EQ(run.stream(0), "/TSRedacted2 Do\n");
    EXPECT_EQ(run.report.images_redacted, 1u);
    ASSERT_EQ(run.content.rewritten_forms.size(), 1u);
    const cos::Stream copy =
        stored_stream(document, run.content.rewritten_forms[0].stream.new_id.number);
    const cos::Object* resources = dict_get(copy.dict, "Resources");
    ASSERT_NE(resources, nullptr);
    const cos::Object* xobjects = dict_get(*resources->as_dict(), "XObject");
    ASSERT_NE(xobjects, nullptr);
    // The copy's resources must follow its content: the new image is listed, and the old name is
    // gone, so the copy no longer leads to the unredacted image.
    EXPECT_TRUE(cos::dict_contains(*xobjects->as_dict(), "TSRedacted1"));
    EXPECT_FALSE(cos::dict_contains(*xobjects->as_dict(), "Im1"));
    EXPECT_NE(decoded(document, run.content.rewritten_forms[0].stream.new_id.number)
                  .find("/TSRedacted1 Do"),
              std::string::npos);
    // Both the image and the form are recorded for the caller's clean-up.
    EXPECT_EQ(run.content.removed_xobjects, (std::vector<ObjectId>{{20, 0}, {21, 0}}));
}

// Runs without marks. The image belongs to a hidden group and is reached twice, once from the page
// and once through the form, which gives the count of 2. When rewriting, the page's direct "Do"
// disappears and the form is copied without its own.
TEST(XObjectRedaction, HiddenXObjectsGoWhenSanitizingLayers) {
    const std::vector<ExtraObject> objects = {
        {20, stream_body("/Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceGray "
                         "/BitsPerComponent 8 /OC 30 0 R",
                         "x")},
        {21, form_xobject("/Resources << /XObject << /Im1 20 0 R >> >>", "/Im1 Do")},
        {30, "<< /Type /OCG /Name (Hidden) >>"}};
    for (const bool count_only : {false, true}) {
        cos::Document document = testing::open_annotated({""}, objects);
        const auto run =
            run_interpreter(document, {"/Im1 Do /Fm1 Do"},
                            {.count_only = count_only,
                             .resources = "<< /XObject << /Im1 20 0 R /Fm1 21 0 R >> >>",
                             .setup = [](RedactionContext& context) {
                                 // Both settings matter: the flag asks for hidden layers to be
                                 // removed, and the set says that group 30 is hidden.
                                 context.remove_hidden_layers = true;
                                 context.hidden_groups.insert({30, 0});
                             }});
        EXPECT_EQ(run.hidden_count, 2u) << count_only;
        EXPECT_EQ(run.stream(0), count_only ? "unchanged" : "/TSRedacted1 Do\n");
    }
}

// Each form draws the next ten times, twelve deep: 10^12 passes unbounded.
TEST(XObjectRedaction, FormFanOutStopsAtTheOperationBudget) {
    // Each form calls the next one /N in its own resources. Twelve forms stay within the nesting
    // limit and none draws itself, so only the operation budget can end this run.
    std::vector<ExtraObject> forms;
    for (int i = 0; i < 12; ++i) {
        const std::uint32_t number = 20 + static_cast<std::uint32_t>(i);
        std::string content;
        for (int k = 0; k < 10; ++k) content += i == 11 ? "BT (x) Tj ET " : "/N Do ";
        forms.push_back(
            {number,
             form_xobject(fmt::format("/Resources << /XObject << /N {} 0 R >> >>", number + 1),
                          content)});
    }
    cos::Document document = testing::open_annotated({""}, forms);
    const auto started = std::chrono::steady_clock::now();
    const auto run = run_interpreter(document, {"/N Do"},
                                     {.count_only = true,
                                      .resources = "<< /XObject << /N 20 0 R >> >>",
                                      .setup = [](RedactionContext& context) {
                                          context.hidden_text_region = cos::Rect{0, 0, 1, 1};
                                      }});
    // The limit is generous so that a slow machine passes; it only has to tell a bounded run from
    // an unbounded one.
    EXPECT_LT(std::chrono::steady_clock::now() - started,
              std::chrono::seconds(120));  // unbounded: hours
    // Running out of budget is reported as an error of the run, so a partial count cannot pass for
    // a full one.
    ASSERT_TRUE(run.content.error.has_value());
    EXPECT_EQ(run.content.error->kind, cos::PdfError::Kind::Syntax);
    EXPECT_EQ(run.content.error->offset, 0u);
}

}  // namespace
}  // namespace ts::redact
