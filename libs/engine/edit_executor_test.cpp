/*
 * Exercises execute_edit end to end: a small PDF is built in memory and loaded, edits are applied
 * to the document, and the result is checked directly or saved and read again. Saved files are
 * judged both by the project's own reader and by the qpdf command, which has to be on the path for
 * those tests. Refused edits are checked by error kind or message and, in several tests, by the
 * document being left unchanged. The last two tests call the rectangle, matrix and identifier
 * helpers directly. The EditContext passed along carries a seed and a counter, so tests that check
 * the counter start from a fresh one.
 */
#include "engine/edit_executor.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "cos/full_save.hpp"
#include "cos/open.hpp"
#include "cos/page_tree.hpp"
#include "cos/testing/qpdf_tool.hpp"
#include "edit/testing/flatten_files.hpp"
#include "engine/edit_geometry.hpp"
#include "engine/edit_random.hpp"
#include "engine/testing/session_fixtures.hpp"
#include "redact/redaction_marks.hpp"
#include "redact/testing/mark_files.hpp"
#include "render/testing/pdf_builder.hpp"

namespace ts::engine {
namespace {

// The pages differ in size so that a changed order shows: tests expect 200 by 100 for the first,
// which sets no box here, and 612 by 792 for the second. The first page's filled rectangle matters
// too, because the auto-tag refusal names its re operator.
std::string two_pages() {
    std::vector<render::fixtures::TestPage> pages(2);
    pages[0].content = "0 0 1 rg 10 10 50 50 re f";
    pages[1].entries = "/MediaBox [0 0 612 792]";
    auto bytes = render::fixtures::make_pdf(pages);
    return {bytes.begin(), bytes.end()};
}

using testing::shared;

// Without a password argument the file is opened with no password, which suits the unprotected
// fixtures. Encrypted files need one of their passwords here.
cos::Document load_executed(const std::string& bytes, std::optional<std::string> password = {}) {
    auto document = cos::load_document(shared(bytes), cos::OpenCredentials::password(password),
                                       cos::kFullDecodeLimit);
    EXPECT_TRUE(document) << (document ? "" : document.error().message());
    return std::move(*document);
}

// The document is taken as const, so a test can save it and go on editing the same object.
std::string saved(const cos::Document& document) {
    auto bytes = cos::save_document(document, cos::SaveOptions{});
    EXPECT_TRUE(bytes) << (bytes ? "" : bytes.error().message());
    return {bytes->begin(), bytes->end()};
}

// Runs a qpdf command over the bytes; its standard output, or nothing when
// qpdf reports an error.
class QpdfOracle {
  public:
    // The directory name depends only on the process id, so two oracles alive at once would share
    // files, and the first one destroyed would delete them for the other. Keep one per test.
    QpdfOracle()
        : dir_(std::filesystem::temp_directory_path() /
               ("ts-edits-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(dir_);
    }
    ~QpdfOracle() {
        // The overload taking an error code reports failure without throwing; an exception leaving
        // a destructor would end the whole test run.
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    std::optional<std::string> run(const std::string& bytes, const std::string& options) {
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before qpdf starts. A named stream would still hold buffered bytes at that
        // point.
        std::ofstream(dir_ / "in.pdf", std::ios::binary) << bytes;
        // The options go to the shell unquoted, so callers can pass several at once and must quote
        // values holding spaces themselves, as in --password='user pw'. Each run overwrites the
        // input and output files of the one before.
        const std::string command = "qpdf " + options + " '" + (dir_ / "in.pdf").string() +
                                    "' > '" + (dir_ / "out.txt").string() + "' 2>/dev/null";
        const int status = std::system(command.c_str());
        // qpdf exits with 3 when it succeeded with warnings, so 3 counts as success along with 0.
        // A shell that can't find qpdf exits with 127, and that gives nothing, like a qpdf error.
        // The exit code may only be read after WIFEXITED has confirmed a normal exit.
        if (!WIFEXITED(status) || (WEXITSTATUS(status) != 0 && WEXITSTATUS(status) != 3)) {
            return std::nullopt;
        }
        std::ifstream in(dir_ / "out.txt");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

  private:
    std::filesystem::path dir_;
};

// The open password is fixed, so passing "user pw" as the owner makes the two equal, which the
// refusal test relies on. With no owner the printing and changes settings are still filled in, yet
// the level test then expects every permission to be granted.
PasswordProtection protection(std::uint8_t level, std::optional<std::string> owner) {
    PasswordProtection p;
    p.open_password = "user pw";
    p.permissions_password = std::move(owner);
    p.compatibility = level;
    p.printing = 1;
    p.changes = 1;
    return p;
}

TEST(EditExecutor, ProtectWithPasswordAtEveryLevel) {
    QpdfOracle qpdf;
    // Pairs each compatibility level with the encryption revision qpdf should print. The numbers
    // don't run in step: level 3 is revision 6, not 5.
    const std::vector<std::pair<std::uint8_t, std::string>> levels = {
        {0, "R = 2"}, {1, "R = 3"}, {2, "R = 4"}, {3, "R = 6"}};
    for (const auto& [level, revision] : levels) {
        for (bool with_owner : {true, false}) {
            // The leading :: is needed to reach GoogleTest, because plain testing here finds the
            // project's own namespace.
            SCOPED_TRACE(::testing::Message() << "level " << int(level) << " owner " << with_owner);
            // Each of the eight combinations gets a new document and context; a reused context
            // would carry its counter over and break the check for exactly 2.
            cos::Document document = load_executed(two_pages());
            EditContext context;
            DocumentEdit edit = edits::ProtectWithPassword{protection(
                level, with_owner ? std::optional<std::string>("owner pw") : std::nullopt)};
            ASSERT_TRUE(execute_edit(document, edit, context));
            EXPECT_EQ(context.counter, 2u);
            const std::string file = saved(document);
            EXPECT_TRUE(qpdf.run(file, "--check --password='user pw'"));
            // qpdf fails on a password that matches neither entry, so run returns nothing. This
            // shows that the file is really locked, not merely marked as encrypted.
            EXPECT_FALSE(qpdf.run(file, "--check --password=wrong"));
            auto shown = qpdf.run(file, "--show-encryption --password='user pw'");
            ASSERT_TRUE(shown);
            EXPECT_NE(shown->find(revision), std::string::npos) << *shown;
            // Worked out: bits 13 to 32 give -4096, bits 7 and 8 add 192, and print and assemble
            // add 4 and 1024, so -4096 + 192 + 1028 = -2876. Without an owner, all bits but the
            // lowest two are set, which is -4.
            if (with_owner) {
                // Print and assemble (4 | 1024) with the reserved bits 7, 8 and 13-32 set.
                EXPECT_NE(shown->find("P = -2876"), std::string::npos) << *shown;
                // Opening with the password is not enough here: qpdf must also recognise it as the
                // owner's, which would fail if the two passwords were stored the wrong way round.
                auto as_owner = qpdf.run(file, "--show-encryption --password='owner pw'");
                ASSERT_TRUE(as_owner);
                EXPECT_NE(as_owner->find("Supplied password is owner password"), std::string::npos);
            } else {
                // Everything allowed; the standard keeps bits 1 and 2 clear.
                EXPECT_NE(shown->find("P = -4"), std::string::npos) << *shown;
            }
            // Our own reader opens it too.
            EXPECT_EQ(cos::collect_pages(load_executed(file, "user pw")).size(), 2u);
        }
    }
}

TEST(EditExecutor, ProtectWithPasswordRefusesBadPasswordsUnchanged) {
    cos::Document document = load_executed(two_pages());
    EditContext context;
    auto result =
        execute_edit(document, edits::ProtectWithPassword{protection(3, "user pw")}, context);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().message(),
              "the open password and the permissions password must be different");
    // The passwords have to be compared before anything is touched: no security change is pending
    // and the counter hasn't moved, whereas a successful protection advances it by 2.
    EXPECT_FALSE(document.security_changed);
    EXPECT_EQ(context.counter, 0u);
}

TEST(EditExecutor, RemoveSecurity) {
    cos::testing::QpdfTool tool;
    QpdfOracle qpdf;
    // Covers 256-bit, 128-bit AES and 40-bit files, with user password u and owner password o.
    // qpdf refuses to write the 40-bit kind unless weak cryptography is allowed, and the closing
    // -- ends its encryption options.
    const std::vector<std::string> encryptions = {"--encrypt u o 256 --",
                                                  "--encrypt u o 128 --use-aes=y --",
                                                  "--allow-weak-crypto --encrypt u o 40 --"};
    for (const std::string& options : encryptions) {
        SCOPED_TRACE(options);
        auto locked = tool.transform(two_pages(), options);
        ASSERT_TRUE(locked);
        // Opened with the owner password; the test doesn't cover removal after opening with the
        // user password.
        cos::Document document = load_executed(*locked, "o");
        EditContext context;
        ASSERT_TRUE(execute_edit(document, edits::RemoveSecurity{}, context));
        const std::string file = saved(document);
        auto shown = qpdf.run(file, "--show-encryption");
        ASSERT_TRUE(shown);
        EXPECT_NE(shown->find("File is not encrypted"), std::string::npos) << *shown;
        EXPECT_TRUE(qpdf.run(file, "--check"));
    }
    cos::Document plain = load_executed(two_pages());
    EditContext context;
    auto refused = execute_edit(plain, edits::RemoveSecurity{}, context);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().kind(), EngineError::Kind::Invalid);
    EXPECT_EQ(refused.error().message(), "the document isn't protected");

    // Protection added in this session is pending: removing it is allowed.
    ASSERT_TRUE(execute_edit(plain, edits::ProtectWithPassword{protection(3, "x")}, context));
    EXPECT_TRUE(execute_edit(plain, edits::RemoveSecurity{}, context));
    // The removal just before cleared the pending protection, so the document counts as
    // unprotected again and a second removal is refused.
    EXPECT_FALSE(execute_edit(plain, edits::RemoveSecurity{}, context));
}

TEST(EditExecutor, BatchStopsAtTheFirstFailure) {
    QpdfOracle qpdf;
    cos::Document document = load_executed(two_pages());
    EditContext context;
    // The middle edit must fail, since the document has no protection. The edits around it leave
    // different traces, /Title and /Rotate, so the file shows how far the batch got.
    DocumentEdit batch = edits::Batch{"three",
                                      {edits::SetInfo{"Title", "Caf\xC3\xA9"},
                                       edits::RemoveSecurity{}, edits::RotatePages{{0}, 90}}};
    auto result = execute_edit(document, batch, context);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().message(), "the document isn't protected");
    const std::string file = saved(document);
    cos::testing::QpdfTool tool;
    // Object streams and compressed content would hide names from a text search. The qdf form
    // writes objects out as plain text, so /Rotate and /Title can be looked for directly.
    auto expanded = tool.transform(file, "--qdf --object-streams=disable");
    ASSERT_TRUE(expanded);
    EXPECT_EQ(expanded->find("/Rotate"), std::string::npos);
    // The title set before the failure is still there: a batch doesn't undo its earlier edits,
    // which is why the caller has to discard the copy.
    EXPECT_NE(expanded->find("/Title"), std::string::npos);
    EXPECT_EQ(cos::page_rotation(cos::collect_pages(load_executed(file))[0].dict, document), 0);
    EXPECT_TRUE(execute_edit(document, edits::Batch{"empty", {}}, context));
}

TEST(EditExecutor, SetInfoAndRotateWrite) {
    QpdfOracle qpdf;
    cos::Document document = load_executed(two_pages());
    EditContext context;
    ASSERT_TRUE(execute_edit(document, edits::SetInfo{"Title", "Report"}, context));
    ASSERT_TRUE(execute_edit(document, edits::RotatePages{{1}, -90}, context));
    // Rotations add to what the page already has and wrap at a full turn: -90 + 540 = 450, which
    // is 90 after taking off 360. Replacing the angle instead would give 180.
    ASSERT_TRUE(execute_edit(document, edits::RotatePages{{1}, 540}, context));
    const std::string file = saved(document);
    EXPECT_TRUE(qpdf.run(file, "--check"));
    cos::Document reread = load_executed(file);
    auto pages = cos::collect_pages(reread);
    EXPECT_EQ(cos::page_rotation(pages[0].dict, reread), 0);
    EXPECT_EQ(cos::page_rotation(pages[1].dict, reread), 90);
    cos::testing::QpdfTool tool;
    auto expanded = tool.transform(file, "--qdf --object-streams=disable");
    ASSERT_TRUE(expanded);
    EXPECT_NE(expanded->find("/Title (Report)"), std::string::npos);

    auto odd = execute_edit(document, edits::RotatePages{{0}, 45}, context);
    ASSERT_FALSE(odd);
    EXPECT_EQ(odd.error().kind(), EngineError::Kind::Organize);
    EXPECT_EQ(odd.error().message(), "rotation must be a multiple of 90 degrees");
    // Page indexes count from zero while messages count from one, so index 7 is reported as page
    // 8.
    auto missing = execute_edit(document, edits::RotatePages{{7}, 90}, context);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().message(), "page 8 does not exist");
}

// Each page-organisation edit reaches its routine: the saved file shows the
// change to an independent reader, and a refused edit reports the routine's
// own message.
TEST(EditExecutor, PageOrganisationEditsWrite) {
    QpdfOracle qpdf;
    organize::PageTransition fade;
    fade.style = "Fade";
    organize::InitialView view;
    view.page_layout = organize::PageLayout::TwoColumnLeft;
    using Size = std::pair<double, double>;
    // What the reread file shows: the page count, and the first two pages'
    // sizes as drawn.
    struct Case {
        const char* name;
        DocumentEdit edit;
        std::vector<Size> sizes;
        std::string in_file;  // also seen in qpdf's expanded output
    };
    // Sizes are listed in the page order expected after the edit. The crop takes 10 points off
    // each side of the second page: 612 - 20 = 592 and 792 - 20 = 772. The last two edits leave
    // sizes alone, so their effect is looked for in the file text.
    const Case cases[] = {
        {"move", edits::MovePages{{1}, 0}, {{612, 792}, {200, 100}}, ""},
        {"reverse", edits::ReversePages{{0, 1}}, {{612, 792}, {200, 100}}, ""},
        {"blank page",
         edits::InsertBlankPage{1, 250, 300},
         {{200, 100}, {250, 300}, {612, 792}},
         ""},
        {"crop",
         edits::SetPageBoxes{{BoxChange::Kind::Margins, {10, 10, 10, 10}}, {1}, BoxKind::CropBox},
         {{200, 100}, {592, 772}},
         ""},
        {"transition",
         edits::SetPageTransitions{{0}, fade, 2.0f},
         {{200, 100}, {612, 792}},
         "/S /Fade"},
        {"initial view",
         edits::SetInitialView{view},
         {{200, 100}, {612, 792}},
         "/PageLayout /TwoColumnLeft"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cos::Document document = load_executed(two_pages());
        EditContext context;
        auto done = execute_edit(document, c.edit, context);
        // GoogleTest evaluates the streamed message only when the assertion fails, so error()
        // isn't called on a result that succeeded.
        ASSERT_TRUE(done) << done.error().message();
        const std::string file = saved(document);
        EXPECT_TRUE(qpdf.run(file, "--check"));
        const cos::Document reread = load_executed(file);
        std::vector<Size> sizes;
        for (const cos::PageEntry& page : cos::collect_pages(reread)) {
            sizes.push_back(cos::page_display_size(page.dict, reread));
        }
        EXPECT_EQ(sizes, c.sizes);
        cos::testing::QpdfTool tool;
        auto expanded = tool.transform(file, "--qdf --object-streams=disable");
        ASSERT_TRUE(expanded);
        EXPECT_NE(expanded->find(c.in_file), std::string::npos);
    }

    cos::Document document = load_executed(two_pages());
    EditContext context;
    // Returns the refusal's message for comparison. An edit that unexpectedly succeeds fails the
    // check inside and returns a blank message, so the comparison at the call fails as well.
    const auto refused = [&](const DocumentEdit& edit) {
        auto result = execute_edit(document, edit, context);
        EXPECT_FALSE(result);
        return result ? std::string() : result.error().message();
    };
    EXPECT_EQ(refused(edits::ReversePages{{1}}), "reversing needs at least two pages");
    EXPECT_EQ(refused(edits::InsertBlankPage{0, -5, 100}),
              "a blank page needs a width and height of at least 1 point");
    // A default BoxChange asks for the box to be removed, which is refused for the media box.
    EXPECT_EQ(refused(edits::SetPageBoxes{{}, {0}, BoxKind::MediaBox}),
              "the media box can't be removed");
    EXPECT_EQ(refused(edits::SetPageTransitions{{0}, std::nullopt, -1.0f}),
              "the display time must be zero or more seconds");
    organize::InitialView far;
    far.open_page = 5;
    EXPECT_EQ(refused(edits::SetInitialView{far}), "page 6 does not exist");
    // Checked once after all five refusals, which share one document, so a change left by any of
    // them would show here.
    EXPECT_TRUE(document.changed_objects.empty());
}

TEST(EditExecutor, AddImagePastTheLastPageIsRefusedFirst) {
    cos::Document document = load_executed(two_pages());
    EditContext context;
    // The bytes are deliberately not an image, so both calls must fail and the message tells which
    // check ran first. Index 2 is past the end and reports the page; index 1 exists, so the image
    // itself is then reported.
    auto bytes = shared("not a picture");
    auto refused =
        execute_edit(document, edits::AddImage{std::nullopt, "a.png", bytes, 2}, context);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().kind(), EngineError::Kind::Invalid);
    EXPECT_EQ(refused.error().message(), "page 3 does not exist");
    auto on_page =
        execute_edit(document, edits::AddImage{std::nullopt, "a.png", bytes, 1}, context);
    ASSERT_FALSE(on_page);
    EXPECT_EQ(on_page.error().kind(), EngineError::Kind::Other);
    EXPECT_EQ(on_page.error().message(),
              "a.png: use a PNG, JPEG, JPEG 2000, TIFF, GIF or BMP image");
}

TEST(EditExecutor, RemovesEveryRedactionMarkOrRefusesWithoutOne) {
    // The first page holds a redaction mark and a square, the second only a mark. Removing the
    // marks must therefore reach both pages and still leave the square, the one annotation counted
    // below.
    cos::Document document = redact::testing::open_annotated(
        {"[20 0 R 21 0 R]", "[22 0 R]"}, {{20, "<< /Subtype /Redact /Rect [0 0 10 10] >>"},
                                          {21, "<< /Subtype /Square /Rect [0 0 10 10] >>"},
                                          {22, "<< /Subtype /Redact /Rect [5 5 9 9] >>"}});
    EditContext context;
    ASSERT_TRUE(execute_edit(document, edits::RemoveRedactionMarks{}, context));
    EXPECT_TRUE(redact::read_redaction_marks(document).empty());
    const auto pages = cos::collect_pages(document);
    EXPECT_EQ(redact::page_annotations(document, pages[0].dict).size(), 1u);

    // With the marks gone, the same edit is an error rather than a silent success.
    auto refused = execute_edit(document, edits::RemoveRedactionMarks{}, context);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().kind(), EngineError::Kind::Redaction);
    EXPECT_EQ(refused.error().message(), "there are no redaction marks to apply");
}

// The fixture's listed objects are numbered from 6 when there are two pages and from 5 when there
// is one, so the references in /Annots have to change if a page is added. Object 9 is the
// appearance that all four annotations share.
TEST(EditExecutor, FlattenEditsTakeTheirAnnotationsOffEveryPage) {
    // Page 3: a square comment, a text widget and a Fill & Sign item;
    // page 4 a second comment.
    const std::string file = edit::testing::flatten_file(
        {"/Annots [6 0 R 7 0 R 8 0 R]", "/Annots [10 0 R]"},
        {"<< /Subtype /Square /Rect [0 0 10 10] /AP << /N 9 0 R >> >>",
         "<< /Subtype /Widget /FT /Tx /T (w) /Rect [0 0 10 10] /AP << /N 9 0 R >> >>",
         "<< /Subtype /FreeText /IT /FreeTextTypeWriter /Rect [0 0 10 10] /AP << /N 9 0 R >> >>",
         edit::testing::appearance("0 0 10 10"),
         "<< /Subtype /Circle /Rect [0 0 10 10] /AP << /N 9 0 R >> >>"},
        "/AcroForm << /Fields [7 0 R] >>");
    // Lists the subtypes left on a page in array order. A page without /Annots gives an empty
    // list, so it makes no difference whether flattening the last annotation drops the array or
    // leaves it empty.
    auto subtypes = [](const cos::Document& document, std::size_t page) {
        std::vector<std::string> out;
        const cos::PageEntry entry = cos::collect_pages(document).at(page);
        const cos::Object* annots = cos::dict_get(entry.dict, "Annots");
        if (!annots) return out;
        for (const cos::Object& element : *annots->as_array()) {
            const auto dict = cos::resolve_dict(document, element);
            out.emplace_back(cos::dict_get_name(*dict, "Subtype").value_or(""));
        }
        return out;
    };
    // Lists what stays on each page. The first flag takes comments, including the typewriter text,
    // and the second takes form widgets. FlattenFillSign takes only the typewriter text and leaves
    // the square, circle and widget.
    struct Case {
        DocumentEdit edit;
        std::vector<std::string> first, second;
    } cases[] = {
        {edits::Flatten{true, false}, {"Widget"}, {}},
        {edits::Flatten{false, true}, {"Square", "FreeText"}, {"Circle"}},
        {edits::Flatten{true, true}, {}, {}},
        {edits::FlattenFillSign{}, {"Square", "Widget"}, {"Circle"}},
    };
    for (const Case& c : cases) {
        cos::Document document = load_executed(file);
        EditContext context;
        ASSERT_TRUE(execute_edit(document, c.edit, context));
        EXPECT_EQ(subtypes(document, 0), c.first);
        EXPECT_EQ(subtypes(document, 1), c.second);
    }
    // A refusal comes back as the edit library's message.
    cos::Document undrawn = load_executed(edit::testing::flatten_file(
        {"/Annots [5 0 R]"}, {"<< /Subtype /Square /Rect [0 0 10 10] /TSUndrawn <FEFF0416> >>"}));
    EditContext context;
    auto refused = execute_edit(undrawn, edits::Flatten{true, false}, context);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().kind(), EngineError::Kind::Edit);
    EXPECT_TRUE(refused.error().message().starts_with("can't flatten a comment on page 1"));
}

TEST(EditExecutor, RefusedKindsChangeNothing) {
    cos::Document document = load_executed(two_pages());
    EditContext context;
    // Each edit fails for a reason found in the fixture: the first page paints a rectangle, there
    // is no form script to run, and image index 1 on page index 0 doesn't exist, reported as image
    // 2 on page 1.
    const std::vector<std::pair<DocumentEdit, std::string>> cases = {
        {edits::AutoTagText{}, "page 1: unsupported or painted operator re"},
        {edits::RunFormScript{}, "the form's scripts don't run for this document"},
        {edits::ImageOperation{edits::ImageFlip{}, 0, 1}, "page 1 has no image 2"},
    };
    for (const auto& [edit, message] : cases) {
        auto result = execute_edit(document, edit, context);
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error().message(), message);
    }
    EXPECT_TRUE(document.changed_objects.empty());
    // A source that can't be read has its own error kind, and the message starts with the source's
    // name so the user can tell which file failed.
    auto bad_source = execute_edit(
        document, edits::InsertPagesFrom{"scan.pdf", {}, shared("junk"), 0, false, nullptr},
        context);
    ASSERT_FALSE(bad_source);
    EXPECT_EQ(bad_source.error().kind(), EngineError::Kind::CouldNotUse);
    EXPECT_TRUE(bad_source.error().message().starts_with("couldn't use scan.pdf: "));
}

TEST(EditGeometry, Cases) {
    // Scaled sizes such as 0.8 * 612 aren't exact in binary, so rectangles are compared with a
    // small tolerance.
    auto near = [](const Rect& a, const Rect& b) {
        return std::abs(a.x0 - b.x0) < 1e-9 && std::abs(a.y0 - b.y0) < 1e-9 &&
               std::abs(a.x1 - b.x1) < 1e-9 && std::abs(a.y1 - b.y1) < 1e-9;
    };
    // The stamp is centred on the point: 600 by 300 shrinks to 200 by 100, giving 200 to 400
    // across and 350 to 450 up. A quarter turn swaps width and height about the same centre. The
    // third case shows a width of 0.5 raised to 1 while the height of 50 is kept.
    EXPECT_TRUE(near(stamp_rect_at_point({300, 400}, 600, 300, 0), {200, 350, 400, 450}));
    EXPECT_TRUE(near(stamp_rect_at_point({300, 400}, 600, 300, 90), {250, 300, 350, 500}));
    EXPECT_TRUE(near(stamp_rect_at_point({0, 0}, 0.5, 50, 0), {-0.5, -25, 0.5, 25}));
    // A large image is fitted to 0.8 of the page width, 489.6, with its proportions kept, so the
    // height is 244.8; centred on 306, 396 that starts at 61.2, 273.6. An image that already fits
    // keeps its own size.
    EXPECT_TRUE(near(centred_image_rect(612, 792, 1000, 500), {61.2, 273.6, 550.8, 518.4}));
    EXPECT_TRUE(near(centred_image_rect(612, 792, 100, 50), {256, 371, 356, 421}));

    // The source rectangle has no width, so 0.000001 stands in as the divisor instead of zero. The
    // height scales normally, 40 / 10 = 4, and the offset brings the lower edge to its target: 0 -
    // 10 * 4 = -40.
    const cos::Matrix move = image_move_matrix({10, 10, 10, 20}, {0, 0, 5, 40});
    EXPECT_DOUBLE_EQ(move.a, 5 / 0.000001);
    EXPECT_DOUBLE_EQ(move.d, 4);
    EXPECT_DOUBLE_EQ(move.f, -40);
    // A flip mirrors the image within its own rectangle: y becomes 50 - y, so the edges at 0 and
    // 50 trade places. The horizontal flip does the same with 100 - x.
    const cos::Matrix flip_v = image_flip_matrix({0, 0, 100, 50}, true);
    EXPECT_EQ(flip_v, (cos::Matrix{1, 0, 0, -1, 0, 50}));
    const cos::Matrix flip_h = image_flip_matrix({0, 0, 100, 50}, false);
    EXPECT_EQ(flip_h, (cos::Matrix{-1, 0, 0, 1, 100, 0}));
}

TEST(EditRandom, IdentifiersAndSecretBytes) {
    EditContext context;
    context.seed = 42;
    context.now_pdf_date = "D:20261216000000Z";
    InstanceId first = new_instance_id(context);
    InstanceId second = new_instance_id(context);
    // Each identifier advances the counter by 2, so the second differs from the first although the
    // seed is the same.
    EXPECT_EQ(context.counter, 4u);
    EXPECT_NE(first.id, second.id);
    EXPECT_EQ(first.id.size(), 36u);
    // Index 14 starts the third group, after eight digits, a hyphen, four digits and another
    // hyphen. A random UUID carries its version digit, 4, there.
    EXPECT_EQ(first.id[14], '4');
    EXPECT_EQ(first.date, context.now_pdf_date);
    EditContext again;
    again.seed = 42;
    // The second context has no date set and still yields the same identifier, so the date travels
    // with the result but plays no part in deriving it.
    EXPECT_EQ(new_instance_id(again).id, first.id);

    // The derivation is fixed, so identifiers do not change between versions.
    struct Case {
        std::uint64_t seed;
        std::uint64_t counter;
        const char* id;
    };
    // The counter can be set by hand to reach any point in a sequence: seed 0 with counter 2 is
    // the second identifier that seed 0 produces. The last case uses the largest 64-bit seed.
    for (const Case& c : {Case{0, 0, "e220a839-7b1d-4daf-ae78-9e6aa1b965f4"},
                          Case{0, 2, "06c45d18-8009-454f-b88b-b8a8724c81ec"},
                          Case{UINT64_MAX, 7, "405da438-a39e-4064-84fe-a708156e0c84"}}) {
        EditContext fixed;
        fixed.seed = c.seed;
        fixed.counter = c.counter;
        EXPECT_EQ(new_instance_id(fixed).id, c.id) << c.seed << " " << c.counter;
        EXPECT_EQ(fixed.counter, c.counter + 2);
    }

    // Equal seeds never give equal secret bytes.
    EditContext a, b;
    a.seed = b.seed = 7;
    // Seed and counter are equal in both contexts, so unlike identifiers these bytes can't be
    // derived from them alone. The counter still advances, by 1 for each call.
    EXPECT_NE(*random_bytes_32(a), *random_bytes_32(b));
    EXPECT_EQ(a.counter, 1u);
}

}  // namespace
}  // namespace ts::engine
