/*
 * Checks what content requests yield for documents opened in a real engine: the label, the located
 * units, or the exact refusal sentence. A fixture opens files as tabs, and a helper carries a
 * request through on the calling thread, so no worker thread is involved. The tests write
 * selection state straight into the tab, often from a table of cases, and then take the selection
 * path or the page path. Refusals are compared in full, so rewording one in the code fails here.
 */
#include "ui/local_ai/content_snapshots.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <string>

#include "engine/testing/session_files.hpp"
#include "engine/testing/session_fixtures.hpp"
#include "text/testing/text_page_runner.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/canvas/tab_state.hpp"
#include "ui/editing/editing_tab_record.hpp"
#include "ui/local_ai/assistant_host.hpp"
#include "ui/prepare/prepare_state.hpp"

namespace ts::ui {
namespace {

// The engine's whole sentence, with the phrase that copy_refusal_text passes in standing in the
// middle.
const std::string kCopyRefused =
    "the document's security settings don't allow copying text and images; open it with the "
    "owner password to make this change";

// Owns the engine and its tabs for one test. Each open makes the new tab the active one, and
// session() reads that active tab without a check, so a file must be opened first.
struct SnapshotDocuments {
    Documents documents;

    DocumentTab& open(const std::string& file, std::optional<std::string> password = std::nullopt) {
        const DocumentId id = engine::testing::open_in(
            documents.engine, engine::testing::shared_text(file), "a.pdf", std::move(password));
        const engine::Session* session = session_of(documents, id);
        // A file that yields no session still gets a tab, with an empty page list.
        documents.tabs.push_back(
            new_tab(id, session ? session_pages(*session) : std::vector<PageInfo>{}, {}));
        documents.active_tab = documents.tabs.size() - 1;
        return documents.tabs.back();
    }
    DocumentTab& open_pages(int count) {
        const auto bytes = engine::testing::text_pages(count);
        return open(std::string(bytes.begin(), bytes.end()));
    }
    engine::Session& session() {
        return *session_of(documents, documents.tabs[*documents.active_tab].document_id);
    }
};

// Carries a request through to its result without a thread. A selection snapshot is already
// finished and returned as it is; a page job gives its own refusal or is read with a flag that
// stays false. Anything else becomes an ordinary error, so a wrong kind of job fails the
// comparison instead of dereferencing null.
SnapshotResult gathered_content(const Documents& documents, std::uint64_t scope) {
    ContentJob job = content_job(documents, scope);
    const std::atomic<bool> idle{false};
    if (auto* ready = std::get_if<SnapshotResult>(&job)) return *ready;
    auto* pages = std::get_if<PageTextJob>(&job);
    if (!pages) return std::unexpected(std::string("not a page job"));
    if (!*pages) return std::unexpected(pages->error());
    return page_text_snapshot(**pages, idle);
}

TEST(ContentSnapshots, CopyForbiddingFileRefusesEveryScopeWithThePermissionText) {
    SnapshotDocuments d;
    const auto plain = engine::testing::text_pages(1);
    // The copy has user password u and owner password o and denies extraction. Opening it with the
    // user password is what puts the restriction in force; the owner password would lift it.
    d.open(engine::testing::qpdf_copy(std::string(plain.begin(), plain.end()),
                                      "--encrypt u o 256 --extract=n --"),
           "u");
    // A session without a document could be refused for another reason, so this makes sure the
    // permission itself is what gets tested.
    ASSERT_TRUE(d.session().document.has_value());
    for (const std::uint64_t scope : {0u, 1u, 2u, 3u}) {
        // Gives scope 2 a valid choice of pages, so an empty choice cannot be the cause of its
        // refusal.
        d.documents.tabs.back().selected_pages = {0};
        const SnapshotResult result = gathered_content(d.documents, scope);
        ASSERT_FALSE(result.has_value()) << "scope " << scope;
        EXPECT_EQ(result.error(), kCopyRefused) << "scope " << scope;
    }
}

TEST(ContentSnapshots, CopyingIsAllowedByTheOwnerAndByAFileThatPermitsIt) {
    const auto plain_bytes = engine::testing::text_pages(1);
    const std::string plain(plain_bytes.begin(), plain_bytes.end());
    struct Case {
        std::string options;
        std::string password;
        bool permitted;
    };
    // Between them the rows show that both conditions are needed for a refusal: the owner password
    // passes despite the restriction, the user password passes without one, and the user password
    // together with the restriction fails.
    const Case cases[] = {
        {"--encrypt u o 256 --extract=n --", "o", true},
        {"--encrypt u o 256 --", "u", true},
        {"--encrypt u o 256 --extract=n --", "u", false},
    };
    for (const Case& c : cases) {
        SnapshotDocuments d;
        d.open(engine::testing::qpdf_copy(plain, c.options), c.password);
        EXPECT_EQ(copying_permitted(d.session()), c.permitted) << c.options << " " << c.password;
    }
}

TEST(ContentSnapshots, ViewOnlyEncryptedFileIsNotCopied) {
    engine::Session view_only =
        engine::testing::open_test_session(engine::testing::view_only_file(), std::nullopt);
    ASSERT_FALSE(view_only.document.has_value());
    EXPECT_TRUE(copying_permitted(view_only)) << "an unencrypted view-only file may be read";
    // The same session is asked again with this one flag turned, so encryption alone accounts for
    // the changed answer.
    view_only.structure.inspected.encrypted = true;
    EXPECT_FALSE(copying_permitted(view_only));
}

TEST(ContentSnapshots, SelectionRefusalsAndSources) {
    struct Case {
        // A row with a refusal expects exactly that sentence and leaves location and text empty. A
        // row without one expects a single unit with the given location and text.
        const char* name;
        std::function<void(DocumentTab&, engine::Session&)> arrange;
        std::optional<std::string> refusal;
        std::string location;
        std::string text;
    };
    const Case cases[] = {
        {"nothing selected", [](DocumentTab&, engine::Session&) {},
         "Select readable text or a text object first.", "", ""},
        {"a form field in form preparation",
         [](DocumentTab& tab, engine::Session&) {
             tool_record<PrepareState>(tab).selected = SelectedWidget{};
         },
         "Select readable text from the form before asking.", "", ""},
        {"an image",
         [](DocumentTab& tab, engine::Session&) {
             tool_record<EditingTabRecord>(tab).image_selection.mode = ImageMode::Selected;
         },
         std::string(kNoImageText), "", ""},
        {"a whole text object",
         [](DocumentTab& tab, engine::Session&) {
             tool_record<EditingTabRecord>(tab).text_edit = TextEditSession{};
             // Page index 2 is shown as "Page 3".
             tool_record<EditingTabRecord>(tab).text_edit->page = 2;
             tool_record<EditingTabRecord>(tab).text_edit->text = "Quarterly figures";
         },
         std::nullopt, "Page 3 / selected text object", "Quarterly figures"},
        {"a range of a text object",
         [](DocumentTab& tab, engine::Session&) {
             tool_record<EditingTabRecord>(tab).text_edit = TextEditSession{};
             tool_record<EditingTabRecord>(tab).text_edit->text = "Quarterly figures";
             // "Quarterly " takes bytes 0 to 9, so the range from 10 up to 17 is "figures", and 17
             // is also the text's size, the last end that is accepted. The page is left at its
             // default, which shows as "Page 1".
             tool_record<EditingTabRecord>(tab).text_edit->selection =
                 std::pair<std::size_t, std::size_t>{10, 17};
         },
         std::nullopt, "Page 1 / selected text object", "figures"},
        {"a range cutting a character",
         [](DocumentTab& tab, engine::Session&) {
             tool_record<EditingTabRecord>(tab).text_edit = TextEditSession{};
             tool_record<EditingTabRecord>(tab).text_edit->text = "caf\xc3\xa9";
             // The é fills bytes 3 and 4, so an end of 4 would keep its first byte and cut off the
             // second.
             tool_record<EditingTabRecord>(tab).text_edit->selection =
                 std::pair<std::size_t, std::size_t>{0, 4};
         },
         "The text selection changed. Select it again.", "", ""},
        {"a range past the text",
         [](DocumentTab& tab, engine::Session&) {
             tool_record<EditingTabRecord>(tab).text_edit = TextEditSession{};
             tool_record<EditingTabRecord>(tab).text_edit->text = "short";
             // The end, 40, lies past the five bytes of "short", as when a text shrinks after the
             // range was made.
             tool_record<EditingTabRecord>(tab).text_edit->selection =
                 std::pair<std::size_t, std::size_t>{2, 40};
         },
         "The text selection changed. Select it again.", "", ""},
        {"an added text box",
         [](DocumentTab& tab, engine::Session& session) {
             edit::AddedItems items;
             // The picture on page 0 stands first in the list, so the reference {1, 0} reaches the
             // text box just when the index counts items within page 1.
             items.items.push_back({edit::AddedImage{}, 0, {}});
             items.items.push_back({edit::AddedText{"Note to self"}, 1, {}});
             session.added_items_cache = items;
             tool_record<EditingTabRecord>(tab).selected_added_item = AddedItemRef{1, 0};
         },
         std::nullopt, "Page 2 / selected added text", "Note to self"},
    };
    for (const Case& c : cases) {
        // A new document for each row keeps one row's selection from deciding the next row's
        // answer, since the sources are tried in order.
        SnapshotDocuments d;
        DocumentTab& tab = d.open_pages(3);
        c.arrange(tab, d.session());
        const SnapshotResult result = local_ai_selection_snapshot(d.session(), tab);
        if (c.refusal) {
            ASSERT_FALSE(result.has_value()) << c.name;
            EXPECT_EQ(result.error(), *c.refusal) << c.name;
            continue;
        }
        ASSERT_TRUE(result.has_value()) << c.name << ": " << result.error();
        EXPECT_EQ(result->label, kSelectionLabel) << c.name;
        ASSERT_EQ(result->units.size(), 1u) << c.name;
        EXPECT_EQ(result->units[0].location, c.location) << c.name;
        EXPECT_EQ(result->units[0].text, c.text) << c.name;
    }
}

TEST(ContentSnapshots, SelectedObjectsAreTakenWhenCurrentAndShown) {
    const auto bytes = engine::testing::text_pages(2);
    text::fixtures::TextPageRunner runner(bytes);
    // Page index 1 is the page that shows "Page 2". Its extracted text goes into the tab's cache
    // below, where region labels are looked up.
    auto extracted = runner.extract(1);
    ASSERT_TRUE(extracted.has_value());
    const auto page_text = std::make_shared<const render::PageText>(std::move(*extracted));
    const auto object = [](std::optional<std::string> label, edit::ObjectSource source,
                           std::string_view kind, std::uint64_t index) {
        edit::PageObject box;
        box.label = std::move(label);
        box.source = source;
        box.kind = kind;
        box.index = index;
        return box;
    };
    using edit::ObjectSource;
    struct Case {
        const char* name;
        std::vector<PageObjectBox> boxes;
        // Says whether the selection's stamp matches the session's edit count.
        bool current = true;
        // Says whether the page's text is put in the cache; without it no region can be verified.
        bool text_extracted = true;
        std::optional<std::string> refusal;
        std::vector<std::string> locations;
    };
    // In the first row "Page\n  2" collapses to "Page 2", which the page shows. "My note" is
    // nowhere on the page but passes, because an added item is not looked up there. Indexes 0 and
    // 3 appear as 1 and 4 in the locations.
    const Case cases[] = {
        {"a shown region and an added box",
         {object("Page\n  2", ObjectSource::TextRegion, "text", 0),
          object("My note", ObjectSource::AddedItem, "text", 3)},
         true,
         true,
         std::nullopt,
         {"Page 2 / selected text 1", "Page 2 / selected text 4"}},
        {"objects without text",
         {object(std::nullopt, ObjectSource::Image, "image", 0)},
         true,
         true,
         std::nullopt,
         {}},
        {"made before the last edit",
         {object("Page 2", ObjectSource::TextRegion, "text", 0)},
         false,
         true,
         "The document changed. Select the object again.",
         {}},
        {"a region the page does not show",
         {object("Hidden words", ObjectSource::TextRegion, "text", 1)},
         true,
         true,
         "This object has no verified displayed text. Select its visible text instead.",
         {}},
        {"a page whose text is not extracted",
         {object("Page 2", ObjectSource::TextRegion, "text", 0)},
         true,
         false,
         "This object has no verified displayed text. Select its visible text instead.",
         {}},
    };
    for (const Case& c : cases) {
        SnapshotDocuments d;
        DocumentTab& tab = d.open(std::string(bytes.begin(), bytes.end()));
        // The stamp below is 4 for a current selection and 3 for one made an edit earlier.
        d.session().edit_count = 4;
        if (c.text_extracted) tab.caches.page_texts[1] = page_text;
        tool_record<EditingTabRecord>(tab).object_selection.selected_boxes = c.boxes;
        // Without this flag, current boxes would be passed over and the request would go on to the
        // other kinds of selection.
        tool_record<EditingTabRecord>(tab).object_selection.selection_active = true;
        tool_record<EditingTabRecord>(tab).object_selection.selection_page = 1;
        tool_record<EditingTabRecord>(tab).object_selection.document_stamp = c.current ? 4u : 3u;
        const SnapshotResult result = local_ai_selection_snapshot(d.session(), tab);
        if (c.refusal) {
            ASSERT_FALSE(result.has_value()) << c.name;
            EXPECT_EQ(result.error(), *c.refusal) << c.name;
            continue;
        }
        ASSERT_TRUE(result.has_value()) << c.name << ": " << result.error();
        // For objects without text the expected list is empty, so this also proves that such a
        // selection succeeds with no units.
        ASSERT_EQ(result->units.size(), c.locations.size()) << c.name;
        for (std::size_t i = 0; i < c.locations.size(); ++i)
            EXPECT_EQ(result->units[i].location, c.locations[i]) << c.name;
    }
}

TEST(ContentSnapshots, AddedPictureOrAGoneItemGivesASnapshotWithoutUnits) {
    SnapshotDocuments d;
    DocumentTab& tab = d.open_pages(2);
    edit::AddedItems items;
    items.items.push_back({edit::AddedImage{}, 0, {}});
    d.session().added_items_cache = items;
    // The three references are the picture itself, an index past the one item on page 0, and a
    // page that has no items. Each gives success with nothing in it, not an error.
    for (const AddedItemRef ref : {AddedItemRef{0, 0}, AddedItemRef{0, 5}, AddedItemRef{1, 0}}) {
        tool_record<EditingTabRecord>(tab).selected_added_item = ref;
        const SnapshotResult result = local_ai_selection_snapshot(d.session(), tab);
        ASSERT_TRUE(result.has_value());
        EXPECT_TRUE(result->units.empty());
    }
}

TEST(ContentSnapshots, PageScopesReadTheirPages) {
    SnapshotDocuments d;
    DocumentTab& tab = d.open_pages(6);
    // Index 4 is the fifth page, hence "Page 5" in the location.
    tab.view.current_page = 4;
    const SnapshotResult page = gathered_content(d.documents, 1);
    ASSERT_TRUE(page.has_value()) << page.error();
    EXPECT_EQ(page->label, "Current PDF page snapshot");
    ASSERT_EQ(page->units.size(), 1u);
    EXPECT_EQ(page->units[0].location, "Page 5");
    // The page's own text names its number, so this shows that the page read is the one the
    // location claims.
    EXPECT_NE(page->units[0].text.find("Page 5"), std::string::npos) << page->units[0].text;

    // Given out of order on purpose: the units must come as indexes 1, 3 and 5, shown as pages 2,
    // 4 and 6.
    tab.selected_pages = {5, 1, 3};
    const SnapshotResult selected = gathered_content(d.documents, 2);
    ASSERT_TRUE(selected.has_value()) << selected.error();
    EXPECT_EQ(selected->label, "Selected PDF pages snapshot");
    ASSERT_EQ(selected->units.size(), 3u);
    EXPECT_EQ(selected->units[0].location, "Page 2") << "ascending page order";
    EXPECT_EQ(selected->units[2].location, "Page 6");
    EXPECT_FALSE(selected->truncated);
}

TEST(ContentSnapshots, SelectedPagesMustNumberOneTo128) {
    SnapshotDocuments d;
    // 130 pages leave room for a choice of 129, one more than is accepted.
    DocumentTab& tab = d.open_pages(130);
    struct Case {
        std::size_t count;
        bool accepted;
    };
    // The counts sit on both sides of each limit: 0 and 1 at the lower one, 128 and 129 at the
    // upper one.
    for (const Case c : {Case{0, false}, Case{1, true}, Case{128, true}, Case{129, false}}) {
        tab.selected_pages.clear();
        // Pages go in from the last one down: a count of 128 inserts indexes 129 to 2. The job's
        // list must still come out ascending, which the sorted check below confirms.
        for (std::uint64_t page = 0; page < c.count; ++page) tab.selected_pages.insert(129 - page);
        const ContentJob job = content_job(d.documents, 2);
        // Refers into job, which has to stay alive while the pages are read.
        const auto& pages = std::get<PageTextJob>(job);
        EXPECT_EQ(pages.has_value(), c.accepted) << c.count;
        if (!pages) {
            EXPECT_EQ(pages.error(), "Select 1–128 pages in the Pages panel first.");
            continue;
        }
        ASSERT_EQ(pages->pages.size(), c.count);
        EXPECT_TRUE(std::ranges::is_sorted(pages->pages));
    }
}

TEST(ContentSnapshots, DocumentScopeTakesTheFirst128Pages) {
    struct Case {
        int pages;
        bool truncated;
    };
    // 300 pages are cut to 128 and marked as truncated; exactly 128 are taken whole and must not
    // be marked; 3 stay well below the limit.
    for (const Case c : {Case{300, true}, Case{128, false}, Case{3, false}}) {
        SnapshotDocuments d;
        d.open_pages(c.pages);
        const ContentJob job = content_job(d.documents, 3);
        const auto& pages = std::get<PageTextJob>(job);
        ASSERT_TRUE(pages.has_value());
        ASSERT_EQ(pages->pages.size(), static_cast<std::size_t>(std::min(c.pages, 128)));
        EXPECT_EQ(pages->pages.front(), 0u);
        // For 300 pages the last index is 127, shown as "Page 128" in the last unit further down.
        EXPECT_EQ(pages->pages.back(), static_cast<std::uint64_t>(std::min(c.pages, 128) - 1));
        EXPECT_EQ(pages->truncated, c.truncated) << c.pages;
        const std::atomic<bool> idle{false};
        const SnapshotResult snapshot = page_text_snapshot(*pages, idle);
        ASSERT_TRUE(snapshot.has_value()) << snapshot.error();
        EXPECT_EQ(snapshot->truncated, c.truncated) << "marked before any page is read";
        EXPECT_EQ(snapshot->label, "PDF text snapshot");
        // The last page has a unit of its own, so reading did not stop early for lack of room in
        // the snapshot.
        EXPECT_EQ(snapshot->units.back().location,
                  "Page " + std::to_string(std::min(c.pages, 128)));
    }
}

TEST(ContentSnapshots, CancelledPageJobAndMissingTabOrSession) {
    SnapshotDocuments d;
    d.open_pages(3);
    const ContentJob job = content_job(d.documents, 3);
    // Already set when reading starts, so the call gives up before the first page and returns the
    // sentence in place of an empty snapshot.
    const std::atomic<bool> cancelled{true};
    const SnapshotResult result = page_text_snapshot(*std::get<PageTextJob>(job), cancelled);
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error(), "Preview cancelled.");

    // No tab at all: the selection scope and the page scope give the same sentence.
    Documents none;
    EXPECT_EQ(gathered_content(none, 0).error(), "Open a PDF first.");
    EXPECT_EQ(gathered_content(none, 1).error(), "Open a PDF first.");
    Documents closed;
    // No document was opened under this id, so there is an active tab without a session behind it.
    // Here the two scopes answer with different sentences.
    closed.tabs.push_back(new_tab(77, {}, {}));
    closed.active_tab = 0;
    EXPECT_EQ(gathered_content(closed, 0).error(), "PDF closed.");
    EXPECT_EQ(gathered_content(closed, 3).error(), "The PDF is no longer open.");
}

}  // namespace
}  // namespace ts::ui
