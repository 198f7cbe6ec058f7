// The font report is read when first asked for, kept in the session, and
// read again after the steps that rebuild the session's summary.
#include "engine/document_fonts.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "edit/added_items.hpp"
#include "engine/edit_history.hpp"
#include "engine/revert.hpp"
#include "engine/save_session.hpp"
#include "engine/testing/session_fixtures.hpp"
#include "inspect/font_report.hpp"
#include "inspect/inspect_context.hpp"
#include "inspect/structure_inspection.hpp"
#include "inspect/testing/crafted_files.hpp"
#include "inspect/testing/sources.hpp"

namespace ts::inspect {
// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stand in the namespace of
// FontReportEntry. The two flags print as neighbouring digits: "01" is a font that is not embedded
// but is a subset.
void PrintTo(const FontReportEntry& e, std::ostream* out) {
    *out << "{" << e.name << " | " << e.subtype << " | " << e.encoding.value_or("-") << " | "
         << e.substitute.value_or("-") << " | " << e.embedded << e.subset << "}";
}
}  // namespace ts::inspect

namespace ts::engine {
namespace {

namespace crafted = inspect::testing::crafted;
using testing::shared;

// One page whose /Font dictionary lists `fonts` (objects 100 onwards).
cos::SharedBytes page_with_fonts(const std::vector<std::string>& fonts) {
    std::map<std::uint32_t, std::string> objects;
    std::string listed;
    for (std::size_t i = 0; i < fonts.size(); ++i) {
        // The resource name counts from 1 and the object number from 100. Two fonts give objects
        // 100 and 101 and the text "/F1 100 0 R /F2 101 0 R ".
        const auto number = static_cast<std::uint32_t>(100 + i);
        objects[number] = fonts[i];
        listed += fmt::format("/F{} {} 0 R ", i + 1, number);
    }
    crafted::add_pages(objects, 1, fmt::format("/Resources << /Font << {}>> >>", listed));
    return shared(crafted::with_catalog(std::move(objects)));
}

// Six capitals and a plus sign are how PDF marks a subset font. The report is expected to strip
// that prefix from the name and to set `subset` instead. With no font descriptor there is no font
// file, hence `embedded` is false.
const std::string kGentium = "<< /Type /Font /Subtype /TrueType /BaseFont /ABCDEF+Gentium >>";
const std::string kHelvetica = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>";
const std::string kCourier = "<< /Type /Font /Subtype /Type1 /BaseFont /Courier >>";

// Keeps the report's order, so comparing the result checks the order of the entries as well as
// their names.
std::vector<std::string> names_of(const FontList& fonts) {
    std::vector<std::string> names;
    for (const inspect::FontReportEntry& font : fonts) names.push_back(font.name);
    return names;
}

// The session belongs to `engine`, which must outlive the returned reference.
Session& opened(Engine& engine, const cos::SharedBytes& bytes) {
    const DocumentId id = testing::open_in(engine, bytes);
    return *find_session(engine, id);
}

TEST(DocumentFonts, TheOpenReadsNoneAndTheFirstRequestReadsTheReport) {
    Engine engine;
    const cos::SharedBytes bytes = page_with_fonts({kHelvetica, kGentium});
    Session& session = opened(engine, bytes);
    // This has to be checked before document_fonts is called, because that call fills the field.
    EXPECT_FALSE(session.structure.fonts) << "no first frame shows the fonts";

    const FontList& fonts = document_fonts(session);
    ASSERT_EQ(fonts.size(), 2u);
    // The page lists Helvetica first and Gentium second, yet Gentium is expected first: the report
    // is in name order, not in the order of the resources.
    EXPECT_EQ(fonts[0].name, "Gentium");
    EXPECT_EQ(fonts[0].subtype, "TrueType");
    EXPECT_TRUE(fonts[0].subset);
    EXPECT_FALSE(fonts[0].embedded);
    EXPECT_EQ(fonts[1].name, "Helvetica");
    EXPECT_EQ(fonts[1].substitute, "Helvetica");
    ASSERT_TRUE(session.structure.fonts) << "kept in the session";
    // The same entries as the bytes read alone give.
    EXPECT_EQ(inspect::inspect_fonts(bytes, std::nullopt), fonts);
}

TEST(DocumentFonts, AReportKeptIsNotReadAgain) {
    Engine engine;
    Session& session = opened(engine, page_with_fonts({kHelvetica}));
    // The file holds no font of this name, so getting it back proves that the stored report was
    // returned and the bytes were not read.
    inspect::FontReportEntry marker;
    marker.name = "kept before";
    session.structure.fonts = FontList{marker};
    EXPECT_EQ(names_of(document_fonts(session)), std::vector<std::string>{"kept before"});
}

TEST(DocumentFonts, AnAnswerIsKeptOnlyForTheBytesItReadAndOnlyOnce) {
    Engine engine;
    Session& session = opened(engine, page_with_fonts({kHelvetica}));
    const FontReading reading = font_reading(session);
    EXPECT_EQ(reading.bytes, session.file_bytes);
    ASSERT_TRUE(reading.document);
    const FontList fonts = read_fonts(reading);
    EXPECT_EQ(names_of(fonts), std::vector<std::string>{"Helvetica"});

    // The order of the three keep_fonts calls isolates each reason to refuse. The first comes
    // while the session has no report, so only the differing bytes can cause the refusal. The last
    // one passes the right bytes, so only the report already kept can cause it.
    EXPECT_FALSE(keep_fonts(session, shared(std::string("other bytes")), fonts));
    EXPECT_FALSE(session.structure.fonts) << "bytes that are no longer the session's";
    EXPECT_TRUE(keep_fonts(session, reading.bytes, fonts));
    EXPECT_EQ(session.structure.fonts, fonts);
    EXPECT_FALSE(keep_fonts(session, reading.bytes, {})) << "a later answer does not replace it";
    EXPECT_EQ(session.structure.fonts, fonts);
}

// Supplies the text for the content-edit steps. Adding it brings Helvetica into the page's fonts,
// which is how the cases tell a new report from the old one.
edit::AddedText text_box(std::string text) {
    edit::AddedText box;
    box.text = std::move(text);
    box.rect = {100, 700, 300, 650};
    return box;
}

// Each step starts from a session whose report was read; the steps that
// rebuild the summary drop it, and the next request reads the new bytes.
TEST(DocumentFonts, StepsThatRebuildTheSummaryReadTheReportAgain) {
    const cos::SharedBytes first = page_with_fonts({kGentium});
    const cos::SharedBytes other = page_with_fonts({kCourier, kGentium});
    using Step = std::function<bool(Engine&, DocumentId)>;
    // `step` returns whether its engine calls succeeded, `drops` says whether the stored report
    // must be gone right after the step, and `after` holds the names the next request must give.
    const struct Case {
        const char* name;
        Step step;
        bool drops;
        std::vector<std::string> after;
    } cases[] = {
        {"a description edit keeps it",
         [](Engine& engine, DocumentId id) {
             // The title has no bearing on the fonts, so this is the one case where the stored
             // report stays in place.
             return apply_to_document(engine, id, edits::SetInfo{"Title", "New"}).has_value();
         },
         false,
         {"Gentium"}},
        {"a content edit",
         [](Engine& engine, DocumentId id) {
             return apply_to_document(engine, id, edits::AddText{text_box("added"), 0}).has_value();
         },
         true,
         {"Gentium", "Helvetica"}},
        {"undo of a content edit",
         [](Engine& engine, DocumentId id) {
             // Asking for the fonts in mid-step stores a report with two entries. Without that
             // request the edit would already have emptied the field, and the undo would have no
             // report to drop.
             return apply_to_document(engine, id, edits::AddText{text_box("added"), 0}) &&
                    document_fonts(*find_session(engine, id)).size() == 2 && undo_edit(engine, id);
         },
         true,
         {"Gentium"}},
        {"reverting to the saved file",
         [](Engine& engine, DocumentId id) {
             // The report is filled again before the reload for the same reason as in the undo
             // case; the edit alone would leave nothing for the reload to drop.
             return apply_to_document(engine, id, edits::AddText{text_box("added"), 0}) &&
                    document_fonts(*find_session(engine, id)).size() == 2 &&
                    reload_saved_version(engine, id);
         },
         true,
         {"Gentium"}},
        {"the reload after a save",
         [&](Engine& engine, DocumentId id) {
             // `other` lists Courier beside Gentium, so a report left over from `first` would show
             // by the missing name. It is captured by reference, which holds because the steps run
             // inside this test.
             return reload_from_bytes(engine, id, other, std::nullopt).has_value();
         },
         true,
         {"Courier", "Gentium"}},
        {"the file changed on disk",
         [&](Engine& engine, DocumentId id) {
             return reload_changed_file(engine, id, other).has_value();
         },
         true,
         {"Courier", "Gentium"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine;
        const DocumentId id = testing::open_in(engine, first);
        // This request fills the cache. Without it the field would be empty from the start and the
        // `drops` check would pass whatever the step did.
        EXPECT_EQ(names_of(document_fonts(*find_session(engine, id))),
                  std::vector<std::string>{"Gentium"});
        ASSERT_TRUE(c.step(engine, id));
        // Looked up anew after the step, so the checks don't rely on a reference taken before a
        // reload.
        Session& session = *find_session(engine, id);
        // Must come before the next line, where document_fonts fills the field again.
        EXPECT_EQ(session.structure.fonts.has_value(), !c.drops);
        EXPECT_EQ(names_of(document_fonts(session)), c.after);
    }
}

// A font dictionary the object layer reads only leniently is left to
// MuPDF's reader, as the whole summary was when the open read the fonts.
TEST(DocumentFonts, ADamagedFontDictionaryStillGivesItsEntry) {
    Engine engine;
    // The stray `)` in the second font belongs to no string, so that dictionary is malformed. Both
    // fonts must be listed all the same.
    const cos::SharedBytes bytes = page_with_fonts(
        {kHelvetica, "<< /Type /Font /Subtype /Type1 /BaseFont /Courier /Junk ) >>"});
    Session& session = opened(engine, bytes);
    const FontList& fonts = document_fonts(session);
    EXPECT_EQ(names_of(fonts), (std::vector<std::string>{"Courier", "Helvetica"}));
    // Reads the same bytes a second time directly through the reader source. Equal lists show that
    // the session's report for the damaged file matches what that reader alone gives.
    auto reader = inspect::testing::open_source(inspect::testing::SourceKind::Reader,
                                                testing::text_of(bytes));
    ASSERT_NE(reader, nullptr);
    inspect::InspectContext context = inspect::build_inspect_context(*reader);
    FontList through_reader;
    inspect::collect_font_report(context, through_reader);
    EXPECT_EQ(fonts, through_reader);
}

}  // namespace
}  // namespace ts::engine
