// The tab bodies of the navigation panel and the pieces they are made of.
#include <gtest/gtest.h>

#include "engine/testing/session_fixtures.hpp"
#include "ui/app/app.hpp"
#include "ui/panels/attachments_tab.hpp"
#include "ui/panels/bookmark_matches.hpp"
#include "ui/panels/compare_tab.hpp"
#include "ui/panels/layers_tab.hpp"
#include "ui/panels/navigation_panel.hpp"
#include "ui/panels/search_tab.hpp"
#include "ui/panels/signatures_tab.hpp"
#include "ui/testing/logged_text.hpp"
#include "ui/theme/testing/widget_frame.hpp"

namespace ts::ui {
namespace {

// One body drawn in a headless frame, with the texts it logged.
struct BodyFrames {
    // The default 900 pixels of height suit a short list; a test that needs every row drawn passes
    // a larger value, because a list may skip rows that are off screen.
    explicit BodyFrames(float height = 900.0f) : ui(false, ImVec2(360.0f, height)) {}
    testing::WidgetFrame ui;
    // Replaced on each frame, so it holds what the latest frame logged and not a running total.
    std::string texts;
    // Where the body began on the screen. Clicks are placed relative to it, so it is known only
    // after a first frame has been drawn.
    ImVec2 origin;
    void frame(const std::function<void()>& body) {
        ui.frame([&] {
            texts = logged_text([&] {
                origin = ImGui::GetCursorScreenPos();
                body();
            });
        });
    }
    // The search resumes one byte after each hit, so overlapping occurrences count separately:
    // "aa" is found twice in "aaa".
    std::size_t count(std::string_view text) const {
        std::size_t n = 0;
        for (auto at = texts.find(text); at != std::string::npos; at = texts.find(text, at + 1))
            ++n;
        return n;
    }
    // A click takes three frames: the pointer arrives, the button goes down, the button comes up.
    // ImGui needs the widget hovered before the press, and a plain button reports its click on
    // release. The body therefore runs three times, and whatever it sets must survive until the
    // caller looks. The pointer stays at `at` afterwards.
    void click(ImVec2 at, const std::function<void()>& body) {
        ImGui::GetIO().MousePos = at;
        frame(body);
        ImGui::GetIO().MouseDown[0] = true;
        frame(body);
        ImGui::GetIO().MouseDown[0] = false;
        frame(body);
    }
};

inspect::OutlineNode node(std::string title, std::vector<inspect::OutlineNode> children = {}) {
    inspect::OutlineNode n;
    n.title = std::move(title);
    n.children = std::move(children);
    return n;
}

TEST(BookmarkMatches, KeepMatchesAndTheirAncestorsOnly) {
    const std::vector<inspect::OutlineNode> tree = {
        node("Intro", {node("Scope"), node("Terms", {node("DEEP Target")})}),
        node("Appendix", {node("Target list")}),
        node("Index"),
    };
    using Path = std::vector<std::size_t>;
    // The key is padded with spaces and in lower case, yet must match "DEEP Target" at path {0, 1,
    // 0}. Its ancestors {0} and {0, 1} are kept although their own titles don't match, since the
    // match could not be reached in the tree without them.
    const BookmarkMatchSet set = bookmark_match_set(tree, bookmark_search_key("  deep target "));
    EXPECT_FALSE(set.empty());
    for (const Path& kept : {Path{0}, Path{0, 1}, Path{0, 1, 0}}) EXPECT_TRUE(set.contains(kept));
    // "Target list" at {1, 0} has only half of the key, so neither it nor its parent is kept.
    // Paths that lead to no node, {0, 1, 1} and {3}, and the empty path must answer false as well.
    for (const Path& left :
         {Path{0, 0}, Path{1}, Path{1, 0}, Path{2}, Path{0, 1, 1}, Path{3}, Path{}})
        EXPECT_FALSE(set.contains(left)) << left.size();

    // The shorter key matches in two branches, and each match brings in its own ancestors.
    const BookmarkMatchSet both = bookmark_match_set(tree, bookmark_search_key("TARGET"));
    for (const Path& kept : {Path{0}, Path{0, 1}, Path{0, 1, 0}, Path{1}, Path{1, 0}})
        EXPECT_TRUE(both.contains(kept));
    EXPECT_FALSE(both.contains(Path{2}));

    EXPECT_TRUE(bookmark_match_set(tree, bookmark_search_key(" \t ")).empty()) << "no key, no set";
    // A key without matches gives an empty set, just as a blank key does, so the set alone can't
    // tell the two cases apart.
    EXPECT_TRUE(bookmark_match_set(tree, bookmark_search_key("nowhere")).empty());
}

TEST(AttachmentsTab, DetailsGiveSizePageAndDescription) {
    // Two pages, so index 1 is the last valid one: it reads "on page 2", while index 2 is out of
    // range and reads "on page ?".
    const std::vector<PageInfo> pages(2);
    const inspect::AttachmentLocator named{inspect::AttachmentLocator::Named{"a", 0}};
    const auto on_page = [](std::size_t page) {
        return inspect::AttachmentLocator{inspect::AttachmentLocator::Annotation{page, 0}};
    };
    // The unit is chosen from the byte count before rounding: 1,048,575 bytes is still below one
    // megabyte and prints as "1024.0 KB". An unknown size drops the size text, but the separator
    // before the description stays.
    const struct {
        inspect::AttachmentEntry entry;
        std::string details;
    } cases[] = {
        {{1023, "a.txt", std::nullopt, named}, "1023 bytes"},
        {{1, "a.txt", std::nullopt, named}, "1 byte"},
        {{1024, "a.txt", std::nullopt, named}, "1.0 KB"},
        {{1'048'575, "a.txt", std::nullopt, named}, "1024.0 KB"},
        {{1'048'576, "a.txt", std::nullopt, named}, "1.0 MB"},
        {{std::nullopt, "a.txt", "Minutes", named}, "  \u00B7  Minutes"},
        {{10, "a.txt", std::nullopt, on_page(1)}, "10 bytes  \u00B7  on page 2"},
        {{10, "a.txt", "Scan", on_page(2)}, "10 bytes  \u00B7  on page ?  \u00B7  Scan"},
    };
    for (const auto& c : cases) EXPECT_EQ(attachment_details(c.entry, pages), c.details);
}

TEST(AttachmentsTab, OnlyPdfNamesOpenInATab) {
    // Only the end of the name counts, in either case and with its dot: ".pdf" alone passes, "pdf"
    // does not, and "a.pdf.txt" fails because another extension follows.
    const struct {
        std::string name;
        bool opens;
    } cases[] = {{"report.PDF", true}, {"report.pdf", true}, {"notes.txt", false},
                 {"pdf", false},       {".pdf", true},       {"a.pdf.txt", false}};
    for (const auto& c : cases)
        EXPECT_EQ(opens_as_pdf({std::nullopt,
                                c.name,
                                std::nullopt,
                                {inspect::AttachmentLocator::Named{c.name, 0}}}),
                  c.opens)
            << c.name;
}

// The unsigned fields in these tests pass revision 0, a number that no revision has, since
// revisions count from 1.
sign::SignatureInfo field(std::string name, bool is_signed, std::uint64_t revision) {
    sign::SignatureInfo info;
    info.field_name = std::move(name);
    info.is_signed = is_signed;
    info.revision = revision;
    return info;
}

TEST(SignaturesTab, SignedFieldsComeFirstByRevisionThenUnsignedInFileOrder) {
    // S1 and S1b share revision 1, so their order in the result shows that ties keep the file
    // order. S3 comes before S1 here and must move behind both.
    const std::vector<sign::SignatureInfo> fields = {field("U1", false, 0), field("S3", true, 3),
                                                     field("U2", false, 0), field("S1", true, 1),
                                                     field("S1b", true, 1), field("U3", false, 0)};
    std::vector<std::string> order;
    for (const auto* row : signature_rows(fields)) order.push_back(row->field_name);
    EXPECT_EQ(order, (std::vector<std::string>{"S1", "S1b", "S3", "U1", "U2", "U3"}));
}

TEST(SignaturesTab, SummariesNameTheSignerOrSayUnknown) {
    sign::SignatureInfo signed_by = field("A", true, 2);
    signed_by.signed_by = "Ann";
    sign::SignatureInfo certified = signed_by;
    certified.certification = true;
    // `signed_by` is left at its default, which the summary has to word as an unknown signer for
    // signatures and certifications alike.
    sign::SignatureInfo unknown = field("B", true, 4);
    sign::SignatureInfo unknown_certified = unknown;
    unknown_certified.certification = true;
    EXPECT_EQ(signature_summary(signed_by), "Rev. 2: Signed by Ann");
    EXPECT_EQ(signature_summary(certified), "Rev. 2: Certified by Ann");
    EXPECT_EQ(signature_summary(unknown), "Rev. 4: Signed by an unknown signer");
    EXPECT_EQ(signature_summary(unknown_certified), "Rev. 4: Certified by an unknown signer");
    EXPECT_EQ(signature_summary(field("Sig7", false, 0)), "Unsigned signature field: Sig7");
}

// Every revision of a signed file is listed: those no signature signed
// (changes saved after signing, an unsigned first version) after the rows.
TEST(SignaturesTab, RevisionsNoSignatureSignedAreListed) {
    // Entry r - 1 belongs to revision r: revision 2 is listed with 250. An unsigned field covers
    // no revision, and a file without any signature lists nothing at all.
    const std::vector<std::uint64_t> ends{100, 250, 400};
    const struct {
        const char* what;
        std::vector<sign::SignatureInfo> fields;
        std::vector<UnsignedRevision> listed;
    } cases[] = {
        {"changes after the signature", {field("S", true, 1)}, {{2, 250}, {3, 400}}},
        {"signed last", {field("S", true, 3), field("U", false, 0)}, {{1, 100}, {2, 250}}},
        {"every revision signed",
         {field("A", true, 1), field("B", true, 2), field("C", true, 3)},
         {}},
        {"nothing signed", {field("U", false, 0)}, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(unsigned_revisions(c.fields, ends), c.listed) << c.what;
}

TEST(CompareTab, RowTextsByKind) {
    // Both sides are filled for all three kinds, so a row that showed the wrong side would be
    // noticed. Quotes inside the text are not escaped.
    compare::TextChange change;
    change.old_side.text = "say \"hi\"";
    change.new_side.text = "new";
    change.kind = compare::ChangeKind::Inserted;
    EXPECT_EQ(change_row_text(change), "+ \"new\"");
    change.kind = compare::ChangeKind::Deleted;
    EXPECT_EQ(change_row_text(change), "\u2212 \"say \"hi\"\"");
    change.kind = compare::ChangeKind::Replaced;
    EXPECT_EQ(change_row_text(change), "\"say \"hi\"\" \u2192 \"new\"");
}

TEST(CompareTab, ListsTheFirstTwoThousandChangesAndCountsAll) {
    BodyFrames f(200'000.0f);  // every row on screen
    App app = default_app();
    DocumentTab tab = new_tab(1, {}, app.documents.default_view);
    engine::Session session;
    // The result's `newer` document is 1, the same id the context below passes as its document.
    app.panels.compare.has_result = true;
    app.panels.compare.newer = 1;
    // Kind and page stay at their defaults, which the rows show as "Inserted" on page 1.
    app.panels.compare.changes.resize(2'500);
    for (auto& change : app.panels.compare.changes) change.new_side.text = "w";
    InspectorRequests requests;
    PanelContext context{app.panels,
                         app.comment_tools,
                         app.documents.engine,
                         app.gui_context.get(),
                         SidePanel::Compare,
                         tab,
                         1,
                         session,
                         theme_palette(f.ui.context()),
                         false,
                         false,
                         false,
                         false,
                         requests};
    f.frame([&] { show_compare_tab(context); });
    // Each row's card is labelled with its kind and page.
    EXPECT_EQ(f.count("Inserted \u00b7 page 1"), 2'000u);
    // The totals cover all 2,500 changes although rows stop at 2,000, and a kind without changes
    // still shows its zero.
    EXPECT_NE(f.texts.find("2500 Inserted"), std::string::npos) << f.texts.substr(0, 200);
    EXPECT_NE(f.texts.find("0 Replaced"), std::string::npos);
    EXPECT_FALSE(requests.comparison);
}

// Puts 700 matches on each page, so match 1,999 falls on page index 2 and match 2,499 on page
// index 3. `searched` marks that many pages from the first on as done. `input` is copied before it
// is moved into `query`, so the two are equal.
FindState find_with(std::string input, std::size_t matches, std::size_t searched) {
    FindState find;
    find.input = input;
    find.query = std::move(input);
    for (std::size_t i = 0; i < matches; ++i) find.matches.push_back({i / 700, 0, 1});
    for (std::size_t i = 0; i < searched; ++i) find.searched.insert(i);
    return find;
}

TEST(SearchTab, StatusLineCountsMatchesAndPages) {
    // Every case has three pages. The searching text appears only while fewer than three are done,
    // and takes the bracketed form once there are matches.
    const struct {
        FindState find;
        std::string status;
    } cases[] = {
        {find_with("", 0, 0), ""},
        {find_with("  ", 0, 0), ""},
        {find_with("word", 0, 1), "Searching\u2026 1 of 3 pages"},
        {find_with("word", 1, 3), "1 instance"},
        {find_with("word", 0, 3), "0 instances"},
        {find_with("word", 2, 2), "2 instances (searching\u2026 2 of 3 pages)"},
        {find_with("word", 2'500, 3), "2500 instances"},
    };
    for (const auto& c : cases) EXPECT_EQ(search_status_text(c.find, 3), c.status) << c.status;
}

TEST(SearchTab, RowsStopAtTwoThousandMatchesWithAHeadingPerPage) {
    const FindState find = find_with("word", 2'500, 4);
    const std::vector<SearchRow> rows = search_rows(find.matches);
    const auto headings = std::ranges::count(rows, true, &SearchRow::heading);
    EXPECT_EQ(rows.size() - static_cast<std::size_t>(headings), 2'000u);
    // The 2,000 rows split into 700, 700 and 600 over three pages; the fourth page's matches lie
    // past the limit, so it gets no heading.
    EXPECT_EQ(headings, 3) << "pages 1 to 3 of the first 2,000 matches";
    EXPECT_TRUE(rows.front().heading);
}

TEST(SearchTab, SnippetsNeedThePageText) {
    const FindMatch match{4, 0, 1};
    // Without the text of page index 4 there is no snippet at all, which differs from the empty
    // one below.
    EXPECT_FALSE(match_snippet(match, {}));
    PageTexts texts;
    texts[4] = std::make_shared<const render::PageText>();
    const auto snippet = match_snippet(match, texts);
    ASSERT_TRUE(snippet) << "a page without runs still gives one, empty";
    EXPECT_EQ(snippet->match, "");
}

TEST(LayersTab, AClickAsksToFlipTheLayer) {
    BodyFrames f;
    const std::vector<inspect::LayerEntry> layers = {{"Red", 3, 0, true}, {"Blue", 4, 0, false}};
    std::optional<LayerSlot> request;
    const auto body = [&] { show_layers_tab(theme_palette(f.ui.context()), layers, request); };
    f.frame(body);
    EXPECT_FALSE(request);
    // Rows are 32 pixels high, so 16 pixels down is the middle of the first. The request carries
    // the layer's index and the opposite of its present state.
    f.click(ImVec2(f.origin.x + 60.0f, f.origin.y + 16.0f), body);
    ASSERT_TRUE(request);
    EXPECT_EQ(*request, (LayerSlot{0, false}));
    // The body is not expected to clear the slot, so a leftover request from the first click would
    // hide a second click that did nothing.
    request.reset();
    f.click(
        ImVec2(f.origin.x + 60.0f, f.origin.y + 32.0f + ImGui::GetStyle().ItemSpacing.y + 16.0f),
        body);
    ASSERT_TRUE(request);
    EXPECT_EQ(*request, (LayerSlot{1, true}));
}

}  // namespace
}  // namespace ts::ui
