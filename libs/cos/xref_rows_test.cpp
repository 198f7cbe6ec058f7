// The entries of an index held by number answer every look-up as the
// sections themselves do, and hold nothing for an index too sparse for it.
#include "cos/xref_rows.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <thread>

#include "cos/document.hpp"
#include "cos/testing/pdf_builder.hpp"
#include "cos/xref_read.hpp"

namespace ts::cos {
namespace {

using testing::Entries;
using testing::PdfBuilder;

struct ReadIndex {
    SharedBytes bytes;
    std::shared_ptr<const XrefIndex> index;
    std::vector<XrefSectionRows> rows_as_read;
};

ReadIndex read_index(const std::string& file) {
    ReadIndex read{share_bytes(Bytes(file.begin(), file.end())), nullptr, {}};
    std::vector<std::string> warnings;
    auto xref = read_cross_reference({read.bytes, *read.bytes}, kFullDecodeLimit, 0, warnings);
    EXPECT_TRUE(xref) << xref.error().message();
    if (xref) {
        read.index = std::make_shared<const XrefIndex>(std::move(xref->index));
        read.rows_as_read = std::move(xref->rows_as_read);
    }
    return read;
}

// A catalog, a page tree and one page (objects 1 to 4), then `update`,
// which adds what the case is about and the cross-reference data.
std::string file_with(const std::function<void(PdfBuilder&)>& update) {
    PdfBuilder pdf;
    testing::write_page_tree(pdf, 1);
    update(pdf);
    return pdf.str();
}

std::string lone_table_with_gaps() {
    return file_with([](PdfBuilder& pdf) {
        pdf.object(9, "<< /Kind /Far >>");
        Entries entries = pdf.all_objects();
        entries.emplace_back(6, XrefEntry::free(3));
        std::sort(entries.begin(), entries.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        pdf.startxref(pdf.table(entries, "/Size 10 /Root 1 0 R"));
    });
}

std::string lone_stream_of_every_kind() {
    return file_with([](PdfBuilder& pdf) {
        Entries entries = pdf.all_objects();
        entries.emplace_back(5, XrefEntry::free(2));
        entries.emplace_back(6, XrefEntry::compressed(8, 1));
        entries.emplace_back(7, XrefEntry::compressed(8, 0));
        entries.emplace_back(12, XrefEntry::in_use(7, 0));  // an offset before any object
        pdf.startxref(pdf.xref_stream(20, entries, "/Size 21 /Root 1 0 R"));
    });
}

// The newer section frees object 4, moves object 3 and adds object 6.
std::string update_that_changes_rows() {
    return file_with([](PdfBuilder& pdf) {
        const std::uint64_t first = pdf.table(pdf.all_objects(), "/Size 5 /Root 1 0 R");
        pdf.startxref(first);
        pdf.object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 10 10] >>");
        pdf.object(6, "<< /Added true >>");
        Entries changed = pdf.in_use({3});
        changed.emplace_back(4, XrefEntry::free(1));
        changed.emplace_back(6, XrefEntry::in_use(pdf.offset_of(6), 0));
        pdf.startxref(pdf.table(changed, fmt::format("/Size 7 /Root 1 0 R /Prev {}", first)));
    });
}

// The newer section's row for object 3 has a generation that is no number:
// it moves object 3 all the same, with generation 0.
std::string update_whose_row_generation_is_no_number() {
    return file_with([](PdfBuilder& pdf) {
        const std::uint64_t first = pdf.table(pdf.all_objects(), "/Size 5 /Root 1 0 R");
        pdf.startxref(first);
        const std::uint64_t at = pdf.size();
        pdf.raw("xref\n3 1\n0000000123 0000\xFF n\r\n");
        pdf.raw(fmt::format("trailer\n<< /Size 5 /Root 1 0 R /Prev {} >>\n", first));
        pdf.startxref(at);
    });
}

// Object 7 is free in the table and compressed in the hybrid stream.
std::string hybrid() {
    return file_with([](PdfBuilder& pdf) {
        const std::uint64_t stm =
            pdf.xref_stream(20, {{7, XrefEntry::compressed(12, 0)}}, "/Size 21");
        Entries table = pdf.all_objects();
        table.emplace_back(7, XrefEntry::free(0));
        pdf.startxref(pdf.table(table, fmt::format("/Size 21 /Root 1 0 R /XRefStm {}", stm)));
    });
}

// The hybrid stream lists a number the table does not.
std::string hybrid_adding_a_number() {
    return file_with([](PdfBuilder& pdf) {
        const std::uint64_t stm =
            pdf.xref_stream(20, {{7, XrefEntry::compressed(12, 0)}}, "/Size 21");
        pdf.startxref(
            pdf.table(pdf.all_objects(), fmt::format("/Size 21 /Root 1 0 R /XRefStm {}", stm)));
    });
}

// Mixed line ends take the map form.
std::string map_form() {
    return file_with([](PdfBuilder& pdf) {
        const std::uint64_t at = pdf.size();
        const Entries all = pdf.all_objects();
        pdf.raw(fmt::format("xref\n0 {}\n", all.size()));
        for (std::size_t i = 0; i < all.size(); ++i) {
            pdf.raw(PdfBuilder::table_line(all[i].second, i % 2 ? "\n" : "\r\n"));
        }
        pdf.raw(fmt::format("trailer\n<< /Size {} /Root 1 0 R >>\n", all.size()));
        pdf.startxref(at);
    });
}

// One object listed under a number far past the others.
std::string sparse_numbers() {
    return file_with([](PdfBuilder& pdf) {
        pdf.object(4000000000u, "<< /Kind /Far >>");
        pdf.startxref(pdf.table(pdf.all_objects(), "/Size 4000000001 /Root 1 0 R"));
    });
}

struct Case {
    const char* name;
    std::string file;
    bool lazy;
    bool held_by_number;
};

std::vector<Case> cases() {
    return {
        {"lone table with gaps", lone_table_with_gaps(), true, true},
        {"lone stream of every kind", lone_stream_of_every_kind(), true, true},
        {"update that changes rows", update_that_changes_rows(), true, true},
        {"update whose row's generation is no number", update_whose_row_generation_is_no_number(),
         true, true},
        {"hybrid", hybrid(), false, true},
        {"hybrid adding a number", hybrid_adding_a_number(), true, true},
        {"map form", map_form(), false, true},
        {"sparse numbers", sparse_numbers(), true, false},
    };
}

std::vector<std::uint32_t> numbers_to_ask(const XrefIndex& index) {
    std::vector<std::uint32_t> numbers;
    for (std::uint32_t n = 0; n <= 40; ++n) numbers.push_back(n);
    for (std::uint32_t n : {3999999999u, 4000000000u, 4000000001u, 4294967295u}) {
        numbers.push_back(n);
    }
    numbers.push_back(xref_highest_number(index) + 1);
    return numbers;
}

// Every number asked of `rows` gives the entry the sections give, and the
// object numbers are theirs.
void expect_answers_as_the_sections(XrefRows& rows, const ReadIndex& read) {
    for (std::uint32_t n : numbers_to_ask(*read.index)) {
        EXPECT_EQ(rows.entry(read.index, *read.bytes, n), xref_entry(*read.index, n, *read.bytes))
            << n;
    }
    EXPECT_EQ(rows.object_numbers(read.index, *read.bytes),
              xref_object_numbers(*read.index, *read.bytes));
}

TEST(XrefRows, AnswerAsTheSectionsDo) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        const ReadIndex read = read_index(c.file);
        ASSERT_TRUE(read.index);
        EXPECT_EQ(std::holds_alternative<XrefSections>(*read.index), c.lazy);
        XrefRows rows;
        expect_answers_as_the_sections(rows, read);
        const std::size_t held = rows.held_numbers(read.index, *read.bytes);
        EXPECT_EQ(held, c.held_by_number ? xref_highest_number(*read.index) + 1u : 0u);
    }
}

// Rows placed from the ones the reader decoded answer as the sections do,
// and as rows built from the sections.
TEST(XrefRows, RowsAsReadAnswerAsTheSectionsDo) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        const ReadIndex read = read_index(c.file);
        ASSERT_TRUE(read.index);
        EXPECT_EQ(read.rows_as_read.empty(), !c.lazy);
        XrefRows placed(read.index, *read.bytes, read.rows_as_read);
        expect_answers_as_the_sections(placed, read);
        XrefRows built;
        EXPECT_EQ(placed.held_numbers(read.index, *read.bytes),
                  built.held_numbers(read.index, *read.bytes));
    }
}

TEST(XrefRows, TheCasesHoldWhatTheyAreAbout) {
    const ReadIndex stream = read_index(lone_stream_of_every_kind());
    XrefRows rows;
    EXPECT_EQ(rows.entry(stream.index, *stream.bytes, 5), XrefEntry::free(2));
    EXPECT_EQ(rows.entry(stream.index, *stream.bytes, 6), XrefEntry::compressed(8, 1));
    EXPECT_EQ(rows.entry(stream.index, *stream.bytes, 12), XrefEntry::in_use(7, 0));
    EXPECT_FALSE(rows.entry(stream.index, *stream.bytes, 13));

    const std::string changed_file = update_that_changes_rows();
    const ReadIndex update = read_index(changed_file);
    XrefRows updated;
    EXPECT_EQ(updated.entry(update.index, *update.bytes, 4), XrefEntry::free(1));
    EXPECT_EQ(updated.entry(update.index, *update.bytes, 3),
              XrefEntry::in_use(changed_file.rfind("\n3 0 obj") + 1, 0));
    EXPECT_EQ(updated.object_numbers(update.index, *update.bytes),
              (std::vector<std::uint32_t>{1, 2, 3, 6}));

    const ReadIndex unnumbered = read_index(update_whose_row_generation_is_no_number());
    XrefRows placed(unnumbered.index, *unnumbered.bytes, unnumbered.rows_as_read);
    EXPECT_EQ(placed.entry(unnumbered.index, *unnumbered.bytes, 3), XrefEntry::in_use(123, 0));

    const ReadIndex mixed = read_index(hybrid());
    XrefRows hybrid_rows;
    EXPECT_EQ(hybrid_rows.entry(mixed.index, *mixed.bytes, 7), XrefEntry::compressed(12, 0));
}

// Rows built for one index never answer for another: a document whose index
// is replaced reads the new one.
TEST(XrefRows, AnotherIndexIsReadAsItIs) {
    const ReadIndex first = read_index(lone_table_with_gaps());
    const ReadIndex second = read_index(update_that_changes_rows());
    XrefRows rows;
    ASSERT_EQ(rows.entry(first.index, *first.bytes, 4), xref_entry(*first.index, 4, *first.bytes));
    EXPECT_EQ(rows.entry(second.index, *second.bytes, 4), XrefEntry::free(1));
    EXPECT_EQ(rows.object_numbers(second.index, *second.bytes),
              xref_object_numbers(*second.index, *second.bytes));
    EXPECT_EQ(rows.held_numbers(second.index, *second.bytes), 0u);
}

// The first look-ups of many threads at once build the rows once, and every
// thread gets what the sections give.
TEST(XrefRows, ManyThreadsGetWhatTheSectionsGive) {
    const ReadIndex read = read_index(update_that_changes_rows());
    const std::vector<std::uint32_t> numbers = numbers_to_ask(*read.index);
    XrefRows rows;
    constexpr int kThreads = 6;
    std::vector<std::vector<std::optional<XrefEntry>>> answers(kThreads);
    {
        std::vector<std::jthread> threads;
        for (int t = 0; t < kThreads; ++t) {
            threads.emplace_back([&, t] {
                for (std::uint32_t n : numbers) {
                    answers[t].push_back(rows.entry(read.index, *read.bytes, n));
                }
            });
        }
    }
    for (int t = 0; t < kThreads; ++t) {
        for (std::size_t i = 0; i < numbers.size(); ++i) {
            EXPECT_EQ(answers[t][i], xref_entry(*read.index, numbers[i], *read.bytes))
                << numbers[i];
        }
    }
}

}  // namespace
}  // namespace ts::cos
