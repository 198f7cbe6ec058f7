// A custom stamp's picture through an XFDF export and an import into the
// same document without it: MuPDF draws the page the same before and after,
// and the imported stamp can be drawn again by this program; the appearance
// element's reader refuses what is not its tree.
#include "xfdf/xfdf_appearance.hpp"

#include <gtest/gtest.h>

#include "annot/add_comments.hpp"
#include "annot/redraw.hpp"
#include "annot/testing/mupdf_page.hpp"
#include "base/base64.hpp"
#include "cos/full_save.hpp"
#include "cos/page_tree.hpp"
#include "cos/testing/pdf_builder.hpp"
#include "xfdf/comment_import.hpp"
#include "xfdf/xfdf_writer.hpp"

namespace ts::xfdf {
namespace {

// One white page; with `picture`, object 4 is a 2 by 2 picture of red, blue,
// green and black pixels.
cos::Document page_document() {
    cos::testing::PdfBuilder pdf;
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    pdf.object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>");
    // Size is one more than the highest object number: objects 1 to 3 and the entry for 0.
    pdf.startxref(pdf.table(pdf.all_objects(), "/Size 4 /Root 1 0 R"));
    return cos::testing::open_text(pdf.str()).value();
}

// Adds an unfiltered RGB picture to the document and returns its reference, which holds for that
// document alone.
cos::Reference add_picture(cos::Document& document) {
    cos::Dictionary dict;
    cos::dict_set(dict, "Type", cos::Object::name("XObject"));
    cos::dict_set(dict, "Subtype", cos::Object::name("Image"));
    cos::dict_set(dict, "Width", cos::Object::integer(2));
    cos::dict_set(dict, "Height", cos::Object::integer(2));
    cos::dict_set(dict, "ColorSpace", cos::Object::name("DeviceRGB"));
    cos::dict_set(dict, "BitsPerComponent", cos::Object::integer(8));
    // Four pixels of three bytes make 12, row by row: red and blue, then green and black. None is
    // white, so the picture stands out from the page.
    const cos::Bytes pixels = {255, 0, 0, 0, 0, 255, 0, 255, 0, 0, 0, 0};
    return {cos::add_object(document, cos::Object(cos::new_stream(std::move(dict), pixels))), 0};
}

// The tests render these saved bytes, so a comparison of pixels covers the written file and not
// just the objects in memory.
std::string saved(const cos::Document& document) {
    const auto bytes = cos::save_document(document, {});
    EXPECT_TRUE(bytes);
    return std::string(bytes->begin(), bytes->end());
}

// Expects Annots to be a direct array whose first item is a reference. The result points into the
// document's object, so finish with it before that comment is changed.
const cos::Dictionary& first_comment(const cos::Document& document) {
    const auto page = cos::collect_pages(document).at(0);
    const cos::Object& first = cos::dict_get(page.dict, "Annots")->as_array()->front();
    return *cos::get_object(document, first.as_ref()->number)->as_dict();
}

TEST(XfdfAppearance, ACustomStampDrawsTheSamePixelsAfterExportAndImport) {
    cos::Document original = page_document();
    annot::NewComment stamp;
    // The corners (40, 60) and (160, 140) put the centre at (100, 100), the point tested for ink
    // below.
    stamp.kind = annot::kinds::PictureStamp{true,   {40, 60}, {160, 140}, add_picture(original),
                                            {2, 2}, "Logo"};
    stamp.contents = "Our logo";
    ASSERT_TRUE(annot::add_comments(original, stamp, {"s1", "D:20261229091332Z"}));
    const std::string xfdf = export_xfdf(original, true, false, "logo.pdf");
    // Without this element the picture would have no way into the other document, and the later
    // checks would fail for a less obvious reason.
    EXPECT_NE(xfdf.find("<appearance>"), std::string::npos);

    // A fresh page without the picture object, so what it shows after the import can come only
    // from the XFDF text.
    cos::Document target = page_document();
    const auto summary = import_comment_and_form_data(
        target, std::span(reinterpret_cast<const std::uint8_t*>(xfdf.data()), xfdf.size()));
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->comments, 1u);

    const auto before = annot::testing::render_first_page(saved(original));
    const auto after = annot::testing::render_first_page(saved(target));
    ASSERT_FALSE(before.failed);
    ASSERT_FALSE(after.failed);
    // The message is built only when the expectation fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(after.warnings.empty()) << after.warnings.front();
    ASSERT_EQ(before.rgb.size(), after.rgb.size());
    // Two blank pages would compare equal as well, so the pixel comparison needs proof that
    // something was drawn.
    EXPECT_TRUE(before.inked(100, 100)) << "the picture is drawn";
    EXPECT_EQ(before.rgb, after.rgb);

    // The imported stamp knows its picture again: it is drawn once more
    // (moved, resized) from it, not left with a copied appearance.
    const cos::Dictionary& imported = first_comment(target);
    // Set on import by way of restore_custom_stamp_picture; the reference must lead to a stream in
    // the target, not to a number from the original document.
    const auto picture = cos::dict_get_ref(imported, "TSPicture");
    ASSERT_TRUE(picture);
    EXPECT_TRUE(cos::get_object(target, picture->number)->as_stream());
    const auto page = cos::collect_pages(target).at(0);
    const cos::Reference ref = *cos::dict_get(page.dict, "Annots")->as_array()->front().as_ref();
    // Replaces the imported appearance with one drawn from the comment's own entries. Equal pixels
    // afterwards show that the restored picture and its kind are right.
    EXPECT_TRUE(annot::regenerate_comment_appearance(target, ref));
    EXPECT_EQ(annot::testing::render_first_page(saved(target)).rgb, before.rgb);
}

TEST(XfdfAppearance, OnlyItsOwnTreeReadsBack) {
    cos::Document document = page_document();
    // Wraps XML in valid Base64, so that a refusal comes from the tree and not from the encoding.
    auto encoded = [](std::string_view xml) {
        return base::base64_encode({reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size()});
    };
    // Holds one example of each decoding step: "Na#20me" becomes the key "Na me", "A#23B" the name
    // "A#B", 6869 the string "hi", and the DATA digits 3020 the two bytes "0" and space.
    const std::string stream =
        "<STREAM KEY=\"N\"><ARRAY KEY=\"BBox\"><INT VAL=\"0\"/><INT VAL=\"0\"/><FIXED "
        "VAL=\"1.5\"/><INT VAL=\"1\"/></ARRAY><NAME KEY=\"Na#20me\" VAL=\"A#23B\"/><STRING "
        "KEY=\"S\" VAL=\"6869\" ENCODING=\"HEX\"/><DATA MODE=\"RAW\" ENCODING=\"HEX\">3020</DATA>"
        "</STREAM>";
    const auto read =
        read_appearance_element(document, encoded("<DICT KEY=\"AP\">" + stream + "</DICT>"));
    ASSERT_TRUE(read);
    const cos::Stream* made = cos::get_object(document, read->number)->as_stream();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(std::vector<std::uint8_t>(made->raw_bytes().begin(), made->raw_bytes().end()),
              (std::vector<std::uint8_t>{'0', ' '}));
    // The key is looked up in its decoded form, with a real space.
    EXPECT_EQ(cos::dict_get_name(made->dict, "Na me"), "A#B");
    EXPECT_EQ(cos::dict_get(made->dict, "S")->as_string()->bytes, "hi");
    EXPECT_EQ(*cos::dict_get(made->dict, "BBox")->as_array()->at(2).as_real(), 1.5);

    // 80 arrays inside one another go past the 64 levels the reader accepts. The tags are balanced
    // and DATA is present, so depth is the one thing wrong.
    std::string deep = "<DICT KEY=\"AP\"><STREAM KEY=\"N\">";
    for (int i = 0; i < 80; ++i) deep += "<ARRAY KEY=\"A\">";
    for (int i = 0; i < 80; ++i) deep += "</ARRAY>";
    deep += "<DATA>00</DATA></STREAM></DICT>";
    // Taken after the good tree above has added its stream, so that any later growth comes from a
    // refused text.
    const std::size_t objects = document.changed_objects.size();
    // In order: text that is not Base64, a tree without a stream, XML cut off in a tag, an INT
    // that is no number, a single hex digit, an unknown element, and too many levels.
    for (const std::string& bad :
         {std::string("not base64!"), encoded("<DICT KEY=\"AP\"></DICT>"), encoded("<DICT"),
          encoded("<DICT KEY=\"AP\"><STREAM KEY=\"N\"><INT KEY=\"L\" VAL=\"x\"/><DATA>00</DATA>"
                  "</STREAM></DICT>"),
          encoded("<DICT KEY=\"AP\"><STREAM KEY=\"N\"><DATA>0</DATA></STREAM></DICT>"),
          encoded("<DICT KEY=\"AP\"><STREAM KEY=\"N\"><BLOB KEY=\"B\"/><DATA>00</DATA></STREAM>"
                  "</DICT>"),
          encoded(deep)})
        EXPECT_FALSE(read_appearance_element(document, bad)) << bad.substr(0, 40);
    // A stream that reads back before a fault further on is not kept either.
    EXPECT_FALSE(read_appearance_element(
        document, encoded("<DICT KEY=\"AP\"><STREAM KEY=\"N\"><DICT KEY=\"Resources\"><STREAM "
                          "KEY=\"Pic\"><DATA>00</DATA></STREAM></DICT><BOOL KEY=\"B\" "
                          "VAL=\"maybe\"/><DATA>00</DATA></STREAM></DICT>")));
    // In the last text Pic is complete before "maybe" is refused. A reader that added streams as
    // it went would leave Pic behind and raise the count.
    EXPECT_EQ(document.changed_objects.size(), objects)
        << "nothing is added for what does not read back";
}

// Following the form's reference to itself would never end, so the writer puts NULL where the
// object comes up inside itself. The rest of the form must still make the round trip.
TEST(XfdfAppearance, AReferenceBackToItsOwnObjectEndsTheTree) {
    cos::Document document = page_document();
    // A form whose resources name the form itself.
    cos::Dictionary form;
    cos::dict_set(form, "Subtype", cos::Object::name("Form"));
    // A null object reserves the number first, because the resources have to name the form before
    // its stream exists; set_object then fills it in.
    const std::uint32_t number = cos::add_object(document, cos::Object::null());
    cos::Dictionary xobjects;
    cos::dict_set(xobjects, "Me", cos::Object(cos::Reference{number, 0}));
    cos::Dictionary resources;
    cos::dict_set(resources, "XObject", cos::Object(std::move(xobjects)));
    cos::dict_set(form, "Resources", cos::Object(std::move(resources)));
    cos::set_object(document, number, 0,
                    cos::Object(cos::new_stream(std::move(form), cos::Bytes{'q', ' ', 'Q'})));
    cos::Dictionary comment;
    cos::Dictionary ap;
    // N is a reference here, so the form's own number is already open when the writer reaches Me.
    cos::dict_set(ap, "N", cos::Object(cos::Reference{number, 0}));
    cos::dict_set(comment, "AP", cos::Object(std::move(ap)));
    const auto text = appearance_element_text(document, comment);
    ASSERT_TRUE(text);
    // Reading into the same document adds a new form beside the first, whose Me entry stays a
    // reference.
    const auto read = read_appearance_element(document, *text);
    ASSERT_TRUE(read);
    const cos::Stream* made = cos::get_object(document, read->number)->as_stream();
    const auto res = cos::dict_get(made->dict, "Resources")->as_dict();
    // The entry is kept with a null value and not dropped, since NULL elements read back as null
    // objects.
    EXPECT_TRUE(cos::dict_get(*cos::dict_get(*res, "XObject")->as_dict(), "Me")->is_null());
}

}  // namespace
}  // namespace ts::xfdf
