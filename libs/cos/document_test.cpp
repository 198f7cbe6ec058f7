/*
 * Tests the object store on PDF files built in memory: loading, mending of wrong offsets, object
 * streams, lenient reads, number allocation, cache limits, copies and concurrent reading. Many
 * tests start from page_tree, add objects of their own, index them with with_table and load the
 * result with open. Where a test compares object pointers, the same address means the object came
 * from a cache or was stored as it is. Tests that measure the cache of an opened document clear it
 * first, since the open may already have loaded objects.
 */
#include "cos/document.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "cos/open.hpp"
#include "cos/stream.hpp"
#include "cos/testing/pdf_builder.hpp"
#include "filters/flate.hpp"

namespace ts::cos {
namespace {

using testing::Entries;

// The size is passed along because the text may contain zero bytes, at which a length taken from
// the literal would stop.
std::span<const std::uint8_t> testing_bytes(const char* text, std::size_t size) {
    return {reinterpret_cast<const std::uint8_t*>(text), size};
}
using testing::PdfBuilder;

Document open(const PdfBuilder& pdf) {
    // The full limit matters: a document opened with a smaller one is read-only.
    auto document = load_document(pdf.bytes(), OpenCredentials::password(), kFullDecodeLimit);
    EXPECT_TRUE(document) << document.error().message();
    return std::move(*document);
}

// Finishes a file whose index lists every object written, with `extra`
// entries taking precedence; compressed entries need a cross-reference stream.
PdfBuilder with_table(PdfBuilder pdf, Entries extra,
                      std::string_view trailer = "/Size 100 /Root 1 0 R") {
    Entries entries = pdf.all_objects();
    for (auto& e : extra) {
        // The listed entry goes first, so each number appears once. An extra entry {5, in_use(3,
        // 0)} thus hides the real position of object 5 behind offset 3, which lies inside the
        // "%PDF-" header.
        std::erase_if(entries, [&](const auto& x) { return x.first == e.first; });
        entries.push_back(e);
    }
    // The extras were appended at the end; sorting puts the entries back in order of their
    // numbers.
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    bool compressed = std::any_of(entries.begin(), entries.end(), [](const auto& e) {
        return e.second.kind == XrefEntry::Kind::Compressed;
    });
    // The number 99999 is far above those of the tests with compressed entries, so the
    // cross-reference stream does not collide with their objects.
    std::uint64_t at =
        compressed ? pdf.xref_stream(99999, entries, trailer) : pdf.table(entries, trailer);
    pdf.startxref(at);
    return pdf;
}

// A one-page document in objects 1 to 4, which leaves 5 and up to the tests.
PdfBuilder page_tree() {
    PdfBuilder pdf;
    testing::write_page_tree(pdf, 1);
    return pdf;
}

TEST(ObjectStore, LoadsAreCachedAndChangesComeFirst) {
    Document document = open(testing::simple_pdf(1));
    auto first = load_object(document, 1);
    ASSERT_TRUE(first);
    EXPECT_EQ(dict_get_name(*(*first)->as_dict(), "Type"), "Catalog");
    EXPECT_EQ(load_object(document, 1)->get(), first->get());  // the same shared object

    // The cache still holds the catalog under 1, so reading 7 shows that changes are looked at
    // before it.
    set_object(document, 1, 0, Object::integer(7));
    EXPECT_EQ(*(*load_object(document, 1))->as_int(), 7);

    // The deletion is put into the map directly, as the store has no function for it here.
    document.changed_objects[3] = ChangedEntry::deleted(1);
    auto deleted = load_object(document, 3);
    ASSERT_TRUE(deleted);
    EXPECT_TRUE((*deleted)->is_null());
    // The first Null is still held by `deleted`, so the second cannot have been given the same
    // address by chance.
    EXPECT_NE(load_object(document, 3)->get(), deleted->get());  // a new Null each time
    auto numbers = object_numbers(document);
    // The deleted 3 has left the list, while its unchanged neighbour 4 is still there once.
    EXPECT_EQ(std::count(numbers.begin(), numbers.end(), 3u), 0);
    EXPECT_EQ(std::count(numbers.begin(), numbers.end(), 4u), 1);
}

TEST(ObjectStore, FreeAndUnlistedNumbersLoadAsCachedNull) {
    Document document = open(testing::simple_pdf(1));
    // 0 is the head of the free list and 50 has no entry. Unlike a deleted object, the Null for
    // either is cached, so the second load gives the same pointer.
    for (std::uint32_t n : {0u, 50u}) {
        auto object = load_object(document, n);
        ASSERT_TRUE(object);
        EXPECT_TRUE((*object)->is_null());
        EXPECT_EQ(load_object(document, n)->get(), object->get());
    }
}

TEST(ObjectStore, OffsetsCountingFromTheHeaderAreRetriedAfterJunk) {
    PdfBuilder pdf = testing::simple_pdf(1);
    // Twenty bytes of junk shift the whole file while its offsets stay as written: an object
    // listed at 400 now starts at byte 420.
    std::string file = std::string(20, '#') + pdf.str();
    auto document = testing::open_text(file);
    ASSERT_TRUE(document);
    EXPECT_EQ(document->header_offset, 20u);
    // Loading succeeds only if the 20 bytes of header_offset are added to the listed position.
    auto info = load_object(*document, 5);
    ASSERT_TRUE(info);
    EXPECT_EQ(dict_string_bytes(*document, *(*info)->as_dict(), "Title"), "Plain title");
}

TEST(ObjectStore, WrongOffsetsAreMendedByTheLastHeaderInTheFile) {
    PdfBuilder pdf = page_tree();
    // Object 5 is written twice and its entry points at neither, so the header search has to
    // choose; the later one wins.
    pdf.object(5, "(first)");
    pdf.raw("junk\n");
    pdf.object(5, "(second)");
    pdf = with_table(std::move(pdf), {{5, XrefEntry::in_use(3, 0)}});
    Document document = open(pdf);
    auto object = load_object(document, 5);
    ASSERT_TRUE(object);
    EXPECT_EQ((*object)->as_string()->bytes, "second");

    // Nothing anywhere: MissingObject, and nothing is cached.
    PdfBuilder missing = with_table(page_tree(), {{6, XrefEntry::in_use(3, 0)}});
    Document without = open(missing);
    EXPECT_EQ(load_object(without, 6).error(), PdfError::missing_object(6));
    // A failure leaves nothing behind in the cache, whereas a free or unlisted number leaves a
    // Null.
    EXPECT_EQ(without.object_cache->find(6), nullptr);
    EXPECT_TRUE(get_object(without, 6)->is_null());
    // A number whose load fails can still be set, because the change is found before the file is
    // tried.
    set_object(without, 6, 0, Object::integer(1));
    EXPECT_EQ(*get_object(without, 6)->as_int(), 1);
}

TEST(ObjectStore, FailedLoadsDoNotRescanTheFile) {
    // Many objects whose offsets are all wrong, in a file of several MiB:
    // every one is found by the index built once.
    PdfBuilder pdf = page_tree();
    // 4,000 objects of about 1,000 bytes each exist at other places than listed; another 4,000
    // numbers are listed but exist nowhere.
    Entries wrong;
    for (std::uint32_t n = 10; n < 4010; ++n) {
        pdf.object(n, std::string(1000, ' ') + "(x)");
        wrong.emplace_back(n, XrefEntry::in_use(3, 0));
    }
    for (std::uint32_t n = 5000; n < 9000; ++n) wrong.emplace_back(n, XrefEntry::in_use(3, 0));
    Document document = open(with_table(std::move(pdf), wrong, "/Size 9000 /Root 1 0 R"));
    auto start = std::chrono::steady_clock::now();
    for (std::uint32_t n = 10; n < 4010; ++n) {
        ASSERT_TRUE(load_object(document, n)) << n;
        // Adding 4990 maps 10 to 4009 onto 5000 to 8999, the numbers with no object.
        EXPECT_EQ(load_object(document, n + 4990).error(), PdfError::missing_object(n + 4990));
    }
    // A scan per load would read some 4 MB 8,000 times, about 32 GB, which does not fit into two
    // seconds; one index built once does.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

TEST(ObjectStore, IndirectLengthsAreResolvedAndSelfReferenceIsACycle) {
    PdfBuilder pdf = page_tree();
    // The length is the integer in object 6. Once loaded, the stream's dictionary holds 10 itself
    // and no longer the reference.
    pdf.object(5, "<< /Length 6 0 R >>\nstream\nabcdefghij\nendstream");
    pdf.object(6, "10");
    // The stream names itself as its length. Its data is the 12 characters up to "endstream".
    pdf.object(7, "<< /Length 7 0 R >>\nstream\n0123456789AB\nendstream");
    Document document = open(with_table(std::move(pdf), {}));
    auto five = load_object(document, 5);
    ASSERT_TRUE(five);
    EXPECT_EQ(dict_get_int((*five)->as_stream()->dict, "Length"), 10);
    auto seven = load_object(document, 7);
    ASSERT_TRUE(seven) << seven.error().message();
    // The cycle leaves the length unresolved, so the data is found by search.
    EXPECT_EQ(dict_get_int((*seven)->as_stream()->dict, "Length"), 12);
}

TEST(ObjectStore, TheThirtyThirdNestedLoadFails) {
    // Stream n's /Length is stream n+1, and so on for 40 objects.
    PdfBuilder pdf = page_tree();
    for (std::uint32_t n = 10; n < 50; ++n) {
        pdf.object(n, fmt::format("<< /Length {} 0 R >>\nstream\nxyz\nendstream", n + 1));
    }
    // Ends the chain, as stream 49 names 50 as its length. The load of 10 stops long before it.
    pdf.object(50, "3");
    Document document = open(with_table(std::move(pdf), {}));
    // Loading 10 nests 32 loads (10..41); the load of 42 is refused, so 41's
    // length is unresolved; every stream still loads.
    auto first = load_object(document, 10);
    ASSERT_TRUE(first);
    // Object 11 is a stream and no integer, so the length of 10 also comes from searching for the
    // end of the data: the 3 bytes "xyz".
    EXPECT_EQ(dict_get_int((*first)->as_stream()->dict, "Length"), 3);
    // The cache shows where the nesting stopped: 41 was loaded and stored, 42 was refused and left
    // no entry.
    EXPECT_TRUE(document.object_cache->find(41));
    EXPECT_FALSE(document.object_cache->find(42));
}

// An object stream holding the given objects under `number`.
void object_stream(PdfBuilder& pdf, std::uint32_t number,
                   std::vector<std::pair<std::uint32_t, std::string>> objects,
                   std::string_view extra = "", std::optional<std::string> header = {}) {
    // The head lists pairs of object number and offset within the body. For "(twenty)",
    // "(twenty-one)" and "[1 2]" it reads "20 0 21 9 22 22 ", since each text is followed by one
    // space.
    std::string head, body;
    for (const auto& [n, text] : objects) {
        head += fmt::format("{} {} ", n, body.size());
        body += text + " ";
    }
    // Replaced before /First is computed from its size, so the body is still found behind a header
    // made up by a test.
    if (header) head = *header;
    pdf.stream(number,
               fmt::format("/Type /ObjStm /N {} /First {} {}", objects.size(), head.size(), extra),
               head + body);
}

TEST(ObjectStore, ObjectStreamEntriesAreFoundByTheirNumber) {
    PdfBuilder pdf = page_tree();
    // The stream holds 20, 21 and 22 at positions 0, 1 and 2. The entries below give 7 for 21 and
    // 0 for 22, so a load that trusted the position would fail or return "twenty".
    object_stream(pdf, 10, {{20, "(twenty)"}, {21, "(twenty-one)"}, {22, "[1 2]"}});
    PdfBuilder file = with_table(std::move(pdf), {{20, XrefEntry::compressed(10, 0)},
                                                  {21, XrefEntry::compressed(10, 7)},
                                                  {22, XrefEntry::compressed(10, 0)},
                                                  {23, XrefEntry::compressed(10, 2)}});
    Document document = open(file);
    auto twenty = load_object(document, 20);
    ASSERT_TRUE(twenty) << twenty.error().message();
    ASSERT_TRUE((*twenty)->as_string());
    EXPECT_EQ(get_object(document, 20)->as_string()->bytes, "twenty");
    EXPECT_EQ(get_object(document, 21)->as_string()->bytes, "twenty-one");  // index out of range
    EXPECT_EQ(get_object(document, 22)->as_array()->size(), 2u);            // index names another
    // Position 2 exists but belongs to 22. The stream has no 23, so the load fails instead of
    // handing out another object.
    EXPECT_EQ(load_object(document, 23).error(), PdfError::missing_object(23));
}

// An object read in a way MuPDF's parser refuses or splits (a stray token
// where a key belongs, a number token running on past a plain number) keeps
// its lenient value for editing and is marked as read leniently, in the file
// and in an object stream alike; the mark outlives the cache and goes with a
// change.
TEST(ObjectStore, LenientReadsAreMarkedAndKeepTheirValue) {
    // One damaged or plain body, whether its load should be marked, and an entry that must come
    // through with its value.
    struct Case {
        const char* name;
        std::string body;
        bool lenient;
        const char* key;  // an entry the lenient value still holds
        std::int64_t value;
    };
    // The plain cases guard against marking too much: references and reals such as -.25 or +7. are
    // ordinary syntax and must stay unmarked.
    const Case cases[] = {
        {"plain", "<< /Type /Page /UserUnit 3 >>", false, "UserUnit", 3},
        {"a reference", "<< /P 4 0 R /UserUnit 3 >>", false, "UserUnit", 3},
        {"a stray value where a key belongs",
         "<< /Type /Page /MediaJBIG2G00 100 0 0] /UserUnit 3 >>", true, "UserUnit", 3},
        {"two numbers and a name after a key", "<< /Rotate 1 2 /X /UserUnit 3 >>", true, "Rotate",
         1},
        {"a stray value in a nested dictionary", "<< /A << 5 /B 1 >> /UserUnit 3 >>", true,
         "UserUnit", 3},
        {"a stray delimiter", "<< /UserUnit 3 ) >>", true, "UserUnit", 3},
        {"plain reals", "<< /R 0.5 /S -.25 /T +7. /UserUnit 3 >>", false, "UserUnit", 3},
        {"a number running on past its digits", "<< /Rotate 270z.0 /UserUnit 3 >>", true,
         "UserUnit", 3},
        {"an exponent", "<< /W [1e5] /UserUnit 3 >>", true, "UserUnit", 3},
        {"a second dot", "<< /W 1.2.3 /UserUnit 3 >>", true, "UserUnit", 3},
        {"a sign after the first character", "<< /W +-5 /UserUnit 3 >>", true, "UserUnit", 3},
        {"a key with no value", "<< /UserUnit 3 /UserUnit!3 >>", true, "UserUnit", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PdfBuilder pdf = page_tree();
        pdf.object(20, c.body);
        // The same body is stored twice, as object 20 in the file and as object 21 in an object
        // stream, so both ways of reading are compared.
        object_stream(pdf, 10, {{21, c.body}});
        Document document = open(with_table(std::move(pdf), {{21, XrefEntry::compressed(10, 0)}}));
        for (const std::uint32_t number : {20u, 21u}) {
            SCOPED_TRACE(number);
            EXPECT_FALSE(read_leniently(document, number));  // not known before the load
            auto loaded = load_object(document, number);
            ASSERT_TRUE(loaded) << loaded.error().message();
            ASSERT_TRUE((*loaded)->as_dict());
            EXPECT_EQ(dict_get_int(*(*loaded)->as_dict(), c.key), c.value);
            EXPECT_EQ(read_leniently(document, number), c.lenient);
            // With the cache emptied, the mark can only come from the memos, which the copy shares
            // with the document.
            document.object_cache->clear();
            EXPECT_EQ(read_leniently(copy_document(document), number), c.lenient);
        }
        // The new value was never read from the file, so the mark of the old one no longer
        // applies.
        set_object(document, 20, 0, Object::integer(1));
        EXPECT_FALSE(read_leniently(document, 20));
    }
}

// A body that fails but is closed by "endobj" loads as null, marked.
TEST(ObjectStore, AFailedBodyLoadsAsNullMarkedLenient) {
    PdfBuilder pdf = page_tree();
    // The word is no PDF value, but the builder ends the object properly, so the load succeeds
    // with Null instead of an error.
    pdf.object(20, "bogus");
    Document document = open(with_table(std::move(pdf), {}));
    auto loaded = load_object(document, 20);
    ASSERT_TRUE(loaded);
    EXPECT_TRUE((*loaded)->is_null());
    EXPECT_TRUE(read_leniently(document, 20));
    // Marks belong to single numbers; the catalog of the same file was read normally.
    EXPECT_FALSE(read_leniently(document, 1));
}

// An object whose listed header does not read, held by MuPDF as null, is
// found at a later header of its number: that value loads as today, marked.
TEST(ObjectStore, AnObjectFoundPastItsListedHeaderIsMarkedLenient) {
    struct Case {
        const char* name;
        std::string body;
        bool lenient;
    };
    // In the damaged cases the text of a second "20 0 obj" header sits inside the first body. The
    // builder does not know of it, so the index points at the outer header, which cannot be read
    // to its end.
    const Case cases[] = {
        {"read where listed", "<< /UserUnit 3 >>", false},
        {"a header where a value belongs", "<< /bj\n20 0 obj\n<< /UserUnit 3 >>", true},
        {"a header in a nested dictionary", "<< /A << /bj\n20 0 obj\n<< /UserUnit 3 >>", true},
        {"a header in an array", "<< /W [\n20 0 obj\n<< /UserUnit 3 >>", true},
        {"a header where a key belongs", "<<\n20 0 obj\n<< /UserUnit 3 >>", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PdfBuilder pdf = page_tree();
        pdf.object(20, c.body);
        Document document = open(with_table(std::move(pdf), {}));
        auto loaded = load_object(document, 20);
        ASSERT_TRUE(loaded) << loaded.error().message();
        ASSERT_TRUE((*loaded)->as_dict());
        // The value is in the part after the inner header, so finding it proves that the load went
        // on to that header.
        EXPECT_EQ(dict_get_int(*(*loaded)->as_dict(), "UserUnit"), 3);
        EXPECT_EQ(read_leniently(document, 20), c.lenient);
    }
}

TEST(ObjectStore, ObjectStreamHeadersAreBounded) {
    PdfBuilder pdf = page_tree();
    // The header breaks off in its third pair, "x 4"; the two pairs before it are kept.
    object_stream(pdf, 10, {{20, "1"}, {21, "2"}, {22, "3"}}, "", std::string("20 0 21 2 x 4 "));
    std::string pairs;
    // Five pairs more than a million, under an /N that claims five million. The index ends at
    // 1,000,000 entries whatever the stream claims.
    for (int i = 0; i < 1'000'005; ++i) pairs += "7 0 ";
    pdf.stream(11, "/Type /ObjStm /N 5000000 /First 0", pairs);
    Document document = open(with_table(std::move(pdf), {}));
    auto index = load_object_stream_index(document, 10);
    ASSERT_TRUE(index);
    EXPECT_EQ((*index)->entries.size(), 2u);  // the third pair is not two integers
    EXPECT_EQ(load_object_stream_index(document, 10)->get(), index->get());  // cached
    EXPECT_EQ(load_object_stream_index(document, 11).value()->entries.size(), 1'000'000u);
    // Asking for the index of an unlisted stream is an error, although load_object gives Null for
    // such a number.
    EXPECT_EQ(load_object_stream_index(document, 99).error(), PdfError::missing_object(99));
}

TEST(ObjectStore, AllocationWrapsAndSetObjectMovesTheHint) {
    Document document = new_document();
    // A new document already uses 1 and 2, so 3 is the first free number.
    EXPECT_EQ(allocate_object_number(document), 3u);
    EXPECT_EQ(document.next_number, 4u);
    set_object(document, 2, 0, Object::integer(1));  // below the hint: unchanged
    EXPECT_EQ(document.next_number, 4u);
    // The highest usable number pushes the hint to 4294967295, after which allocation starts again
    // from 1.
    set_object(document, 4294967294u, 0, Object::integer(1));
    EXPECT_EQ(document.next_number, 4294967295u);
    // The lowest unused number from 1 (3 was handed out but never stored).
    EXPECT_EQ(add_object(document, Object::integer(5)), 3u);
    // 1, 2 and now 3 are taken, so the next search from 1 ends at 4, and the hint stays at its
    // upper end.
    EXPECT_EQ(add_object(document, Object::integer(6)), 4u);
    EXPECT_EQ(document.next_number, 4294967295u);
}

// Unlisted numbers named by /Kids (5), by an object nothing reaches (6) and
// by the trailer (7); new numbers start at 5.
Document with_dangling_references() {
    PdfBuilder pdf = page_tree();  // objects 1 to 4
    // Object 2 is written again so that its /Kids name 5, which the table does not list.
    pdf.object(2, "<< /Type /Pages /Kids [3 0 R 5 0 R] /Count 2 >>");
    // Nothing refers to 106, so the reference to 6 is found only by reading every object and not
    // by following links from the root.
    pdf.object(6 + 100, "<< /Note 6 0 R >>");
    Entries entries = pdf.in_use({1, 2, 3});
    entries.emplace_back(4, XrefEntry::in_use(pdf.offset_of(4), 0));
    entries.emplace_back(106, XrefEntry::in_use(pdf.offset_of(106), 0));
    pdf.startxref(pdf.table(entries, "/Size 5 /Root 1 0 R /Extra 7 0 R"));
    Document document = open(pdf);
    // Starts the search right below the three dangling numbers, so the test sees them passed over.
    document.next_number = 5;
    return document;
}

TEST(ObjectStore, NewNumbersPassOverDanglingReferences) {
    Document document = with_dangling_references();
    // 5, 6 and 7 would each become the target of an old reference if they were handed out, so the
    // first new object gets 8.
    EXPECT_EQ(add_object(document, Object::integer(1)), 8u);
    EXPECT_EQ(add_object(document, Object::integer(2)), 9u);
    ASSERT_TRUE(document.dangling_references);
    // In ascending order, as the binary search in allocate_object_number requires.
    EXPECT_EQ(*document.dangling_references, (std::vector<std::uint32_t>{5, 6, 7}));
}

TEST(ObjectStore, CopiesShareTheDanglingReferencesFoundForTheirFile) {
    const Document document = with_dangling_references();
    Document first = copy_document(document);
    Document second = copy_document(document);
    // Both copies give out 8: each has changes and a hint of its own, and only the list of
    // dangling numbers is shared.
    EXPECT_EQ(add_object(first, Object::integer(1)), 8u);
    EXPECT_EQ(add_object(second, Object::integer(1)), 8u);
    // Found once, by the first copy.
    EXPECT_EQ(first.dangling_references, second.dangling_references);
    // Another index (as a repair installs) has them found again.
    Document repaired = copy_document(document);
    // The new index has the same entries but is another object. The memo goes by identity, so it
    // must search again.
    repaired.xref_index = std::make_shared<const XrefIndex>(*document.xref_index);
    EXPECT_EQ(add_object(repaired, Object::integer(1)), 8u);
    ASSERT_TRUE(repaired.dangling_references);
    // A different pointer with the same numbers: the list was built anew and came out alike.
    EXPECT_NE(repaired.dangling_references, first.dangling_references);
    EXPECT_EQ(*repaired.dangling_references, (std::vector<std::uint32_t>{5, 6, 7}));
}

TEST(ObjectStore, AnEmptyObjectLoadsAsNull) {
    PdfBuilder pdf = page_tree();
    // The object header is followed directly by "endobj", with no value between.
    pdf.object(5, "");
    Document document = open(with_table(pdf, {}));
    auto loaded = load_object(document, 5);
    ASSERT_TRUE(loaded) << loaded.error().message();
    EXPECT_TRUE((*loaded)->is_null());
}

TEST(ObjectStore, IndirectFilterEntriesAreResolvedWhenTheStreamIsLoaded) {
    PdfBuilder pdf = page_tree();
    // Two rows of one predictor byte and four data bytes. The predictor byte 0 means the row is
    // stored as it is, so undoing it leaves the 8 bytes "abcdefgh".
    const Bytes packed = filters::flate_encode(testing_bytes("\0abcd\0efgh", 10));
    // The parameters take two steps to reach: 7 is an array whose element refers to 8. The filter
    // name is a reference inside an array.
    pdf.stream(5, "/Filter [6 0 R] /DecodeParms 7 0 R", std::string(packed.begin(), packed.end()));
    pdf.object(6, "/FlateDecode");
    pdf.object(7, "[8 0 R]");
    pdf.object(8, "<< /Predictor 12 /Columns 4 >>");
    pdf.stream(9, "/Filter 9 0 R", "raw");  // names itself: a cycle
    Document document = open(with_table(pdf, {}));
    // The raw pointer stays valid after the temporary is gone because the document's cache still
    // holds the object.
    const Stream* stream = get_object(document, 5)->as_stream();
    ASSERT_TRUE(stream);
    // decode_stream gets no document and cannot follow references, so it succeeds only if the load
    // has already put the values in place.
    auto decoded = decode_stream(*stream, kFullDecodeLimit);
    ASSERT_TRUE(decoded) << decoded.error().message();
    EXPECT_EQ(std::string(decoded->begin(), decoded->end()), "abcdefgh");
    const Stream* looped = get_object(document, 9)->as_stream();
    ASSERT_TRUE(looped);
    // A filter that names itself does not stop the load, but nothing usable is left to decode
    // with.
    EXPECT_FALSE(decode_stream(*looped, kFullDecodeLimit));
}

TEST(ObjectStore, CacheIsCutBackPastItsLimits) {
    constexpr std::uint32_t kLimit = ObjectCache::kMaxEntries;
    // Above the last small object, kLimit + 11, so the two ranges do not overlap.
    constexpr std::uint32_t kLarge = kLimit + 100;
    PdfBuilder pdf = page_tree();
    for (std::uint32_t n = 10; n < kLimit + 12; ++n) pdf.object(n, "(small)");
    // 300 KiB hidden ten arrays deep: still counted.
    pdf.object(kLarge, std::string(10, '[') + "(" + std::string(300 * 1024, 'a') + ")" +
                           std::string(10, ']'));
    Document document =
        open(with_table(std::move(pdf), {}, fmt::format("/Size {} /Root 1 0 R", kLarge + 1)));
    document.object_cache->clear();
    // Loads 10 to kLimit + 8, which is kLimit - 1 objects; the large one then brings the cache
    // exactly to its limit, where nothing is dropped yet.
    for (std::uint32_t n = 10; n < kLimit + 9; ++n) ASSERT_TRUE(load_object(document, n));
    ASSERT_TRUE(load_object(document, kLarge));
    EXPECT_EQ(document.object_cache->size(), kLimit);  // large, but the total is small
    // The string is nested ten arrays deep, so this holds only if the size estimate goes all the
    // way down.
    EXPECT_GT(document.object_cache->total_size(), 300u * 1024);
    // The object that passes the limit is kept and the rest dropped, so a caller's latest load is
    // still found.
    ASSERT_TRUE(load_object(document, kLimit + 9));  // one past the limit: everything else goes
    EXPECT_EQ(document.object_cache->size(), 1u);
    EXPECT_TRUE(document.object_cache->find(kLimit + 9));
}

// The open, each edit and each save sweep one file's annotations several
// times over: every object of such a sweep stays cached after the first one,
// so the next ones parse none. The comments of a reviewed document come with
// their appearance streams and some with pop-ups.
TEST(ObjectStore, CacheKeepsEveryObjectOfASweepOverManyAnnotations) {
    // One kind of sweep: how many objects it reads and what each of them contains.
    struct Case {
        std::string_view name;
        std::uint32_t count;
        std::function<std::string(std::uint32_t)> body;  // of the object at a 0-based position
    };
    // The placeholder takes the number of the comment's appearance stream.
    const std::string comment =
        "<</Type/Annot/Subtype/Text/Rect[100 500 120 520]/Contents(Comment on page 1)"
        "/T(Reviewer)/NM(c0001)/M(D:20260101120000Z)/C[1 0.82 0]/Name/Comment/P 3 0 R"
        "/F 4/AP<</N {} 0 R>>>>";
    const std::vector<Case> cases{
        {"small squares", 100'000,
         [](std::uint32_t) { return "<</Subtype/Square/Rect[0 0 9 9]>>"; }},
        {"comments with appearances and pop-ups", 210'000,
         [&](std::uint32_t i) -> std::string {
             // Positions 20, 41 and so on are pop-ups, 10,000 among the 210,000 objects. Of the
             // others, odd positions are appearance streams and even ones are comments.
             if (i % 21 == 20) return "<</Type/Annot/Subtype/Popup/Rect[120 420 300 520]>>";
             if (i % 2 == 1)
                 return "<</Type/XObject/Subtype/Form/BBox[0 0 20 20]/Length 5>>stream\n"
                        "0 0 m\nendstream";
             // Position 0 is object 10 and names 11, the stream right after it. fmt::runtime is
             // needed because the format string is not known at compile time.
             return fmt::format(fmt::runtime(comment), 10 + i + 1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        constexpr std::uint32_t kFirst = 10;
        const std::uint32_t end = kFirst + c.count;
        PdfBuilder pdf = page_tree();
        for (std::uint32_t n = kFirst; n < end; ++n) pdf.object(n, c.body(n - kFirst));
        Document document =
            open(with_table(std::move(pdf), {}, fmt::format("/Size {} /Root 1 0 R", end)));
        document.object_cache->clear();
        // Holding every object keeps its address in use, so an object parsed again must show up as
        // a different pointer below.
        std::vector<SharedObject> first;
        for (std::uint32_t n = kFirst; n < end; ++n) {
            auto loaded = load_object(document, n);
            ASSERT_TRUE(loaded);
            first.push_back(*loaded);
        }
        // The cache was emptied before the sweep, so an exact count means that every object stayed
        // and nothing else came in.
        EXPECT_EQ(document.object_cache->size(), c.count);
        for (std::uint32_t n = kFirst; n < end; ++n) {
            auto again = load_object(document, n);
            ASSERT_TRUE(again);
            // Compares pointers and not contents, since a second parse would give an equal object.
            ASSERT_EQ(*again, first[n - kFirst]) << "object " << n << " was parsed again";
        }
    }
}

// Objects each below the large size still count towards the total; when
// theirs passes the limit they go, and a large object read beside them stays
// (every page listing one large shared array would parse it again).
TEST(ObjectStore, CacheIsCutBackPastItsTotalOfSmallerObjects) {
    constexpr std::size_t kMedium = 128 * 1024;
    // One object for every 128 KiB of the limit and two more, so that together they pass it.
    constexpr auto kCount = static_cast<std::uint32_t>(ObjectCache::kMaxTotal / kMedium + 2);
    constexpr std::uint32_t kLarge = 10 + kCount;
    PdfBuilder pdf = page_tree();
    for (std::uint32_t n = 10; n < kLarge; ++n)
        pdf.object(n, "(" + std::string(kMedium, 'm') + ")");
    pdf.object(kLarge, "[(" + std::string(ObjectCache::kLargeObject, 'l') + ")]");
    Document document =
        open(with_table(std::move(pdf), {}, fmt::format("/Size {} /Root 1 0 R", kLarge + 1)));
    document.object_cache->clear();
    // Read before all the others, so it would be the first to go if age alone decided.
    ASSERT_TRUE(load_object(document, kLarge));
    const std::uint64_t large = document.object_cache->total_size();
    // The array slot adds to the string's bytes, which puts the object over the large size.
    ASSERT_GT(large, ObjectCache::kLargeObject);
    std::size_t most = 0;
    for (std::uint32_t n = 10; n < kLarge; ++n) {
        ASSERT_TRUE(load_object(document, n));
        most = std::max(most, document.object_cache->size());
        // The large object comes on top of the limit, because it does not count against what the
        // smaller ones may take.
        EXPECT_LE(document.object_cache->total_size(), ObjectCache::kMaxTotal + large);
    }
    EXPECT_GT(most, 100u);
    // The cache ends smaller than it once was, which proves that a cut took place; the check
    // before it shows that it had really filled up.
    EXPECT_LT(document.object_cache->size(), most);
    EXPECT_TRUE(document.object_cache->find(kLarge));
    // The object read last survives the cut.
    EXPECT_TRUE(document.object_cache->find(kLarge - 1));
}

// A page whose own /Annots array lists `count` annotations, as parsed.
Object page_listing(std::uint32_t count) {
    Array annots;
    annots.reserve(count);
    // The annotations need not exist: only the size of the parsed page matters, and nothing
    // follows the references.
    for (std::uint32_t n = 0; n < count; ++n) annots.emplace_back(Reference{100 + n, 0});
    Dictionary page;
    dict_set(page, "Type", Object::name("Page"));
    dict_set(page, "Annots", Object(std::move(annots)));
    return Object(std::move(page));
}

struct LargeObjectsCase {
    const char* name;
    std::uint32_t count;
    std::uint64_t size;  // of each
    bool first_kept;
};

// Large objects read in turn beside many small ones (pages listing 100,000
// comments each): the small ones all stay, whatever the large ones take,
// or each later sweep would parse every comment again. The large ones stay
// too while their total is within kMaxLargeTotal, as the 20 pages of one
// such file do for the open that reads each page several times; past it
// they evict the ones read before them, so the cache stays bounded.
TEST(ObjectCache, LargeObjectsStayWithinTheirTotalBesideTheSmallOnes) {
    // The page has one slot for each of 100,000 references, which comes to more than 60 bytes
    // apiece.
    const std::uint64_t page = estimated_size(page_listing(100'000), nullptr);
    ASSERT_GT(page, 6'000'000u);
    const LargeObjectsCase cases[] = {
        {"20 pages listing 100,000 annotations", 20, page, true},
        {"5 of a quarter of the total and more", 5, ObjectCache::kMaxLargeTotal / 4 + 1024, false},
    };
    constexpr std::uint32_t kSmallEnd = 110;
    // One tiny value serves for every entry, because insert is told the size to count; no test
    // memory of that size is needed.
    const SharedObject value = std::make_shared<const Object>(Object::integer(1));
    for (const LargeObjectsCase& c : cases) {
        SCOPED_TRACE(c.name);
        ObjectCache cache;
        // 100 small entries of 470 bytes, 47,000 in all, which must survive everything inserted
        // after them.
        for (std::uint32_t n = 10; n < kSmallEnd; ++n) cache.insert(n, value, 470);
        const std::uint64_t small = cache.total_size();
        const std::uint32_t large_end = kSmallEnd + c.count;
        for (std::uint32_t n = kSmallEnd; n < large_end; ++n) {
            cache.insert(n, value, c.size);
            EXPECT_TRUE(cache.find(n));
            // Allows one large object above the total, since the newest is kept even when it
            // passes the limit.
            EXPECT_LE(cache.total_size(), small + ObjectCache::kMaxLargeTotal + c.size);
        }
        // The first large object inserted is the first to be evicted, so it tells whether any
        // eviction happened.
        EXPECT_EQ(cache.find(kSmallEnd) != nullptr, c.first_kept);
        if (c.first_kept) {
            for (std::uint32_t n = kSmallEnd; n < large_end; ++n)
                EXPECT_TRUE(cache.find(n)) << "large object " << n << " was evicted";
        }
        for (std::uint32_t n = 10; n < kSmallEnd; ++n)
            EXPECT_TRUE(cache.find(n)) << "object " << n << " was evicted";
    }
}

TEST(ObjectStore, EstimatedSizeCountsEveryDepthButNotFileData) {
    Object deep = Object::string(std::string(1000, 'x'));
    // Wraps the string in twenty arrays. Their slots add to the size, hence the lower bound in the
    // next check.
    for (int i = 0; i < 20; ++i) deep = Object(Array{deep});
    EXPECT_GE(estimated_size(deep, nullptr), 1000u);
    auto file = std::make_shared<const Bytes>(Bytes(5000, 'b'));
    Stream in_file{{}, file, 0, 5000, nullptr};
    // The second argument names the file's buffer. Stream data inside it costs the cache nothing
    // extra, as the document holds the file anyway; without it the same 5,000 bytes count.
    EXPECT_EQ(estimated_size(Object(in_file), file.get()), 0u);
    EXPECT_EQ(estimated_size(Object(in_file), nullptr), 5000u);
}

// Each kind as it holds bytes: a slot per element or entry, key, name and
// string bytes, nothing for scalars and references.
TEST(ObjectStore, EstimatedSizeOfEachKind) {
    const std::uint64_t slot = sizeof(Object);
    const std::uint64_t entry = sizeof(DictEntry);
    Dictionary inner;
    inner.entries.push_back({"K", Object::name("Value")});
    inner.entries.push_back({"Len", Object::integer(4)});
    Dictionary outer;
    outer.entries.push_back({"Type", Object::name("Page")});
    outer.entries.push_back({"Parent", Object(Reference{2, 0})});
    outer.entries.push_back({"Box", Object(Array{Object::integer(0), Object::real(1.5),
                                                 Object::string("abc"), Object::name("N")})});
    outer.entries.push_back({"Res", Object(inner)});
    outer.entries.push_back({"On", Object::boolean(true)});
    outer.entries.push_back({"None", Object()});
    // Two entries, the keys "K" and "Len" with 1 and 3 bytes, and the name "Value" with 5. The
    // integer adds nothing beyond its entry.
    const std::uint64_t inner_size = 2 * entry + (1 + 3) + 5;  // keys, then the name
    // Four elements, then 3 bytes for "abc" and 1 for "N"; the two numbers take only their slots.
    const std::uint64_t box_size = 4 * slot + 3 + 1;
    // The last case adds up six entries, the key lengths 4, 6, 3, 3, 2 and 4, the 4 bytes of
    // "Page", and the sizes of the nested array and dictionary.
    const std::pair<Object, std::uint64_t> cases[] = {
        {Object::integer(7), 0},
        {Object(Reference{3, 0}), 0},
        {Object::name("Abc"), 3},
        {Object::string("hello"), 5},
        {Object(inner), inner_size},
        {Object(outer), 6 * entry + (4 + 6 + 3 + 3 + 2 + 4) + 4 + box_size + inner_size},
    };
    for (const auto& [object, expected] : cases) {
        EXPECT_EQ(estimated_size(object, nullptr), expected);
    }
}

TEST(ObjectStore, CompactStreamDataCopiesOnlySlicesOfForeignBuffers) {
    Document document = open(testing::simple_pdf(1));
    auto big = std::make_shared<const Bytes>(Bytes(100, 'z'));
    // Bytes 10 to 20 of 100: the stream gets a buffer of 10 bytes and its range starts at 0 again.
    Object slice(Stream{{}, big, 10, 20, nullptr});
    Object compact = compact_stream_data(document, slice);
    EXPECT_EQ(compact.as_stream()->data->size(), 10u);
    EXPECT_EQ(compact.as_stream()->start, 0u);
    // A slice of the file keeps pointing into it, since copying would only store the same bytes
    // twice.
    Object file_slice(Stream{{}, document.file_bytes, 10, 20, nullptr});
    EXPECT_EQ(compact_stream_data(document, file_slice).as_stream()->data, document.file_bytes);
    // A stream that covers its buffer wastes nothing, so the buffer stays shared.
    Object whole(Stream{{}, big, 0, 100, nullptr});
    EXPECT_EQ(compact_stream_data(document, whole).as_stream()->data, big);
    // The end lies before the start, so the range counts as empty and the stream ends up with an
    // empty buffer.
    Object reversed(Stream{{}, big, 20, 10, nullptr});
    EXPECT_TRUE(compact_stream_data(document, reversed).as_stream()->data->empty());
}

TEST(ObjectStore, AddingASharedObjectStoresItUnlessItIsASlice) {
    Document document = open(testing::simple_pdf(1));
    auto big = std::make_shared<const Bytes>(Bytes(100, 'z'));
    const auto whole = std::make_shared<const Object>(Stream{{}, big, 0, 100, nullptr});
    // The very object passed in comes back, without a clone on the way.
    EXPECT_EQ(get_object(document, add_object(document, whole)), whole);
    const auto slice = std::make_shared<const Object>(Stream{{}, big, 10, 20, nullptr});
    const SharedObject stored = get_object(document, add_object(document, slice));
    ASSERT_TRUE(stored->as_stream());
    EXPECT_EQ(stored->as_stream()->data->size(), 10u);
    EXPECT_EQ(stored->as_stream()->start, 0u);
    // The slice was compacted in a clone; the caller's object still refers to the big buffer.
    EXPECT_EQ(slice->as_stream()->data, big);
}

TEST(ObjectStore, CopiesShareOrSeparateTheirCaches) {
    Document document = open(testing::simple_pdf(3));
    Document copy = copy_document(document);
    EXPECT_EQ(copy.object_cache, document.object_cache);
    EXPECT_EQ(copy.identity, document.identity);
    push_warning(copy, "later");
    EXPECT_TRUE(document.warnings->empty());  // copy on write
    // The warning went into a new list held by the copy, so the document it came from does not see
    // it.
    EXPECT_EQ(*copy.warnings, std::vector<std::string>{"later"});

    DocumentCopy walk = clone_document(document);
    EXPECT_NE(walk.document.object_cache, document.object_cache);
    for (std::uint32_t n : object_numbers(walk.document)) {
        ASSERT_FALSE(get_object_trimming_cache(walk, n)->is_null());
        // Checked after every load, because the limit must hold during the walk and not only at
        // its end.
        EXPECT_LT(walk.document.object_cache->size(), ObjectCache::kWalkMaxEntries);
    }
}

TEST(ObjectStore, WalkCopiesTakeWhatTheOriginalHasParsedButNotWhatTheyChanged) {
    Document document = open(testing::simple_pdf(2));
    // Puts object 3 into the document's cache before the clone is made; the clone refers to that
    // cache.
    const SharedObject parsed = get_object(document, 3);
    DocumentCopy walk = clone_document(document);
    // The original's parse is handed out as it is, and the walk's own cache
    // does not take it in.
    EXPECT_EQ(get_object_trimming_cache(walk, 3), parsed);
    EXPECT_EQ(walk.document.object_cache->size(), 0u);
    EXPECT_EQ(document.object_cache->find(3), parsed);
    // An object the copy changed is the copy's own, not the original's.
    set_object(walk.document, 3, 0, Object::integer(7));
    EXPECT_EQ(*get_object_trimming_cache(walk, 3)->as_int(), 7);
    // An object the original never parsed is parsed into the walk's cache
    // only.
    const std::uint32_t unread = 4;
    // The checks after this one mean something only if neither the open nor the test has parsed
    // object 4 yet.
    ASSERT_EQ(document.object_cache->find(unread), nullptr);
    EXPECT_FALSE(get_object_trimming_cache(walk, unread)->is_null());
    EXPECT_EQ(document.object_cache->find(unread), nullptr);
    EXPECT_NE(walk.document.object_cache->find(unread), nullptr);
}

TEST(ObjectStore, ResolveHelpers) {
    Document document = open(testing::simple_pdf(1));
    auto root = trailer_root_ref(document.trailer);
    ASSERT_TRUE(root);
    auto catalog = resolve_dict(document, Object(*root));
    ASSERT_TRUE(catalog);
    EXPECT_TRUE(dict_contains(*catalog, "Pages"));
    // Object 4 is the page's content stream, so resolving it shows that a stream yields its
    // dictionary.
    auto page_content = resolve_dict(document, Object(Reference{4, 0}));  // a stream's dictionary
    ASSERT_TRUE(page_content);
    EXPECT_TRUE(dict_contains(*page_content, "Length"));
    EXPECT_FALSE(resolve_dict(document, Object::integer(3)));
    EXPECT_EQ(*resolve_object(document, Object::integer(3))->as_int(), 3);
    Dictionary info;
    dict_set(info, "Title", Object(Reference{1, 0}));
    // The reference leads to the catalog, a dictionary and no string, so the result is empty and
    // not an error.
    EXPECT_EQ(dict_string_bytes(document, info, "Title"), "");
    // The head of the free list carries generation 65535, which shows that free entries are
    // consulted too.
    EXPECT_EQ(object_generation(document, 0), 65535u);
    EXPECT_EQ(object_generation(document, 3), 0u);
}

TEST(ObjectStore, ManyThreadsReadOneDocument) {
    PdfBuilder pdf = page_tree();
    object_stream(pdf, 10, {{20, "(a)"}, {21, "(b)"}, {22, "(c)"}});
    for (std::uint32_t n = 30; n < 1500; ++n) pdf.object(n, fmt::format("<< /N {} >>", n));
    Document document = open(with_table(std::move(pdf),
                                        {{20, XrefEntry::compressed(10, 0)},
                                         {21, XrefEntry::compressed(10, 1)},
                                         {22, XrefEntry::compressed(10, 2)}},
                                        "/Size 1500 /Root 1 0 R"));
    // The threads count mismatches instead of asserting, and the total is checked once after they
    // have ended.
    std::atomic<int> wrong{0};
    std::vector<std::jthread> threads;
    for (int t = 0; t < 8; ++t) {
        // t is captured by value, because the loop changes it while earlier threads are already
        // running.
        threads.emplace_back([&, t] {
            for (int round = 0; round < 3; ++round) {
                // Threads 0, 3 and 6 step through the same numbers with slightly different starts,
                // so they often want the same object at once; threads of other remainders fill the
                // cache beside them.
                for (std::uint32_t n = 30 + t; n < 1500; n += 3) {
                    auto object = get_object(document, n);
                    if (!object->as_dict() || dict_get_int(*object->as_dict(), "N") != n) ++wrong;
                }
                // Also reads through the object stream, so its cache is used by several threads
                // too.
                if (get_object(document, 21)->as_string()->bytes != "b") ++wrong;
            }
        });
    }
    // Destroying a jthread joins it, so every thread has finished before the counter is read.
    threads.clear();
    EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
}  // namespace ts::cos
