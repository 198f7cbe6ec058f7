// What an object's stored bytes show without building it: the kind of its
// value and the keys its dictionary lacks, sure only where the load is.
#include "cos/stored_entries.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <thread>
#include <vector>

#include "cos/object_dictionary.hpp"
#include "cos/open.hpp"
#include "cos/testing/pdf_builder.hpp"
#include "cos/value_equal.hpp"

namespace ts::cos {
namespace {

using Kind = StoredEntries::Kind;

// Object 3 is `body`, under a catalog and an empty page tree.
Document with_object(const std::string& body) {
    // The table lists objects 1 to 3 and no others, so number 4 can stand for an unlisted object
    // in the tests that use this file.
    testing::PdfBuilder pdf;
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    pdf.object(2, "<< /Type /Pages /Kids [] /Count 0 >>");
    pdf.object(3, body);
    pdf.startxref(pdf.table(pdf.all_objects(), "/Size 4 /Root 1 0 R"));
    auto document = testing::open_text(pdf.str());
    // EXPECT, not ASSERT, because ASSERT_* can only be used in a function that returns void. The
    // empty fallback document lets the caller go on to report its own failures instead of
    // dereferencing nothing.
    EXPECT_TRUE(document.has_value());
    return document ? std::move(*document) : new_document();
}

// Each body is judged twice: first from its bytes alone, then against what load_object gives. The
// expected flags follow from lacks_key: Array and Other lack both keys, Unsure lacks neither, and
// only for Dictionary do the key bits decide.
TEST(StoredEntries, TellTheKindAndTheKeysOnlyWhereTheLoadIsSure) {
    struct Case {
        const char* name;
        std::string body;
        Kind kind;
        bool lacks_type;
        bool lacks_name;
    };
    // A true flag on a Dictionary case also needs the keys that are present to fold to other bits.
    // Type folds to bit 45, Name to 6 and Length to 53, so these three never hide one another; a
    // key added here that shares bit 6 would turn lacks_key("Name") false. Only the dictionary's
    // own keys count: the /Name inside the nested containers case leaves bit 6 clear.
    const Case cases[] = {
        {"dictionary", "<< /Type /Example >>", Kind::Dictionary, false, true},
        {"escaped key", "<< /Typ#65 /Example >>", Kind::Dictionary, false, true},
        {"stream", "<< /Name /X /Length 3 >>\nstream\nq Q\nendstream", Kind::Dictionary, true,
         false},
        {"array", "[<< /Type /Example >>]", Kind::Array, true, true},
        {"number", "7", Kind::Other, true, true},
        {"nothing before endobj", "", Kind::Other, true, true},
        {"stream with a wrong length", "<< /Length 30 >>\nstream\nq Q\nendstream", Kind::Unsure,
         false, false},
        {"stream with an indirect length", "<< /Length 2 0 R >>\nstream\nq Q\nendstream",
         Kind::Unsure, false, false},
        {"value read leniently", "<< /Type /Example 5 >>", Kind::Unsure, false, false},
        {"nested containers", "<< /Type [1 [2 << /Name /N >>] (x)] /Kids << /A << /B 1 >> >> >>",
         Kind::Dictionary, false, true},
        {"escaped length key", "<< /Lengt#68 3 >>\nstream\nq Q\nendstream", Kind::Dictionary,
         true, true},
        {"repeated length, the last one right",
         "<< /Length 30 /Name 1 /Length 3 >>\nstream\nq Q\nendstream", Kind::Dictionary, true,
         false},
        {"repeated length, the last one wrong",
         "<< /Length 3 /Length 30 >>\nstream\nq Q\nendstream", Kind::Unsure, false, false},
        {"length that is not an integer", "<< /Length 3.0 >>\nstream\nq Q\nendstream",
         Kind::Unsure, false, false},
        {"stream without a length", "<< /Type /X >>\nstream\nq Q\nendstream", Kind::Unsure,
         false, false},
        {"strings with parentheses and escapes",
         "<< /Type (a (b) \\) c\\\\) /Name <41 42> /Length 3 >>\nstream\nq Q\nendstream",
         Kind::Dictionary, false, false},
        {"string holding a key and the end", "<< /Type (/Name >>) >>", Kind::Dictionary, false,
         true},
        {"key without a value", "<< /Type /Example /Name >>", Kind::Unsure, false, false},
        {"stray value nested deep", "<< /Type [<< /A 1 2 >>] >>", Kind::Unsure, false, false},
        {"value that fails deep inside", "<< /Type [1 [2 << /A (open >>] >>] >>", Kind::Unsure,
         false, false},
        {"value nested too deep",
         "<< /Type " + std::string(200, '[') + std::string(200, ']') + " >>", Kind::Unsure, false,
         false},
        {"unterminated dictionary", "<< /Type /Example", Kind::Unsure, false, false},
        {"dictionary that is not a stream, then stray bytes", "<< /Name 1 >> 5", Kind::Dictionary,
         true, false},
        {"value that does not parse", "<< /Type (open", Kind::Unsure, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Document document = with_object(c.body);
        // Asked before load_object, because the cache check below could prove nothing once the
        // object had been loaded.
        const StoredEntries stored = stored_entries(document, 3);
        EXPECT_EQ(stored.kind, c.kind);
        EXPECT_EQ(stored.lacks_key("Type"), c.lacks_type);
        EXPECT_EQ(stored.lacks_key("Name"), c.lacks_name);
        EXPECT_EQ(document.object_cache->find(3), nullptr);  // nothing was built
        // Unsure promises nothing about the load, which may fail or give any kind of value, so
        // there is nothing to compare.
        if (stored.kind == Kind::Unsure) continue;
        // A sure verdict is what the load then gives.
        const PdfResult<SharedObject> loaded = load_object(document, 3);
        // A sure verdict also promises that the load succeeds, even for the body with nothing
        // before endobj.
        ASSERT_TRUE(loaded.has_value());
        const Object& object = **loaded;
        const Dictionary* dict = dictionary_of(object);
        EXPECT_EQ(stored.kind == Kind::Array, object.as_array() != nullptr);
        // Streams are expected to pass here too, since their verdict is Dictionary and
        // dictionary_of must then give the stream's dictionary.
        EXPECT_EQ(stored.kind == Kind::Dictionary, dict != nullptr);
        // The check runs one way only. A key reported as lacking must be absent from the loaded
        // dictionary, but a key not reported as lacking may be absent as well, since 64 bits are
        // shared by all names.
        for (const char* key : {"Type", "Name"}) {
            EXPECT_FALSE(dict && stored.lacks_key(key) && dict_contains(*dict, key)) << key;
        }
        // Bodies that load only by lenient reading, such as << /Type /Example 5 >>, must have been
        // judged Unsure and skipped above.
        EXPECT_FALSE(read_leniently(document, 3));
    }
}

// What was read is kept for the unchanged object and never given for a
// changed one.
TEST(StoredEntries, AChangedObjectIsNeverJudgedByItsBytes) {
    Document document = with_object("<< /Type /Example >>");
    // This first question gives the memo a chance to keep the answer, so that the next one would
    // show a stale verdict.
    EXPECT_EQ(stored_entries(document, 3).kind, Kind::Dictionary);
    set_object(document, 3, 0, Object(Dictionary{}));
    // The old and the new value are both dictionaries, so Dictionary here would mean that one of
    // them had been used. Unsure sends the caller to the load, which knows the change.
    EXPECT_EQ(stored_entries(document, 3).kind, Kind::Unsure);
    EXPECT_EQ(stored_entries(document, 4).kind, Kind::Unsure);  // unlisted
}

// Numbers too sparse to be remembered by number are read each time asked,
// and read alike each time.
TEST(StoredEntries, SparseNumbersAreJudgedAlikeEachTime) {
    testing::PdfBuilder pdf;
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    pdf.object(2, "<< /Type /Pages /Kids [] /Count 0 >>");
    // Near the top of the 32-bit range. A memo with a slot for each number up to here would need 9
    // bytes a slot, about 36 GB.
    pdf.object(4000000000u, "<< /Type /Example >>");
    pdf.object(4000000001u, "[1]");
    pdf.startxref(pdf.table(pdf.all_objects(), "/Size 4000000002 /Root 1 0 R"));
    const auto document = testing::open_text(pdf.str());
    ASSERT_TRUE(document);
    // Makes sure the fixture is sparse enough. A memo sized for 0 numbers has no slots, so
    // find_or_read reads anew even for object 1.
    ASSERT_EQ(document->xref_rows->held_numbers(document->xref_index, document_file(*document)),
              0u);
    // The second round would show an answer that depends on having been asked before.
    for (int ask = 0; ask < 2; ++ask) {
        const StoredEntries far = stored_entries(*document, 4000000000u);
        EXPECT_EQ(far.kind, Kind::Dictionary);
        EXPECT_FALSE(far.lacks_key("Type"));
        EXPECT_TRUE(far.lacks_key("Name"));
        EXPECT_EQ(stored_entries(*document, 4000000001u).kind, Kind::Array);
        EXPECT_EQ(stored_entries(*document, 1).kind, Kind::Dictionary);
        EXPECT_EQ(stored_entries(*document, 3).kind, Kind::Unsure);  // unlisted
    }
}

// Objects of every verdict, and some listed inside another's header where
// no object parses, so that failures are recorded while other threads ask.
struct ManyObjects {
    std::string file;
    std::uint64_t no_object = 0;  // where the objects that do not parse are listed
};

// Objects 1 and 2 are the catalog and page tree. From 3 on, a multiple of 7 is listed at an offset
// where no object parses, and the others take bodies[n % 6]: 8 gets the array, 9 the number, 10
// the stream with a wrong length.
ManyObjects many_kinds_of_objects(std::uint32_t count) {
    const std::array<std::string, 6> bodies = {
        "<< /Type /Example >>",
        "<< /Name /X /Length 3 >>\nstream\nq Q\nendstream",
        "[1 2 3]",
        "7",
        "<< /Length 30 >>\nstream\nq Q\nendstream",
        "<< /Type /Example 5 >>",
    };
    testing::PdfBuilder pdf;
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    pdf.object(2, "<< /Type /Pages /Kids [] /Count 0 >>");
    for (std::uint32_t n = 3; n < count; ++n) {
        if (n % 7 != 0) pdf.object(n, bodies[n % bodies.size()]);
    }
    testing::Entries entries = pdf.all_objects();
    // One byte past the start of object 2, so that reading begins after its object number. All the
    // failing numbers share this offset, so one recorded failure covers them.
    const std::uint64_t no_object = pdf.offset_of(2) + 1;
    for (std::uint32_t n = 7; n < count; n += 7) {
        entries.emplace_back(n, XrefEntry::in_use(no_object, 0));
    }
    // The failing entries were appended after higher numbers; sorting puts the table back in
    // ascending order.
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    pdf.startxref(pdf.table(entries, fmt::format("/Size {} /Root 1 0 R", count)));
    return {pdf.str(), no_object};
}

struct Answer {
    StoredEntries stored;
    SharedObject loaded;  // null when the load fails
};

// The verdict is taken before the load, so that the first question for a number meets an object
// that this call has not yet loaded.
Answer answer_for(const Document& document, std::uint32_t number) {
    const StoredEntries stored = stored_entries(document, number);
    const PdfResult<SharedObject> loaded = load_object(document, number);
    return {stored, loaded ? *loaded : nullptr};
}

void expect_same(const Answer& got, const Answer& expected, std::uint32_t number) {
    EXPECT_EQ(got.stored.kind, expected.stored.kind) << number;
    EXPECT_EQ(got.stored.key_bits, expected.stored.key_bits) << number;
    // Both null or both set, which the dereference of expected.loaded below relies on. On failure
    // it leaves this function only, and the caller goes on to the next number.
    ASSERT_EQ(got.loaded == nullptr, expected.loaded == nullptr) << number;
    if (got.loaded) {
        // Compared by value, since the two answers come from separately opened documents and never
        // share an object.
        EXPECT_TRUE(values_equal(*got.loaded, *expected.loaded)) << number;
    }
}

// The memo, the header index and the object cache are shared by every
// thread reading a document: many threads asking at once get what one gets.
TEST(StoredEntries, ManyThreadsGetWhatOneThreadGets) {
    constexpr std::uint32_t kCount = 600;
    const ManyObjects objects = many_kinds_of_objects(kCount);
    // Two documents from the same bytes: answers from the first must not warm the memo and caches
    // that the threads are to fill in the second.
    const auto alone = testing::open_text(objects.file);
    const auto shared = testing::open_text(objects.file);
    ASSERT_TRUE(alone && shared);
    std::vector<Answer> expected;
    // Pushed in order from 0, so the index is the object number.
    for (std::uint32_t n = 0; n < kCount; ++n) expected.push_back(answer_for(*alone, n));
    // The fixture holds each verdict, and loads that fail.
    ASSERT_EQ(expected[12].stored.kind, Kind::Dictionary);
    ASSERT_EQ(expected[8].stored.kind, Kind::Array);
    ASSERT_EQ(expected[9].stored.kind, Kind::Other);
    ASSERT_EQ(expected[10].stored.kind, Kind::Unsure);
    // Loading 7, 14 and so on from this document must have recorded the shared offset as a
    // failure; otherwise the threads would not exercise that path.
    ASSERT_TRUE(alone->memos->header_index.known_failure(objects.no_object));

    constexpr std::uint32_t kThreads = 6;
    // Sized before the threads start and not resized after. Each thread appends only to its own
    // element, so no lock is needed.
    std::vector<std::vector<Answer>> answers(kThreads);
    {
        // The threads join when this vector is destroyed at the end of the block, so the answers
        // are complete before they are compared.
        std::vector<std::jthread> threads;
        for (std::uint32_t t = 0; t < kThreads; ++t) {
            // t is captured by value because the loop goes on changing it while the thread runs.
            threads.emplace_back([&, t] {
                // Each thread starts elsewhere, so that first reads meet.
                for (std::uint32_t k = 0; k < kCount; ++k) {
                    // Thread 1 starts at 97 and thread 5 at 485; each wraps round and asks for all
                    // 600 numbers once.
                    answers[t].push_back(answer_for(*shared, (k + t * 97) % kCount));
                }
            });
        }
    }
    for (std::uint32_t t = 0; t < kThreads; ++t) {
        for (std::uint32_t k = 0; k < kCount; ++k) {
            // Repeats the threads' own formula to find which number an answer is for: t = 5 and k
            // = 200 give 685 % 600 = 85. The two must change together.
            const std::uint32_t number = (k + t * 97) % kCount;
            expect_same(answers[t][k], expected[number], number);
        }
    }
}

}  // namespace
}  // namespace ts::cos
