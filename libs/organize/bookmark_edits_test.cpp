/*
 * Runs the bookmark edits and the outline reader on small PDFs built from object strings, and
 * checks the outcome both in memory and in saved bytes. The table test edits a new copy of one
 * fixture per case, renders the tree with its counts as a line of text, then saves it and has
 * MuPDF and qpdf read the same outline. The later tests look at the written dictionaries, the
 * refusal messages, the nesting of headings and the listing of entries. Page arguments are
 * zero-based, so page 3 is the fixture's object 6.
 */
#include "organize/bookmark_edits.hpp"

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <string>

#include "base/white_space.hpp"
#include "organize/outline_entries.hpp"
#include "organize/testing/fixture.hpp"

namespace ts::organize {
namespace {

using testing::Objects;
using testing::open_objects;

// Five pages (3..7); bookmarks A (closed, children A1 A2), B, C on pages
// 0, 2, 4; catalog entries as given.
cos::Document outlined(const std::string& outline = "/Outlines 20 0 R") {
    // With an empty outline argument the catalog has no /Outlines entry, yet objects 20 to 25 are
    // still added below; they are merely not reachable from the catalog.
    Objects objects{{1, "<< /Type /Catalog /Pages 2 0 R " + outline + " >>"},
                    {2, "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R 6 0 R 7 0 R] /Count 5 >>"}};
    // Object numbers run three ahead of page indexes: index 0 is object 3 and index 4 is object 7.
    // The expected destinations rely on this.
    for (std::uint32_t n = 3; n <= 7; ++n) {
        objects.emplace_back(n, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] >>");
    }
    objects.insert(
        objects.end(),
        {{20, "<< /Type /Outlines /First 21 0 R /Last 23 0 R /Count 3 >>"},
         {21,
          "<< /Title (A) /Parent 20 0 R /Next 22 0 R /First 24 0 R /Last 25 0 R "
          "/Count -2 /Dest [3 0 R /Fit] >>"},
         {22, "<< /Title (B) /Parent 20 0 R /Prev 21 0 R /Next 23 0 R /Dest [5 0 R /Fit] >>"},
         {23, "<< /Title (C) /Parent 20 0 R /Prev 22 0 R /A << /S /URI /URI (http://x) >> >>"},
         {24, "<< /Title (A1) /Parent 21 0 R /Next 25 0 R /Dest [4 0 R /XYZ 1 2 null] >>"},
         {25, "<< /Title (A2) /Parent 21 0 R /Prev 24 0 R /Dest [7 0 R /Fit] >>"}});
    return open_objects(objects);
}

// Gives "-" when the item has no /Count, which keeps a missing count apart from a written 0. The
// item must resolve to a dictionary, since the result of as_dict is used without a test.
std::string count_of(const cos::Document& document, cos::Reference item) {
    const cos::Object* count =
        cos::dict_get(*cos::get_object(document, item.number)->as_dict(), "Count");
    return count ? cos::testing::written(*count) : "-";
}

// Every item as title(count) with its children in brackets; the root's
// count first.
std::string shape(const cos::Document& document) {
    // A document without a usable outline root gives "(none)", so a lost root shows up as a plain
    // text difference.
    const auto root = outline_root(document);
    if (!root) return "(none)";
    std::string out = count_of(document, *root) + ":";
    std::size_t depth = 0;
    // The second argument is how many levels below the top are listed (0 lists the top level
    // alone); 100 is far deeper than these fixtures go.
    for (const OutlineEntry& entry : read_outline_entries(document, 100).entries) {
        // An entry's nesting depth is its path length minus one. Going from A at [0] to A1 at [0,
        // 0] opens one bracket, and going from A2 at [0, 1] to B at [1] closes one.
        for (; depth < entry.path.size() - 1; ++depth) out += " [";
        for (; depth > entry.path.size() - 1; --depth) out += " ]";
        out += " " + entry.title + "(" + count_of(document, entry.item) + ")";
    }
    // Closes the brackets still open when the last entry listed is a nested one, as after moving A
    // under C.
    for (; depth > 0; --depth) out += " ]";
    return out;
}

// Titles in MuPDF's outline, "+" marking open items, nested by brackets.
std::string mupdf_outline(const cos::Bytes& bytes) {
    std::string out;
    fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    fz_register_document_handlers(ctx);
    fz_document* doc = nullptr;
    fz_outline* outline = nullptr;
    // MuPDF's fz_try is built on setjmp and longjmp, so locals assigned inside it and read after
    // an error must be marked with fz_var; otherwise the drops below could see stale pointers.
    fz_var(doc);
    fz_var(outline);
    fz_try(ctx) {
        fz_stream* stream = fz_open_memory(ctx, bytes.data(), bytes.size());
        fz_try(ctx) { doc = fz_open_document_with_stream(ctx, "application/pdf", stream); }
        // The opened document holds its own reference to the stream, so the local one is dropped
        // here whether opening worked or not.
        fz_always(ctx) { fz_drop_stream(ctx, stream); }
        // Passes the error on to the outer block, where it ends up as the text "error".
        fz_catch(ctx) { fz_rethrow(ctx); }
        outline = fz_load_outline(ctx, doc);
        // A lambda cannot call itself by name, so it receives itself as the first argument to
        // descend into the children.
        auto walk = [&](auto&& self, fz_outline* node) -> void {
            for (; node; node = node->next) {
                out += std::string(" ") + (node->is_open ? "+" : "") +
                       (node->title ? node->title : "");
                if (node->down) {
                    out += " [";
                    self(self, node->down);
                    out += " ]";
                }
            }
        };
        walk(walk, outline);
    }
    // Runs after success and failure alike; the drop functions accept the null pointers left by an
    // early error.
    fz_always(ctx) {
        fz_drop_outline(ctx, outline);
        fz_drop_document(ctx, doc);
    }
    fz_catch(ctx) { out = "error"; }
    fz_drop_context(ctx);
    return out;
}

// Each bookmark's open state as qpdf's JSON outlines show it, by title (an
// item with no /Count reads as open there).
std::map<std::string, bool> qpdf_open_states(const cos::Bytes& saved) {
    const std::string json = testing::qpdf_json(saved, "outlines");
    // Relies on qpdf writing "open" directly before "title" in an item. The title pattern stops at
    // the first quote, so test titles must not contain quotes.
    static const std::regex item("\"open\": (true|false),\\s*\"title\": \"([^\"]*)\"");
    std::map<std::string, bool> states;
    for (std::sregex_iterator it(json.begin(), json.end(), item), end; it != end; ++it) {
        // Trimming makes the keys agree with the entry titles on our side: " New " is stored with
        // its spaces, but is listed as "New".
        states[std::string(base::trim_white_space((*it)[2].str()))] = (*it)[1] == "true";
    }
    return states;
}

// The counterpart of qpdf_open_states, built from /Count. Both maps are keyed by title, so two
// bookmarks of the same title would collapse into one.
std::map<std::string, bool> our_open_states(const cos::Document& document) {
    std::map<std::string, bool> states;
    for (const OutlineEntry& entry : read_outline_entries(document, 100).entries) {
        const std::string count = count_of(document, entry.item);
        // "-" stands for a missing count and must be tested before the sign: "-" and "3" read as
        // open, "-2" as closed.
        states[entry.title] = count == "-" || !count.starts_with("-");
    }
    return states;
}

// Paths passed to an edit refer to the tree before it, and the returned path to the tree after it.
// Moving A under C names C as [2], but returns [1, 0], because taking A out shifts C to index 1. A
// move's position counts the siblings left after the removal: with B and C remaining, position 2
// is the end.
TEST(BookmarkEdits, EachEditKeepsTheCountsRight) {
    struct Case {
        const char* name;
        std::function<OutlineResult<OutlinePath>(cos::Document&)> edit;
        OutlinePath result;
        std::string shape;
        std::string mupdf;
    };
    // Turns the edits that return no path into the table's common signature; success becomes an
    // empty path, and an error is passed through.
    const auto unit = [](OutlineResult<void> r) -> OutlineResult<OutlinePath> {
        if (!r) return std::unexpected(r.error());
        return OutlinePath{};
    };
    // A positive count is the number of visible descendants, a negative one the number that
    // opening the item would show. Adding Mid under closed A turns -2 into 3, and the root becomes
    // 3 top-level items plus 3 children, 6. Moving A under the leaf C instead leaves C closed at
    // -1, because closed A hides its own two children. Positions past the end are cut to the end,
    // as 99 and 5 show.
    const Case cases[] = {
        {"add at the end of the top level",
         [](cos::Document& d) { return add_bookmark(d, {}, 99, " New ", 1); },
         {3},
         "4: A(-2) [ A1(-) A2(-) ] B(-) C(-) New(-)",
         " A [ A1 A2 ] B C  New "},
        {"add under a closed bookmark opens it",
         [](cos::Document& d) { return add_bookmark(d, {0}, 1, "Mid", 1); },
         {0, 1},
         "6: A(3) [ A1(-) Mid(-) A2(-) ] B(-) C(-)",
         " +A [ A1 Mid A2 ] B C"},
        {"add under a leaf",
         [](cos::Document& d) { return add_bookmark(d, {1}, 0, "Kid", 0); },
         {1, 0},
         "4: A(-2) [ A1(-) A2(-) ] B(1) [ Kid(-) ] C(-)",
         " A [ A1 A2 ] +B [ Kid ] C"},
        {"rename",
         [&](cos::Document& d) {
             return unit(rename_bookmark(d, {0, 1}, "Second"));
         },
         {},
         "3: A(-2) [ A1(-) Second(-) ] B(-) C(-)",
         " A [ A1 Second ] B C"},
        {"delete the only-left child removes the parent's links",
         [&](cos::Document& d) {
             // After the first deletion A2 has moved up to [0, 0], so the same path deletes it as
             // well. A then loses its /Count, while the root stays at 3 because A was closed and
             // its children were not counted there.
             if (auto r = delete_bookmark(d, {0, 0}); !r) return unit(r);
             return unit(delete_bookmark(d, {0, 0}));
         },
         {},
         "3: A(-) B(-) C(-)",
         " A B C"},
        {"delete a top-level bookmark",
         [&](cos::Document& d) { return unit(delete_bookmark(d, {1})); },
         {},
         "2: A(-2) [ A1(-) A2(-) ] C(-)",
         " A [ A1 A2 ] C"},
        {"move the first to position 2 makes it last",
         [](cos::Document& d) { return move_bookmark(d, {0}, {}, 2); },
         {2},
         "3: B(-) C(-) A(-2) [ A1(-) A2(-) ]",
         " B C A [ A1 A2 ]"},
        {"move under a later sibling",
         [](cos::Document& d) { return move_bookmark(d, {0}, {2}, 5); },
         {1, 0},
         "2: B(-) C(-1) [ A(-2) [ A1(-) A2(-) ] ]",
         " B C [ A [ A1 A2 ] ]"},
        {"move a child out to the top",
         [](cos::Document& d) {
             // Closed A keeps its sign and goes from -2 to -1; the root gains one visible item,
             // from 3 to 4.
             return move_bookmark(d, {0, 1}, {}, 0);
         },
         {0},
         "4: A2(-) A(-1) [ A1(-) ] B(-) C(-)",
         " A2 A [ A1 ] B C"},
        {"set a destination replaces a web link",
         [&](cos::Document& d) { return unit(set_bookmark_destination(d, {2}, 3)); },
         {},
         "3: A(-2) [ A1(-) A2(-) ] B(-) C(-)",
         " A [ A1 A2 ] B C"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new document per case keeps edits from adding up, so the expected counts can be worked
        // out from the fixture alone.
        cos::Document document = outlined();
        auto result = c.edit(document);
        ASSERT_TRUE(result) << result.error().message();
        EXPECT_EQ(*result, c.result);
        EXPECT_EQ(shape(document), c.shape);
        const cos::Bytes saved = testing::save_and_compare(document);
        EXPECT_EQ(mupdf_outline(saved), c.mupdf);
        // Compares the states after saving with those in memory, so a count whose sign qpdf reads
        // differently fails here even if the shape matches.
        EXPECT_EQ(qpdf_open_states(saved), our_open_states(document));
    }
}

TEST(BookmarkEdits, DestinationsAndLinksAsWritten) {
    cos::Document document = outlined();
    ASSERT_TRUE(set_bookmark_destination(document, {2}, 3));
    const cos::Dictionary& c = *cos::get_object(document, 23)->as_dict();
    // The web link has to go when a destination is set, since an outline item may not have both /A
    // and /Dest. The shape in the table test does not show this.
    EXPECT_FALSE(cos::dict_contains(c, "A"));
    EXPECT_EQ(cos::testing::written(*cos::dict_get(c, "Dest")), "[6 0 R /XYZ null null null]");
    // A bookmark added to a file without outline makes the root.
    cos::Document bare = outlined("");
    // The old items are still in the file, but the catalog does not name them; the count of 1
    // below shows that a new root was made.
    EXPECT_EQ(add_bookmark(bare, {}, 0, "First", 0).value(), OutlinePath{0});
    const auto root = outline_root(bare);
    ASSERT_TRUE(root);
    const cos::Dictionary& root_dict = *cos::get_object(bare, root->number)->as_dict();
    EXPECT_EQ(cos::testing::written(*cos::dict_get(root_dict, "Type")), "/Outlines");
    EXPECT_EQ(shape(bare), "1: First(-)");
    const cos::Dictionary& item =
        *cos::get_object(bare, cos::dict_get_ref(root_dict, "First")->number)->as_dict();
    // A sole item has no neighbours, so both sibling links must be absent.
    EXPECT_FALSE(cos::dict_contains(item, "Prev"));
    EXPECT_FALSE(cos::dict_contains(item, "Next"));
    const std::string json = testing::qpdf_json(testing::save_and_compare(bare), "outlines");
    EXPECT_NE(json.find("\"title\": \"First\""), std::string::npos) << json;
}

TEST(BookmarkEdits, RefusesWithTheirOwnErrors) {
    using Kind = OutlineError::Kind;
    cos::Document document = outlined();
    EXPECT_EQ(add_bookmark(document, {}, 0, " \t", 0).error().kind, Kind::EmptyTitle);
    EXPECT_EQ(rename_bookmark(document, {0}, "  ").error().message(),
              "the title must not be empty");
    EXPECT_EQ(rename_bookmark(document, {5}, "x").error().message(), "there is no bookmark at [5]");
    EXPECT_EQ(delete_bookmark(document, {0, 4}).error().message(),
              "there is no bookmark at [0, 4]");
    // B at [1] has no children, yet the error is about moving inside itself: the path comparison
    // is reported ahead of the missing parent.
    EXPECT_EQ(move_bookmark(document, {1}, {1, 0}, 0).error().message(),
              "a bookmark cannot be moved inside itself");
    // The empty path names the root, which is the start of every path, so moving it counts as a
    // move into itself.
    EXPECT_EQ(move_bookmark(document, {}, {}, 0).error().kind, Kind::MoveIntoItself);
    // Page indexes are zero-based but messages count from one: index 5 in a five-page file is
    // reported as page 6.
    EXPECT_EQ(add_bookmark(document, {}, 0, "x", 5).error().message(), "page 6 does not exist");
    EXPECT_EQ(bookmarks_from_headings(document, "Untitled", {}).error().message(),
              "this document has no tagged headings to make bookmarks from");
    // A direct /Outlines dictionary is no outline.
    cos::Document direct = outlined("/Outlines << /First 21 0 R >>");
    EXPECT_TRUE(read_outline_entries(direct, 0).entries.empty());
    EXPECT_EQ(rename_bookmark(direct, {0}, "x").error().kind, Kind::NoBookmarkAt);
    // Adding still works here: it starts a new outline at [0], and the catalog entry becomes a
    // reference, as the next line checks.
    EXPECT_EQ(add_bookmark(direct, {}, 0, "x", 0).value(), OutlinePath{0});
    EXPECT_TRUE(cos::dict_get_ref(*cos::get_object(direct, 1)->as_dict(), "Outlines"));
}

TEST(BookmarkEdits, HeadingsNestByLevel) {
    cos::Document document = outlined();
    const std::vector<TaggedHeading> headings{{"h1", 0, cos::Reference{3, 0}, 1},
                                              {"h2a", 1, std::nullopt, 2},
                                              {"h2b", 1, std::nullopt, 2},
                                              {"h1b", 2, std::nullopt, 1},
                                              {"h3", 4, std::nullopt, 3}};
    // The new bookmark is open with 5 visible descendants, so the root counts 4 top-level items
    // plus 5, 9. h3 goes directly under h1b although no level 2 heading lies between them.
    EXPECT_EQ(bookmarks_from_headings(document, "Untitled", headings).value(), OutlinePath{0});
    EXPECT_EQ(shape(document),
              "9: Untitled(5) [ h1(2) [ h2a(-) h2b(-) ] h1b(1) [ h3(-) ] ] A(-2) [ A1(-) A2(-) ] "
              "B(-) C(-)");
    const std::vector<TaggedHeading> bad{{"x", 5, std::nullopt, 1}};
    EXPECT_EQ(bookmarks_from_headings(document, "Untitled", bad).error().message(),
              "page 6 does not exist");
}

TEST(OutlineEntries, ListsTopLevelPagesAndNames) {
    Objects extra;
    cos::Document document = outlined();
    OutlineListing all = read_outline_entries(document, 0);
    ASSERT_EQ(all.entries.size(), 3u);
    EXPECT_EQ(all.entries[0].page, 0u);
    EXPECT_EQ(all.entries[0].fit, "Fit");
    EXPECT_EQ(all.entries[1].page, 2u);
    EXPECT_FALSE(all.entries[2].page);
    EXPECT_FALSE(all.has_more);
    // The last two arguments are the offset and the limit. Two of three entries are returned, so
    // next_offset is 2, where the following call would start.
    OutlineListing two = read_outline_entries(document, 0, 0, 2);
    EXPECT_EQ(two.entries.size(), 2u);
    EXPECT_TRUE(two.has_more);
    EXPECT_EQ(two.next_offset, 2u);
    // The offset counts entries in reading order across levels: A is 0 and A1 is 1, so one entry
    // from offset 1 is A1.
    OutlineListing deep = read_outline_entries(document, 1, 1, 1);
    ASSERT_EQ(deep.entries.size(), 1u);
    EXPECT_EQ(deep.entries[0].title, "A1");
    EXPECT_EQ(deep.entries[0].path, (OutlinePath{0, 0}));
    // A null in /XYZ comes back as an empty value in its place, rather than being dropped or read
    // as 0.
    EXPECT_EQ(deep.entries[0].view, (std::vector<std::optional<double>>{1.0, 2.0, std::nullopt}));

    // Named destinations, integer pages, name titles and a /Next cycle.
    cos::Document named =
        open_objects({{1,
                       "<< /Type /Catalog /Pages 2 0 R /Outlines 20 0 R /Names << /Dests 30 0 R >> "
                       "/Dests << /old [4 0 R /Fit] /tree [3 0 R /Fit] >> >>"},
                      {2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>"},
                      {3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 10 10] >>"},
                      {4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 10 10] >>"},
                      {20, "<< /First 21 0 R >>"},
                      {21, "<< /Title <FEFF00E9> /Dest (tree) /Next 22 0 R >>"},
                      {22, "<< /Title /Name#20T /Dest /old /Next 23 0 R >>"},
                      {23, "<< /Title (  int \\000) /Dest [1 /Fit] /Next 24 0 R >>"},
                      {24,
                       "<< /Title (outside) /Dest [9 0 R /Fit] /A << /S /GoTo /D [4 0 R /Fit] >> "
                       "/Next 21 0 R >>"},
                      {30, "<< /Kids [31 0 R] >>"},
                      {31, "<< /Names [(tree) [4 0 R /FitH 5] (tree) [3 0 R /Fit]] >>"}});
    OutlineListing listed = read_outline_entries(named, 0);
    // The last item's /Next points back to the first; the listing must stop there with four
    // entries instead of looping.
    ASSERT_EQ(listed.entries.size(), 4u);
    // The UTF-16BE string FEFF00E9 is U+00E9, which is C3 A9 in UTF-8.
    EXPECT_EQ(listed.entries[0].title, "\xc3\xa9");
    EXPECT_EQ(listed.entries[0].page, 1u);  // the tree's first (tree) wins
    EXPECT_EQ(listed.entries[0].fit, "FitH");
    EXPECT_EQ(listed.entries[1].title, "Name T");
    EXPECT_EQ(listed.entries[1].page, 1u);  // from the /Dests dictionary
    // The title ends in a space and a NUL byte; PDF counts NUL as white space, so both are
    // trimmed.
    EXPECT_EQ(listed.entries[2].title, "int");
    EXPECT_EQ(listed.entries[2].page, 1u);
    EXPECT_EQ(listed.entries[3].page, 1u);  // /A /D after a page outside the tree
}

}  // namespace
}  // namespace ts::organize
