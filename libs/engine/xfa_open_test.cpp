/*
 * Tests the guarded steps alone and then as an open session uses them. The first tests call a step
 * on a document built in memory and compare its objects before and after. The session tests open a
 * file in an engine, apply edits, and follow each value from the XFA data to the field, back into
 * the data and, in two of them, out to the saved file. Their order matters, since every edit
 * builds on the session's state left by the one before.
 */
#include "engine/xfa_open.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

#include "cos/object_dictionary.hpp"
#include "cos/testing/save_oracle.hpp"
#include "engine/edit_history.hpp"
#include "engine/save_session.hpp"
#include "engine/testing/session_fixtures.hpp"
#include "engine/testing/xfa_forms.hpp"
#include "filters/jpeg_encode.hpp"
#include "forms/field_tree.hpp"
#include "render/testing/mupdf_reference.hpp"
#include "xfa/testing/dynamic_forms.hpp"

namespace ts::engine {
namespace {

using testing::bound_field;
using testing::static_xfa_objects;
using testing::stored_data;

// Null when the object, its dictionary or its /AP is missing. The pointer leads into an object of
// the document and not into a copy, so it should not be kept across a change to that object.
const cos::Object* widget_appearance(const cos::Document& document, std::uint32_t number) {
    const cos::SharedObject object = cos::get_object(document, number);
    const cos::Dictionary* dict = object ? cos::dictionary_of(*object) : nullptr;
    return dict ? cos::dict_get(*dict, "AP") : nullptr;
}

// A dynamic form whose AcroForm already lists two signature fields: 7 signed
// (its value 8) and 10 not, both with the appearance 9.
cos::Document dynamic_form_with_signatures(std::string_view data) {
    // Both fields start from the same appearance, object 9, so a difference afterwards can only
    // come from redrawing.
    const std::string signature =
        "/Type /Annot /Subtype /Widget /FT /Sig /Rect [10 10 110 40] /P 3 0 R /AP << /N 9 0 R >>";
    return xfa::testing::open_objects(xfa::testing::dynamic_form_objects(
        xfa::testing::kHelloTemplate, data, "/Fields [7 0 R 10 0 R]",
        {{7, fmt::format("<< {} /T (Signed) /V 8 0 R >>", signature)},
         {8, "<< /Type /Sig /Filter /Adobe.PPKLite /Contents <00> >>"},
         {9, xfa::testing::stream_body("/Type /XObject /Subtype /Form /BBox [0 0 100 30]",
                                       "0 0 1 rg 0 0 100 30 re f")},
         {10, fmt::format("<< {} /T (Unsigned) >>", signature)}}));
}

TEST(LayOutXfaOnOpen, LaysOutAndRedrawsEveryAppearanceButASignedOne) {
    cos::Document document = dynamic_form_with_signatures(xfa::testing::kHelloData);
    // Copied by value, because the layout that follows may replace the object the pointer leads
    // to.
    const cos::Object signed_before = *widget_appearance(document, 7);
    // The appearance stream is watched as well: the signed field could keep its reference to
    // object 9 while the drawing inside it was changed.
    const cos::SharedObject drawn_before = cos::get_object(document, 9);
    const Guarded<xfa::XfaLayoutInfo> laid_out = lay_out_xfa_on_open(document);
    ASSERT_TRUE(laid_out) << laid_out.error().text;
    EXPECT_EQ(laid_out->pages, 1u);
    // Counts the template's one field; the two signature fields that were there before are not
    // part of the layout.
    EXPECT_EQ(laid_out->fields, 1u);
    EXPECT_TRUE(laid_out->warnings.empty());
    EXPECT_TRUE(cos::objects_equal(*widget_appearance(document, 7), signed_before));
    EXPECT_TRUE(cos::objects_equal(*cos::get_object(document, 9), *drawn_before));
    // The unsigned one is drawn again, as every laid-out field is.
    EXPECT_FALSE(cos::objects_equal(*widget_appearance(document, 10), signed_before));
    const std::vector<forms::FormField> fields = forms::read_form_fields(document).fields;
    const auto name = std::ranges::find(fields, "Name", &forms::FormField::name);
    ASSERT_NE(name, fields.end());
    // The value comes from the XFA data: it must have reached the field during the layout, as
    // nothing filled it in.
    EXPECT_EQ(name->value, std::vector<std::string>{"Ada"});
    EXPECT_NE(widget_appearance(document, name->widgets.front().object.number), nullptr);
}

TEST(LayOutXfaOnOpen, AppendsTheUndrawnCharactersAndAnswersLayoutFailures) {
    // U+4E2D is a Chinese character that the field's font lacks, so the step succeeds but has
    // something to report.
    cos::Document document =
        dynamic_form_with_signatures("<form1><Name>Ada \xE4\xB8\xAD</Name></form1>");
    const Guarded<xfa::XfaLayoutInfo> laid_out = lay_out_xfa_on_open(document);
    ASSERT_TRUE(laid_out) << laid_out.error().text;
    ASSERT_FALSE(laid_out->warnings.empty());
    // The last warning is checked and not the first, as the texts on undrawn characters come after
    // those of the layout.
    EXPECT_EQ(laid_out->warnings.back(),
              "form field Name holds \"\xE4\xB8\xAD\" (U+4E2D), which its font can't draw: it "
              "shows ? in its place");

    // A form of the static kind can't be laid out. The refusal is an ordinary answer with
    // `internal` false, unlike an exception that escapes.
    cos::Document static_form = xfa::testing::open_objects(
        static_xfa_objects("<form1/>", {{5, bound_field("A", "/FT /Tx")}}));
    const Guarded<xfa::XfaLayoutInfo> refused = lay_out_xfa_on_open(static_form);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), (GuardedFailure{"the document is not an XFA form", false}));
}

TEST(RunGuardedStep, AnEscapingExceptionIsAnInternalFailure) {
    // The parameter is `auto` so that the value is thrown with its own type, which decides how its
    // text is found.
    const auto throwing = [](auto thrown) {
        return run_guarded_step([&]() -> Guarded<int> { throw thrown; });
    };
    EXPECT_EQ(throwing(std::runtime_error("broken tree")).error(),
              (GuardedFailure{"broken tree", true}));
    EXPECT_EQ(throwing(std::string("a text")).error(), (GuardedFailure{"a text", true}));
    // An int matches none of the types that carry a text.
    EXPECT_EQ(throwing(42).error(), (GuardedFailure{"unknown error", true}));
    // A step that throws nothing has its answer passed on unchanged.
    EXPECT_EQ(run_guarded_step([]() -> Guarded<int> { return 7; }), Guarded<int>(7));
}

// "Name" starts with a value and "Colour" with none, so a test can tell a value replaced from one
// newly set.
std::map<std::uint32_t, std::string> name_and_colour() {
    return {{5, bound_field("Name", "/FT /Tx /V (Old)")}, {6, bound_field("Colour", "/FT /Tx")}};
}

TEST(LoadXfaDataIntoFields, AnswersTheFieldsItChanged) {
    cos::Document document = xfa::testing::open_objects(
        static_xfa_objects("<form1><Name>Ada</Name><Colour></Colour></form1>", name_and_colour()));
    const Guarded<std::vector<std::string>> loaded = load_xfa_data_into_fields(document);
    ASSERT_TRUE(loaded);
    // "Colour" is empty in the data and in the field alike, so it doesn't count as changed; "Name"
    // went from "Old" to "Ada".
    EXPECT_EQ(*loaded, std::vector<std::string>{"Name"});
}

// Lets qpdf read the stream from the saved bytes, so the check doesn't lean on the code that wrote
// them. A failed run shows up as text that lacks the elements sought.
std::string datasets_stream_text(const cos::Bytes& file, std::uint32_t number) {
    const cos::testing::TempFile saved(file);
    return cos::testing::run_command(fmt::format("qpdf --show-object={} --filtered-stream-data {}",
                                                 number, saved.path().string()))
        .output;
}

TEST(XfaFormSession, OpensWithItsDataAndWritesEditsBackIntoIt) {
    Engine engine;
    // The data says "Ada" while the field still says "Old", as after an edit in a viewer that only
    // updates the XFA side.
    const cos::SharedBytes file = testing::shared(xfa::testing::pdf_text(
        static_xfa_objects("<form1><Name>Ada</Name></form1>", name_and_colour())));
    const DocumentId id = testing::open_in(engine, file);
    Session* session = find_session(engine, id);
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(session->xfa_notes,
              std::vector<std::string>{"1 form field value were taken from this form's XFA data "
                                       "(filled in by another viewer): Name"});
    // Fields are listed in the order of the form, so the first is "Name", object 5.
    EXPECT_EQ(session->form_fields->front().value, std::vector<std::string>{"Ada"});

    using forms::FieldValue;
    // The data has no Colour element yet, so this write has to add one and not just change a text.
    ASSERT_TRUE(apply_to_document(
        engine, id,
        DocumentEdit{edits::FillField{"Colour", FieldValue{FieldValue::Text{"Teal"}}}}));
    ASSERT_TRUE(session->xfa_data_memo.has_value());
    // Remembered to show that the next edit writes to the same object again: without the memo,
    // each edit could leave one more stream behind.
    const std::uint32_t datasets = session->xfa_data_memo->number;
    EXPECT_EQ(stored_data(*session->document), "Name=Ada;Colour=Teal;");
    ASSERT_TRUE(apply_to_document(
        engine, id, DocumentEdit{edits::FillField{"Name", FieldValue{FieldValue::Text{"Grace"}}}}));
    EXPECT_EQ(session->xfa_data_memo->number, datasets);
    EXPECT_EQ(stored_data(*session->document), "Name=Grace;Colour=Teal;");

    // Checks the file as well as the session: an object replaced in memory must also be among
    // those the incremental save appends.
    const std::expected<cos::SharedBytes, EngineError> saved = save_incremental(engine, id);
    ASSERT_TRUE(saved);
    const cos::testing::CommandResult checked = cos::testing::qpdf_check(**saved);
    EXPECT_EQ(checked.exit_code, 0) << checked.output;
    // Both edits must be in the one stream: the later fill of "Name" may not lose the Colour
    // written before it.
    const std::string stream = datasets_stream_text(**saved, datasets);
    EXPECT_NE(stream.find("<Name>Grace</Name>"), std::string::npos) << stream;
    EXPECT_NE(stream.find("<Colour>Teal</Colour>"), std::string::npos) << stream;
}

TEST(XfaFormSession, ImportsXfaDataAndPutsPicturesIntoIt) {
    Engine engine;
    // "Colour" gets a value here so that the import has something to empty, and "Photo" is a push
    // button, the field that takes the picture.
    std::map<std::uint32_t, std::string> fields = name_and_colour();
    fields[6] = bound_field("Colour", "/FT /Tx /V (Red)");
    fields[7] = bound_field("Photo", "/FT /Btn /Ff 65536");
    const DocumentId id =
        testing::open_in(engine, testing::shared(xfa::testing::pdf_text(static_xfa_objects(
                                     "<form1><Name>Old</Name></form1>", fields))));
    Session* session = find_session(engine, id);
    ASSERT_NE(session, nullptr);

    // Unlike the data in the file, this text starts with an XML declaration, which the import must
    // accept.
    const std::string data = "<?xml version=\"1.0\"?><form1><Name>Zed</Name></form1>";
    ASSERT_TRUE(apply_to_document(
        engine, id, DocumentEdit{edits::ImportData{"data.xml", testing::shared(data)}}))
        << "import";
    EXPECT_EQ(session->form_fields->at(0).value, std::vector<std::string>{"Zed"});
    // The data binds no Colour, so the import empties it.
    EXPECT_TRUE(session->form_fields->at(1).value.empty());
    // The import reports through the session's console lines. The two nodes are form1 and the Name
    // inside it, and the one value taken is "Zed".
    const ScriptEffects taken = take_script_requests(engine, id);
    EXPECT_EQ(taken.console_lines,
              (std::vector<std::string>{"Imported XFA data: 2 node(s)",
                                        "1 field value(s) taken from the imported data"}));
    EXPECT_TRUE(taken.errors.empty()) << taken.errors.front();

    // A flat picture of 4 by 4 pixels with 3 bytes each, 48 bytes in all; it is encoded because
    // the edit takes a JPEG.
    const cos::Bytes rgb(4 * 4 * 3, 200);
    const cos::Bytes jpeg = filters::encode_jpeg_samples(rgb, 3, 4, 4, 90).value();
    ASSERT_TRUE(apply_to_document(
        engine, id, DocumentEdit{edits::SetFieldImage{"Photo", cos::share_bytes(jpeg)}}));
    const std::optional<xfa::XfaDataNode> stored = xfa::read_xfa_datasets(*session->document);
    ASSERT_TRUE(stored.has_value());
    // Points into `stored`, which therefore has to outlive it. The search looks among the children
    // of the first root node, which is form1.
    const xfa::XfaDataNode* photo = nullptr;
    for (const xfa::XfaDataNode& node : stored->children.front().children) {
        if (node.name == "Photo") photo = &node;
    }
    ASSERT_NE(photo, nullptr) << stored_data(*session->document);
    // Only asks that something was stored for the picture, so the test doesn't depend on how its
    // bytes are written as text.
    EXPECT_FALSE(photo->text.empty());
}

TEST(XfaFormSession, AnImportIntoALaidOutFormLaysItOutAgain) {
    Engine engine;
    // Puts a click event in front of the field's closing tag: the 8 characters of "</field>" are
    // replaced by the event and the same tag. The position is found in a second copy of the same
    // text, so it fits the first.
    const std::string with_script =
        std::string(xfa::testing::kHelloTemplate)
            .replace(std::string(xfa::testing::kHelloTemplate).find("</field>"), 8,
                     "<event activity=\"click\"><script>1</script></event></field>");
    const DocumentId id = testing::open_in(
        engine, testing::shared(xfa::testing::pdf_text(
                    xfa::testing::dynamic_form_objects(with_script, xfa::testing::kHelloData))));
    Session* session = find_session(engine, id);
    ASSERT_NE(session, nullptr);
    // The script in the template must have given the session a script session; without one, this
    // would not test an import while scripts are live.
    ASSERT_NE(session->script_session, nullptr);
    ASSERT_EQ(session->form_fields->size(), 1u);
    EXPECT_EQ(session->form_fields->front().value, std::vector<std::string>{"Ada"});

    ASSERT_TRUE(
        apply_to_document(engine, id,
                          DocumentEdit{edits::ImportData{
                              "data.xml", testing::shared("<form1><Name>Zed</Name></form1>")}}));
    // Taken after the import, so that a script error raised by the new layout would show here.
    const ScriptEffects taken = take_script_requests(engine, id);
    EXPECT_TRUE(taken.errors.empty()) << taken.errors.front();
    EXPECT_EQ(taken.console_lines.front(), "Imported XFA data: 2 node(s)");
    // Still one field: laying out again must replace the field of the first layout and not add a
    // second "Name".
    ASSERT_EQ(session->form_fields->size(), 1u);
    EXPECT_EQ(session->form_fields->front().value, std::vector<std::string>{"Zed"});
    const std::expected<cos::SharedBytes, EngineError> saved = save_incremental(engine, id);
    ASSERT_TRUE(saved);
    // The field's value alone doesn't prove that the page was redrawn, so MuPDF reads the saved
    // page, where the new name must appear and the old one must not.
    const std::string text = render::fixtures::mupdf_page_text(**saved, 0, true);
    EXPECT_NE(text.find("Zed"), std::string::npos) << text;
    EXPECT_EQ(text.find("Ada"), std::string::npos) << text;
}

}  // namespace
}  // namespace ts::engine
