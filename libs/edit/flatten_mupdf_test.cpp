// Flattened files read by two other programs: qpdf must find them sound and
// list no flattened annotation or pruned field, and MuPDF must draw each
// page as it drew the page with its annotations.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "annot/redraw.hpp"
#include "cos/testing/save_oracle.hpp"
#include "edit/flatten.hpp"
#include "edit/testing/flatten_files.hpp"
#include "edit/testing/mupdf_pages.hpp"

namespace ts::edit {
namespace {

using testing::appearance;

// Three pages: 3 with comments, widgets of every field kind and a Fill &
// Sign item; 4 and 5 share one /Annots array. Object 14 is a comment
// without an appearance.
std::string sample_file() {
    return testing::flatten_file(
        {"/Annots [7 0 R 9 0 R 11 0 R 13 0 R 14 0 R 15 0 R 17 0 R 21 0 R 22 0 R 23 0 R 25 0 R "
         "27 0 R 29 0 R]",
         "/Annots 31 0 R", "/Annots 31 0 R"},
        {
            "<< /Type /Annot /Subtype /Square /Rect [10 150 60 190] /AP << /N 8 0 R >> >>",
            appearance("0 0 50 40"),
            "<< /Type /Annot /Subtype /Ink /Rect [70 150 120 190] /AP << /N 10 0 R >> >>",
            appearance("0 0 50 40", "0 0.5 0", ""),  // no /Subtype
            "<< /Type /Annot /Subtype /Text /Rect [130 170 150 190] /AP << /N 12 0 R >> "
            "/Popup 13 0 R >>",
            appearance("0 0 20 20", "1 1 0"),
            "<< /Type /Annot /Subtype /Popup /Parent 11 0 R /Rect [150 100 200 190] >>",
            "<< /Type /Annot /Subtype /Circle /Rect [130 120 190 160] /C [0 0 1] /BS << /W 3 >> >>",
            "<< /Type /Annot /Subtype /Widget /FT /Tx /T (name) /V (x) /Rect [10 100 60 130] "
            "/AP << /N 16 0 R >> >>",
            appearance("0 0 50 30", "0.8 0.8 1"),
            "<< /Type /Annot /Subtype /Widget /FT /Btn /T (agree) /V /Yes /AS /Yes "
            "/Rect [70 100 90 120] /AP << /N << /Yes 18 0 R /Off 19 0 R >> >> >>",
            appearance("0 0 20 20", "0 0 0"),
            appearance("0 0 20 20", "0.9 0.9 0.9"),
            "<< /FT /Btn /Ff 49152 /T (pick) /V /A /Kids [21 0 R 22 0 R] >>",
            "<< /Type /Annot /Subtype /Widget /Parent 20 0 R /AS /A /Rect [100 100 115 115] "
            "/AP << /N << /A 18 0 R /Off 19 0 R >> >> >>",
            "<< /Type /Annot /Subtype /Widget /Parent 20 0 R /AS /Off /Rect [120 100 135 115] "
            "/AP << /N << /B 18 0 R /Off 19 0 R >> >> >>",
            "<< /Type /Annot /Subtype /Widget /FT /Ch /Ff 131072 /T (menu) /Opt [(a)] /V (a) "
            "/Rect [10 60 60 90] /AP << /N 24 0 R >> >>",
            appearance("0 0 50 30", "0.9 0.6 0.2"),
            "<< /Type /Annot /Subtype /Widget /FT /Btn /Ff 65536 /T (go) /Rect [70 60 110 90] "
            "/AP << /N 26 0 R >> >>",
            appearance("0 0 40 30", "0.3 0.3 0.3"),
            // Signed: MuPDF draws its own mark over an unsigned field.
            "<< /Type /Annot /Subtype /Widget /FT /Sig /T (sign) /Rect [120 60 190 90] "
            "/V << /Type /Sig /Filter /Adobe.PPKLite /SubFilter /adbe.pkcs7.detached "
            "/ByteRange [0 0 0 0] /Contents <00> >> /AP << /N 28 0 R >> >>",
            appearance("0 0 70 30", "0.5 0 0.5"),
            "<< /Type /Annot /Subtype /FreeText /IT /FreeTextTypeWriter /Rect [10 10 60 40] "
            "/DA (0 g /Helv 12 Tf) /AP << /N 30 0 R >> >>",
            appearance("0 0 50 30", "0 0.6 0.6"),
            "[32 0 R]",
            "<< /Type /Annot /Subtype /Square /Rect [20 20 80 80] /AP << /N 33 0 R >> >>",
            appearance("0 0 60 60", "1 0.5 0"),
        },
        "/AcroForm << /Fields [15 0 R 17 0 R 20 0 R 23 0 R 25 0 R 27 0 R] >>");
}

// What qpdf lists: the annotation subtypes of each page, and the full
// names of the form's fields.
struct QpdfView {
    std::vector<std::vector<std::string>> page_annotations;
    std::vector<std::string> fields;
};

QpdfView qpdf_view(const cos::Bytes& file) {
    cos::testing::TempFile temp(file);
    const auto run = cos::testing::run_command(
        "qpdf --json --json-key=pages --json-key=acroform "
        "--json-key=qpdf " +
        temp.path().string());
    EXPECT_EQ(run.exit_code, 0) << run.output;
    const nlohmann::json json = nlohmann::json::parse(run.output, nullptr, false);
    const nlohmann::json& objects = json["qpdf"][1];
    auto value = [&](const nlohmann::json& ref) -> const nlohmann::json& {
        return objects["obj:" + ref.get<std::string>()]["value"];
    };
    QpdfView view;
    for (const nlohmann::json& page : json["pages"]) {
        std::vector<std::string> subtypes;
        const nlohmann::json& dict = value(page["object"]);
        if (dict.contains("/Annots")) {
            const nlohmann::json& annots =
                dict["/Annots"].is_string() ? value(dict["/Annots"]) : dict["/Annots"];
            for (const nlohmann::json& annot : annots) {
                subtypes.push_back(value(annot).value("/Subtype", "?"));
            }
        }
        view.page_annotations.push_back(subtypes);
    }
    for (const nlohmann::json& field : json["acroform"]["fields"]) {
        view.fields.push_back(field["fullname"].get<std::string>());
    }
    std::sort(view.fields.begin(), view.fields.end());
    view.fields.erase(std::unique(view.fields.begin(), view.fields.end()), view.fields.end());
    return view;
}

// The largest difference of one channel of one pixel between the pages.
int largest_difference(const testing::ReferenceRaster& a, const testing::ReferenceRaster& b) {
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.height, b.height);
    if (a.rgb.size() != b.rgb.size()) return 255;
    int largest = 0;
    for (std::size_t i = 0; i < a.rgb.size(); ++i) {
        largest = std::max(largest, std::abs(int{a.rgb[i]} - int{b.rgb[i]}));
    }
    return largest;
}

// Pixels that are not white: shows that a page draws something.
std::size_t inked(const testing::ReferenceRaster& raster) {
    std::size_t count = 0;
    for (std::size_t i = 0; i + 2 < raster.rgb.size(); i += 3) {
        if (raster.rgb[i] < 250 || raster.rgb[i + 1] < 250 || raster.rgb[i + 2] < 250) ++count;
    }
    return count;
}

void expect_same_pages(const cos::Bytes& before, const cos::Bytes& after) {
    testing::MupdfReference was(before);
    testing::MupdfReference now(after);
    for (int page = 0; page < 3; ++page) {
        const auto old_raster = was.render(page, 2);
        const auto new_raster = now.render(page, 2);
        EXPECT_LE(largest_difference(old_raster, new_raster), 1) << "page " << page + 1;
        EXPECT_GT(inked(new_raster), 0u);
    }
}

struct FlattenRun {
    CommentScope comments;
    bool form_fields;
    std::vector<std::vector<std::string>> page_annotations;
    std::vector<std::string> fields;
};

TEST(FlattenFiles, QpdfAcceptsThemAndMupdfDrawsThePagesAsBefore) {
    const std::vector<std::string> all_fields{"agree", "go", "menu", "name", "pick", "sign"};
    const std::vector<std::string> comments_on_page{"/Square", "/Ink",    "/Text",
                                                    "/Popup",  "/Circle", "/FreeText"};
    const FlattenRun runs[] = {
        {CommentScope::AllComments, true, {{}, {}, {}}, {}},
        {CommentScope::AllComments,
         false,
         {{"/Widget", "/Widget", "/Widget", "/Widget", "/Widget", "/Widget", "/Widget"}, {}, {}},
         all_fields},
        {CommentScope::NoComments, true, {comments_on_page, {"/Square"}, {"/Square"}}, {}},
        {CommentScope::FillSignItems,
         true,
         {{"/Square", "/Ink", "/Text", "/Popup", "/Circle", "/Widget", "/Widget", "/Widget",
           "/Widget", "/Widget", "/Widget", "/Widget"},
          {"/Square"},
          {"/Square"}},
         all_fields},
    };
    for (const FlattenRun& run : runs) {
        SCOPED_TRACE(static_cast<int>(run.comments) * 2 + run.form_fields);
        cos::Document document = testing::open_pdf(sample_file());
        // MuPDF invents its own look for a comment without an appearance;
        // the comparison is with the one this program builds.
        cos::Document with_appearance = cos::copy_document(document);
        if (run.comments == CommentScope::AllComments) {
            ASSERT_TRUE(annot::regenerate_comment_appearance(with_appearance, {14, 0}));
        }
        const cos::Bytes before = testing::saved_bytes(with_appearance);

        const std::uint64_t pages[] = {0, 1, 2};
        auto count = flatten_pages(document, pages, run.comments, run.form_fields);
        ASSERT_TRUE(count.has_value()) << count.error().message();
        const cos::Bytes after = testing::saved_bytes(document);
        EXPECT_QPDF_ACCEPTS(after);
        expect_same_pages(before, after);
        const QpdfView view = qpdf_view(after);
        EXPECT_EQ(view.page_annotations, run.page_annotations);
        EXPECT_EQ(view.fields, run.fields);
    }
}

// Widgets that had no appearance for their state: a text field with a value
// and none at all, a check box whose /Off state has none, and a checked box
// without /AP. Flattening builds what each shows, so no field stays live and
// the text's value is part of the page.
TEST(FlattenFiles, WidgetsWithoutAppearancesAreBuiltAndLeave) {
    cos::Document document = testing::open_pdf(testing::flatten_file(
        {"/Annots [5 0 R 6 0 R 8 0 R]"},
        {
            "<< /Type /Annot /Subtype /Widget /FT /Tx /T (paid) /V (Paid in full) /DA (/Helv 10 "
            "Tf 0 g) /Rect [20 150 180 170] /F 4 /P 3 0 R >>",
            "<< /Type /Annot /Subtype /Widget /FT /Btn /T (agree) /V /Off /AS /Off /MK << /BC [0] "
            ">> /Rect [20 100 40 120] /F 4 /P 3 0 R /AP << /N << /Yes 7 0 R >> >> >>",
            appearance("0 0 20 20", "0 0 0"),
            "<< /Type /Annot /Subtype /Widget /FT /Btn /T (done) /V /Yes /AS /Yes /MK << /BC [0] "
            ">> /Rect [60 100 80 120] /F 4 /P 3 0 R >>",
        },
        "/AcroForm << /Fields [5 0 R 6 0 R 8 0 R] /DA (/Helv 0 Tf 0 g) >>"));
    const std::uint64_t pages[] = {0};
    auto count = flatten_pages(document, pages, CommentScope::NoComments, true);
    ASSERT_TRUE(count.has_value()) << count.error().message();
    EXPECT_EQ(*count, 3u);
    const cos::Bytes after = testing::saved_bytes(document);
    EXPECT_QPDF_ACCEPTS(after);
    const QpdfView view = qpdf_view(after);
    EXPECT_EQ(view.page_annotations, std::vector<std::vector<std::string>>{{}});
    EXPECT_TRUE(view.fields.empty());
    // The value is drawn by the page itself now, with no annotation left.
    EXPECT_NE(testing::mupdf_page_text(after, 0).find("Paid in full"), std::string::npos);
    const auto raster = testing::MupdfReference(after).render(0, 1);
    auto dark_at = [&](int x, int y) {
        const std::uint8_t* p = &raster.rgb[(static_cast<std::size_t>(200 - y) * 200 + x) * 3];
        return p[0] < 128 && p[1] < 128 && p[2] < 128;
    };
    EXPECT_TRUE(dark_at(20, 110)) << "the unchecked box's border";
    EXPECT_TRUE(dark_at(70, 110)) << "the checked box's mark";
}

// A text box whose text the standard fonts cannot show is flattened in the
// built-in fallback face, not refused.
TEST(FlattenFiles, ATextBoxInAnotherScriptIsFlattenedInTheFallbackFace) {
    cos::Document document = testing::open_pdf(testing::flatten_file(
        {"/Annots [5 0 R]"},
        {"<< /Type /Annot /Subtype /FreeText /Rect [20 100 180 140] /DA (0 g /Helv 16 Tf) "
         "/Contents <FEFF041F04400438043204350442> >>"}));
    const std::uint64_t pages[] = {0};
    auto count = flatten_pages(document, pages, CommentScope::AllComments, false);
    ASSERT_TRUE(count.has_value()) << count.error().message();
    EXPECT_EQ(*count, 1u);
    const cos::Bytes after = testing::saved_bytes(document);
    EXPECT_QPDF_ACCEPTS(after);
    EXPECT_EQ(qpdf_view(after).page_annotations, std::vector<std::vector<std::string>>{{}});
    // The six letters ink the box's first line, left to right.
    const auto raster = testing::MupdfReference(after).render(0, 1);
    std::vector<int> inked_columns;
    for (int x = 20; x < 180; ++x) {
        for (int y = 100; y < 140; ++y) {
            const std::uint8_t* p = &raster.rgb[(static_cast<std::size_t>(200 - y) * 200 + x) * 3];
            if (p[0] < 128 && p[1] < 128 && p[2] < 128) {
                inked_columns.push_back(x);
                break;
            }
        }
    }
    ASSERT_FALSE(inked_columns.empty());
    EXPECT_LT(inked_columns.front(), 30);
    EXPECT_GT(inked_columns.back() - inked_columns.front(), 50);
}

std::string poppler_text(const cos::Bytes& file) {
    cos::testing::TempFile temp(file);
    const auto result = cos::testing::run_command("pdftotext -q " + temp.path().string() + " -");
    EXPECT_EQ(result.exit_code, 0) << result.output;
    return result.output;
}

// Text outside the standard fonts' reach (the Greek letter pi, an Arabic
// word) in a text box or a field's value is drawn in the built-in faces,
// embedded as fonts, so the flattened page keeps it as text.
TEST(FlattenFiles, TextInOtherScriptsIsFlattenedAsTextInTheFallbackFaces) {
    const std::string text = "<FEFF03C0002000330020063306440627064500200041>";  // "π 3 سلام A"
    const struct {
        const char* name;
        std::string file;
        CommentScope comments;
        bool fields;
    } cases[] = {
        {"a text box",
         testing::flatten_file(
             {"/Annots [5 0 R]"},
             {"<< /Type /Annot /Subtype /FreeText /Rect [20 100 180 140] /DA (0 g /Helv 12 Tf) "
              "/Contents " + text + " >>"}),
         CommentScope::AllComments, false},
        {"a text field",
         testing::flatten_file(
             {"/Annots [5 0 R]"},
             {"<< /Type /Annot /Subtype /Widget /FT /Tx /T (name) /V " + text +
              " /DA (/Helv 10 Tf 0 g) /Rect [20 150 180 170] /P 3 0 R >>"},
             "/AcroForm << /Fields [5 0 R] >>"),
         CommentScope::NoComments, true},
    };
    for (const auto& c : cases) {
        cos::Document document = testing::open_pdf(c.file);
        const std::uint64_t pages[] = {0};
        auto count = flatten_pages(document, pages, c.comments, c.fields);
        ASSERT_TRUE(count.has_value()) << c.name << ": " << count.error().message();
        EXPECT_EQ(*count, 1u) << c.name;
        const cos::Bytes after = testing::saved_bytes(document);
        EXPECT_QPDF_ACCEPTS(after);
        EXPECT_EQ(qpdf_view(after).page_annotations, std::vector<std::vector<std::string>>{{}})
            << c.name;
        for (const std::string& read : {poppler_text(after), testing::mupdf_page_text(after, 0)}) {
            EXPECT_NE(read.find("\xCF\x80 3"), std::string::npos) << c.name << ": " << read;
            // The glyphs are placed in visual order; one reader gives them
            // back in reading order, the other as placed.
            EXPECT_TRUE(read.find("\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85") != std::string::npos ||
                        read.find("\xD9\x85\xD8\xA7\xD9\x84\xD8\xB3") != std::string::npos)
                << c.name << ": " << read;
            EXPECT_EQ(read.find('?'), std::string::npos) << c.name << ": " << read;
        }
    }
}

// A value the built appearance cannot draw would be baked in as "?": the
// request is refused as for any widget that shows "?".
TEST(FlattenFiles, AWidgetValueTheFontCannotDrawIsRefused) {
    cos::Document document = testing::open_pdf(testing::flatten_file(
        {"/Annots [5 0 R]"},
        {"<< /Type /Annot /Subtype /Widget /FT /Tx /T (name) /V <FEFF0F40> /DA (/Helv 10 Tf 0 g) "
         "/Rect [20 150 180 170] /P 3 0 R >>"},
        "/AcroForm << /Fields [5 0 R] >>"));
    const std::uint64_t pages[] = {0};
    auto count = flatten_pages(document, pages, CommentScope::NoComments, true);
    ASSERT_FALSE(count.has_value());
    EXPECT_NE(count.error().message().find("can't flatten a form field on page 1"),
              std::string::npos)
        << count.error().message();
}

}  // namespace
}  // namespace ts::edit
