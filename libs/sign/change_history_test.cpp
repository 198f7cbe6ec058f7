// A file with a history of updates, each revision a signed version: the
// classification of every version against the current document, walked
// row by row where both indexes are held by number and number by number
// where they are not, names the same changes.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cos/open.hpp"
#include "cos/testing/pdf_builder.hpp"
#include "sign/changes_since_signing.hpp"
#include "sign/test_pdf.hpp"

namespace ts::sign {
namespace {

using cos::XrefEntry;
using cos::testing::PdfBuilder;

// An object stream holding `objects` (number, body) in order.
void object_stream(PdfBuilder& pdf, std::uint32_t number,
                   const std::vector<std::pair<std::uint32_t, std::string>>& objects) {
    std::string header;
    std::string bodies;
    for (const auto& [n, body] : objects) {
        header += fmt::format("{} {} ", n, bodies.size());
        bodies += body + "\n";
    }
    pdf.stream(number, fmt::format("/Type /ObjStm /N {} /First {}", objects.size(), header.size()),
               header + bodies);
}

struct History {
    std::string bytes;
    std::vector<std::uint64_t> versions;  // the length of each revision
};

// Revision 0, an xref stream: a page, two plain dictionaries (5, 6) and two
// objects in an object stream (10, 11); `sparse` adds an unused object of a
// number too high for the index to be held by number. Each later revision
// changes something of its own class:
// 1, hybrid: 5 made a link, 12 added, 11 made a comment in a new object
//    stream that only the table's /XRefStm lists.
// 2: 6 freed.  3: 6 used again, with generation 1, as a page-tree node.
// 4: 10 made a form resource in a new object stream (15).
// 5: the object stream 15 written again with 10 made a link, 10's own row
//    left as it was.
History history(bool sparse) {
    PdfBuilder pdf("%PDF-1.7\n%\xE2\xE3\xCF\xD3\n");
    History out;
    std::uint64_t prev = 0;
    const auto end_revision = [&](std::uint64_t xref) {
        pdf.startxref(xref);
        out.versions.push_back(pdf.size());
        prev = xref;
    };
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    pdf.object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 200] /Contents 4 0 R >>");
    pdf.stream(4, "", "0 0 1 rg 0 0 10 10 re f");
    pdf.object(5, "<< /Note (a) >>");
    pdf.object(6, "<< /Note (b) >>");
    object_stream(pdf, 7, {{10, "<< /Packed (ten) >>"}, {11, "<< /Packed (eleven) >>"}});
    if (sparse) pdf.object(900'000, "<< /Unused true >>");
    cos::testing::Entries first = pdf.all_objects();
    const std::uint64_t first_xref = pdf.size();
    first.emplace_back(8, XrefEntry::in_use(first_xref, 0));
    first.emplace_back(10, XrefEntry::compressed(7, 0));
    first.emplace_back(11, XrefEntry::compressed(7, 1));
    std::ranges::sort(first, {}, &cos::testing::Entries::value_type::first);
    pdf.xref_stream(8, first, fmt::format("/Size {} /Root 1 0 R", sparse ? 900'001 : 12));
    end_revision(first_xref);

    pdf.object(5, "<< /Subtype /Link /Rect [0 0 1 1] >>");
    pdf.object(12, "<< /Added true >>");
    object_stream(pdf, 14, {{11, "<< /Type /Annot /Subtype /Text /Rect [0 0 5 5] >>"}});
    const std::uint64_t hybrid = pdf.size();
    pdf.xref_stream(13, {{11, XrefEntry::compressed(14, 0)}}, "/Size 15");
    end_revision(pdf.table(pdf.in_use({5, 12, 13, 14}),
                           fmt::format("/Size 15 /Root 1 0 R /Prev {} /XRefStm {}", prev, hybrid)));

    end_revision(
        pdf.table({{6, XrefEntry::free(1)}}, fmt::format("/Size 15 /Root 1 0 R /Prev {}", prev)));

    pdf.object(6, "<< /Type /Pages /Kids [] /Count 0 >>", 1);
    end_revision(pdf.table({{6, XrefEntry::in_use(pdf.offset_of(6), 1)}},
                           fmt::format("/Size 15 /Root 1 0 R /Prev {}", prev)));

    const auto packed_ten = [&](std::string_view body) {
        object_stream(pdf, 15, {{10, std::string(body)}});
        const std::uint64_t xref = pdf.size();
        cos::testing::Entries entries = {{15, XrefEntry::in_use(pdf.offset_of(15), 0)},
                                         {16, XrefEntry::in_use(xref, 0)}};
        if (out.versions.size() == 4)
            entries.insert(entries.begin(), {10, XrefEntry::compressed(15, 0)});
        pdf.xref_stream(16, entries, fmt::format("/Size 17 /Root 1 0 R /Prev {}", prev));
        end_revision(xref);
    };
    packed_ten("<< /DR << >> >>");
    packed_ten("<< /Subtype /Link /Rect [0 0 2 2] >>");
    out.bytes = pdf.str();
    return out;
}

cos::Document version_of(const History& history, std::uint64_t length) {
    return testing::load(testing::bytes_of(history.bytes.substr(0, length)));
}

bool rows_held(const cos::Document& document) {
    return document.xref_rows->held_rows(document.xref_index, cos::document_file(document)) !=
           nullptr;
}

struct Changed {
    const char* name;
    // Changes in memory on top of the last revision: set (number, body)
    // and deleted numbers.
    std::vector<std::pair<std::uint32_t, std::string>> set;
    std::vector<std::uint32_t> deleted;
};

std::vector<ChangeVerdict> verdicts(const History& history, const Changed& changed, bool certifying,
                                    std::uint8_t level, bool expect_rows_held) {
    cos::Document current = version_of(history, history.versions.back());
    EXPECT_EQ(rows_held(current), expect_rows_held);
    for (const auto& [n, body] : changed.set) {
        cos::set_object(current, n, 0, testing::parsed_object(body));
    }
    for (std::uint32_t n : changed.deleted) {
        current.changed_objects[n] = cos::ChangedEntry::deleted(0);
    }
    std::vector<ChangeVerdict> out;
    for (std::uint64_t length : history.versions) {
        out.push_back(classify_changes_since_signing(current, version_of(history, length),
                                                     certifying, level));
    }
    return out;
}

// What each revision was written to change, as an approval signature on
// every version sees it: the link made of 10 in the last revision is seen
// only through its object stream's row.
TEST(ChangeHistory, EachVersionOfTheHistoryNamesWhatChangedSince) {
    using Kind = ChangeVerdict::Kind;
    const std::vector<ChangeVerdict> expected = {
        {Kind::NotPermitted, {"links", "pages added or removed"}},
        {Kind::NotPermitted, {"pages added or removed", "links"}},
        {Kind::NotPermitted, {"document structure", "links"}},
        {Kind::NotPermitted, {"links"}},
        {Kind::NotPermitted, {"links"}},
        {Kind::Permitted, {}},
    };
    EXPECT_EQ(verdicts(history(false), {"none", {}, {}}, false, 2, true), expected);
}

TEST(ChangeHistory, EveryVersionNamesTheSameChangesWithTheIndexHeldByNumberOrNot) {
    const History dense = history(false);
    const History sparse = history(true);
    ASSERT_EQ(dense.versions.size(), 6u);
    ASSERT_EQ(sparse.versions.size(), 6u);
    const Changed kChanges[] = {
        {"none", {}, {}},
        {"set and deleted in memory",
         {{5, "<< /Note (a3) >>"},
          {11, "<< /Packed (eleven, in memory) >>"},
          {20, "<< /NewInMemory true >>"}},
         {6, 12}},
        // The object stream holding 10 (15) changed in memory: 10's rows
        // are the same in every version since the fourth, its slot is not.
        {"object stream set in memory", {{15, "<< /Replaced true >>"}}, {}},
    };
    struct Level {
        bool certifying;
        std::uint8_t level;
    };
    for (const Changed& changed : kChanges) {
        for (const Level level : {Level{false, 2}, Level{true, 1}, Level{true, 3}}) {
            SCOPED_TRACE(fmt::format("{}, certifying {}, level {}", changed.name, level.certifying,
                                     level.level));
            const std::vector<ChangeVerdict> by_rows =
                verdicts(dense, changed, level.certifying, level.level, true);
            const std::vector<ChangeVerdict> by_numbers =
                verdicts(sparse, changed, level.certifying, level.level, false);
            ASSERT_EQ(by_rows.size(), by_numbers.size());
            for (std::size_t v = 0; v < by_rows.size(); ++v) {
                SCOPED_TRACE(fmt::format("version {}", v));
                EXPECT_EQ(by_rows[v].kind, by_numbers[v].kind);
                EXPECT_EQ(by_rows[v].classes, by_numbers[v].classes);
            }
        }
    }
}

}  // namespace
}  // namespace ts::sign
