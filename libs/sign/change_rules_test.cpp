// The classification rules on small hand-written updates: what a new
// signature, a catalog change, a new page-tree level or a stale
// cross-reference entry is classed as, and how the classes are sorted.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "cos/open.hpp"
#include "cos/parser.hpp"
#include "cos/testing/pdf_builder.hpp"
#include "sign/change_helpers.hpp"
#include "sign/changes_since_signing.hpp"
#include "sign/der.hpp"
#include "sign/test_pdf.hpp"

namespace ts::sign {
namespace {

using testing::parsed_object;

using Kind = ChangeVerdict::Kind;
using cos::testing::PdfBuilder;

// One incremental update to append to the base file: bodies to write under their numbers, and rows
// that only redirect a number to bytes already there.
struct Update {
    std::vector<std::pair<std::uint32_t, std::string>> objects;
    // Entries pointing at an object already in the file: (number, the
    // number whose offset it takes).
    std::vector<std::pair<std::uint32_t, std::uint32_t>> moved = {};
};

// The builder is kept so that an update can be appended to the same bytes; `startxref` is the
// offset the update's table names as its /Prev.
struct Signed {
    PdfBuilder pdf{"%PDF-1.7\n"};
    std::uint64_t signed_length = 0;
    std::uint64_t startxref = 0;
};

// A one-page file with an empty form. It holds no signature object and merely plays the part of
// the signed version. The page reaches font 7 through the font dictionary 6, and the form keeps
// its fields in the separate array 11, so a case can change either the form or its array.
Signed signed_base() {
    Signed s;
    s.pdf.object(1, "<< /Type /Catalog /Pages 2 0 R /AcroForm 10 0 R >>");
    s.pdf.object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    s.pdf.object(3,
                 "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 200] /Resources << /Font 6 0 R "
                 ">> /Contents 4 0 R >>");
    s.pdf.stream(4, "", "0 0 1 rg 0 0 10 10 re f");
    s.pdf.object(6, "<< /F1 7 0 R >>");
    s.pdf.object(7, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    s.pdf.object(10, "<< /Fields 11 0 R >>");
    s.pdf.object(11, "[]");
    // /Size is one more than the highest object number, 11.
    s.startxref = s.pdf.table(s.pdf.all_objects(), "/Size 12 /Root 1 0 R");
    s.pdf.startxref(s.startxref);
    s.signed_length = s.pdf.size();
    return s;
}

// Builds a fresh base for each call, appends the update as a second revision and classifies the
// result against the base.
ChangeVerdict classify(const Update& update, bool certifying, std::uint8_t level) {
    Signed s = signed_base();
    // Has to be loaded before anything is appended, because the builder's bytes grow with the
    // update.
    const cos::Document signed_version = *cos::load_document(
        s.pdf.bytes(), cos::OpenCredentials::password(std::nullopt), cos::kFullDecodeLimit);
    cos::testing::Entries entries;
    for (const auto& [number, body] : update.objects) {
        const std::uint64_t at = s.pdf.object(number, body);
        entries.emplace_back(number, cos::XrefEntry::in_use(at, 0));
    }
    // The pair {10, 6} gives object 10 a row with the offset of object 6, so the row and the
    // object number written at that place disagree.
    for (const auto& [number, taking] : update.moved) {
        entries.emplace_back(number, cos::XrefEntry::in_use(s.pdf.offset_of(taking), 0));
    }
    // Cases list their objects in no fixed order: kNewSignature with 11 added runs 3, 10, 20, 21,
    // 22, 11.
    std::ranges::sort(entries, {}, &cos::testing::Entries::value_type::first);
    // /Prev links to the base table, through which the objects the update leaves alone are still
    // found. /Size 40 leaves room for the highest number the cases use, 30.
    const std::uint64_t xref =
        s.pdf.table(entries, fmt::format("/Size 40 /Root 1 0 R /Prev {}", s.startxref));
    s.pdf.startxref(xref);
    const auto current = cos::load_document(
        s.pdf.bytes(), cos::OpenCredentials::password(std::nullopt), cos::kFullDecodeLimit);
    EXPECT_TRUE(current);
    return classify_changes_since_signing(*current, signed_version, certifying, level);
}

// An invisible signature as one update: the page gains the widget 21, the form lists it, 20 is its
// value and 22 its empty appearance. The /Rect without area is what makes it invisible. /Fields
// turns from a reference into a direct array, which reference_list reads alike, so only 21 counts
// as gained.
const std::vector<std::pair<std::uint32_t, std::string>> kNewSignature = {
    {3,
     "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 200] /Resources << /Font 6 0 R >> "
     "/Contents 4 0 R /Annots [21 0 R] >>"},
    {10, "<< /Fields [21 0 R] /SigFlags 3 >>"},
    {20, "<< /Type /Sig /Filter /Adobe.PPKLite /Contents <00> /ByteRange [0 0 0 0] >>"},
    {21,
     "<< /FT /Sig /T (S) /V 20 0 R /Type /Annot /Subtype /Widget /Rect [0 0 0 0] /P 3 0 R "
     "/AP << /N 22 0 R >> >>"},
    {22, "<< /Length 0 >>\nstream\n\nendstream"},
};

// Both lists are taken by value, so moving bodies out of them leaves kNewSignature intact for the
// next case.
Update with(std::vector<std::pair<std::uint32_t, std::string>> objects,
            std::vector<std::pair<std::uint32_t, std::string>> more = {}) {
    // An object given again replaces the first.
    for (auto& [number, body] : more) {
        const auto same =
            std::ranges::find(objects, number, &std::pair<std::uint32_t, std::string>::first);
        // Appending a repeated number instead would give the update two rows for one object.
        if (same != objects.end()) {
            same->second = std::move(body);
        } else {
            objects.emplace_back(number, std::move(body));
        }
    }
    return {std::move(objects)};
}

// Neighbouring cases differ in few facts, so a failure points at one rule. The invisible signature
// is refused under level 1 and permitted under level 2; the /Rect [10 10 110 40] gets it refused
// under level 2 and permitted under level 3; adding the hidden flag /F 2 to that same rectangle
// makes it permitted under level 2 again.
TEST(ChangeRules, EachUpdateGetsItsClasses) {
    // Where an object is used matters as well as its kind: the new font 23, which no page refers
    // to, is expected as form fill, while a change to font 7, which the page uses, is page
    // content.
    const struct {
        const char* name;
        Update update;
        bool certifying;
        std::uint8_t level;
        // Compared as a whole, so a case with the right kind but a wrong class still fails.
        ChangeVerdict expected;
    } cases[] = {
        {"a new invisible signature under level 1",
         with(kNewSignature),
         true,
         1,
         {Kind::NotPermitted, {"signature"}}},
        {"a new invisible signature under level 2",
         with(kNewSignature),
         true,
         2,
         {Kind::Permitted, {"signature"}}},
        {"a new document timestamp under level 1",
         with(kNewSignature, {{20,
                               "<< /Type /DocTimeStamp /Filter /Adobe.PPKLite /SubFilter "
                               "/ETSI.RFC3161 /Contents <00> /ByteRange [0 0 0 0] >>"}}),
         true,
         1,
         {Kind::Permitted, {"signature"}}},
        {"a new visible signature under level 2",
         with(kNewSignature, {{21,
                               "<< /FT /Sig /T (S) /V 20 0 R /Type /Annot /Subtype /Widget "
                               "/Rect [10 10 110 40] /P 3 0 R /AP << /N 22 0 R >> >>"}}),
         true,
         2,
         {Kind::NotPermitted, {"signature"}}},
        {"a new visible signature under level 3",
         with(kNewSignature, {{21,
                               "<< /FT /Sig /T (S) /V 20 0 R /Type /Annot /Subtype /Widget "
                               "/Rect [10 10 110 40] /P 3 0 R /AP << /N 22 0 R >> >>"}}),
         true,
         3,
         {Kind::Permitted, {"signature"}}},
        {"a hidden signature widget under level 2",
         with(kNewSignature, {{21,
                               "<< /FT /Sig /T (S) /V 20 0 R /Type /Annot /Subtype /Widget "
                               "/Rect [10 10 110 40] /F 2 /P 3 0 R /AP << /N 22 0 R >> >>"}}),
         true,
         2,
         {Kind::Permitted, {"signature"}}},
        {"a new signature with a new font",
         with(kNewSignature, {{23,
                               "<< /Type /Font /Subtype "
                               "/Type1 /BaseFont /Courier >>"}}),
         false,
         2,
         {Kind::Permitted, {"signature", "form fill"}}},
        {"a new signature with a new font under level 1",
         with(kNewSignature, {{23, "<< /Type /Font /Subtype /Type1 /BaseFont /Courier >>"}}),
         true,
         1,
         {Kind::NotPermitted, {"signature", "form fill"}}},
        {"the form's own array of fields gains an invisible signature",
         with(kNewSignature, {{10, "<< /Fields 11 0 R /SigFlags 3 >>"}, {11, "[21 0 R]"}}),
         true,
         2,
         {Kind::Permitted, {"signature"}}},
        {"the form's own array of fields gains a text field",
         with({{11, "[25 0 R]"}, {25, "<< /FT /Tx /T (t) >>"}}),
         true,
         2,
         {Kind::Permitted, {"form fill"}}},
        {"the catalog gains /Perms",
         with({{1,
                "<< /Type /Catalog /Pages 2 0 R /AcroForm 10 0 R /Perms << /DocMDP 20 0 R >> "
                ">>"}}),
         false,
         2,
         {Kind::Permitted, {"signature"}}},
        {"the catalog gains a security store under level 1",
         with({{1, "<< /Type /Catalog /Pages 2 0 R /AcroForm 10 0 R /DSS 24 0 R >>"},
               {24, "<< /Certs [] >>"}}),
         true,
         1,
         {Kind::Permitted, {"document security store"}}},
        {"the catalog gains another key",
         with({{1, "<< /Type /Catalog /Pages 2 0 R /AcroForm 10 0 R /PageMode /UseOutlines >>"}}),
         false,
         2,
         {Kind::NotPermitted, {"document structure"}}},
        {"a new level in the page tree",
         with({{2, "<< /Type /Pages /Kids [30 0 R] /Count 1 >>"},
               {3,
                "<< /Type /Page /Parent 30 0 R /MediaBox [0 0 300 200] /Resources << /Font 6 0 "
                "R >> /Contents 4 0 R >>"},
               {30, "<< /Type /Pages /Parent 2 0 R /Kids [3 0 R] /Count 1 >>"}}),
         false,
         2,
         {Kind::NotPermitted, {"pages added or removed", "page content", "document structure"}}},
        {"a font used by the page changes",
         with({{7, "<< /Type /Font /Subtype /Type1 /BaseFont /Courier >>"}}),
         false,
         2,
         {Kind::NotPermitted, {"page content"}}},
        {"the same class twice is listed once",
         with({{7, "<< /Type /Font /Subtype /Type1 /BaseFont /Courier >>"},
               {4, "<< /Length 3 >>\nstream\nq Q\nendstream"}}),
         false,
         2,
         {Kind::NotPermitted, {"page content"}}},
        {"an entry that leads to another object's bytes",
         Update{{}, {{10, 6}}},
         false,
         2,
         {Kind::NotPermitted, {"other changes"}}},
    };
    // The trace puts the case name into a failure message, and EXPECT_EQ lets the remaining cases
    // run.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(classify(c.update, c.certifying, c.level), c.expected);
    }
}

}  // namespace
}  // namespace ts::sign

namespace ts::sign {
namespace {

TEST(ObjectExtends, ArraysAndDictionaries) {
    // An empty document serves both sides, because no case needs a reference looked up: references
    // occur only in arrays, which are compared by id.
    const cos::Document document;
    // Two cases show why the size test and the search are both needed: [1] against [1 1] fails on
    // size alone, while [0 1 3] against [0 1 2] has the right size and fails because 2 is not
    // found.
    const struct {
        const char* name;
        const char* current;
        const char* signed_object;
        bool extends;
    } cases[] = {
        {"more elements, any order", "[3 2 1 0]", "[0 1 2]", true},
        {"repetition ignored", "[1 1 2]", "[2 2 1]", true},
        {"an element lost", "[0 1 3]", "[0 1 2]", false},
        {"fewer elements", "[1]", "[1 1]", false},
        {"references as sets", "[2 0 R 1 0 R 3 0 R]", "[1 0 R 2 0 R]", true},
        {"a reference lost", "[2 0 R 3 0 R]", "[1 0 R 2 0 R]", false},
        {"a string in either form is the same string", "[<61>]", "[(a)]", true},
        {"strings by their bytes", "[<62>]", "[(a)]", false},
        {"numbers by value", "[612.0 1 2.5]", "[1 612 2.5]", true},
        {"a whole real is not another number", "[612.0]", "[613]", false},
        {"dictionary entries extended", "<< /Cert [1 2 3] /CRL [4] >>", "<< /Cert [2 1] >>", true},
        {"dictionary entry lost", "<< /CRL [4] >>", "<< /Cert [2 1] >>", false},
        {"empty dictionaries", "<< >>", "<< >>", true},
        {"an empty dictionary extends nothing else", "<< >>", "<< /A 1 >>", false},
        {"other kinds are compared", "5", "5", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(object_extends(document, parsed_object(c.current), document,
                                 parsed_object(c.signed_object), 0),
                  c.extends);
    }
    // The numbers 0 to 10,000 make 10,001 elements, one more than kMaxExtendedArray, so the array
    // is refused although it contains 1. The closing bracket is added at each use.
    std::string big = "[";
    for (int i = 0; i <= 10'000; ++i) big += std::to_string(i) + " ";
    EXPECT_FALSE(
        object_extends(document, parsed_object(big + "]"), document, parsed_object("[1]"), 0));
    // The search starts before the trailing space and finds the one in front of the last number.
    // Cutting there drops 10000 and leaves 0 to 9999, exactly the 10,000 elements still accepted.
    big.resize(big.rfind(' ', big.size() - 2));
    EXPECT_TRUE(
        object_extends(document, parsed_object(big + "]"), document, parsed_object("[1]"), 0));
}

}  // namespace
}  // namespace ts::sign

namespace ts::sign {
namespace {

// A security store whose VRI entry holds a direct array; the update
// rewrites the entry with the same elements in another order and one more.
ChangeVerdict extended_vri(int size) {
    std::string before;
    std::string after;
    for (int i = 0; i < size - 1; ++i) before += fmt::format("{} ", i);
    // For size 3 the signed array is 0 1 and the updated one 2 1 0: the old elements are all kept,
    // in reverse, with 2 as the added one.
    for (int i = 0; i < size; ++i) after += fmt::format("{} ", size - 1 - i);
    PdfBuilder pdf;
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R /DSS 3 0 R >>");
    pdf.object(2, "<< /Type /Pages /Kids [] /Count 0 >>");
    pdf.object(3, "<< /VRI << /AB 4 0 R >> >>");
    // The elements are direct numbers, so arrays_extend cannot use its id sets and has to match
    // them by value.
    pdf.object(4, "<< /Cert [" + before + "] >>");
    const std::uint64_t first = pdf.table(pdf.all_objects(), "/Size 5 /Root 1 0 R");
    pdf.startxref(first);
    // Taken before object 4 is written again, so these bytes end with the signed revision.
    const cos::SharedBytes prefix = pdf.bytes();
    // Only object 4 is replaced. The catalog and the store dictionary keep their rows, so the
    // verdict rests on the VRI entry alone.
    const std::uint64_t at = pdf.object(4, "<< /Cert [" + after + "] >>");
    pdf.startxref(pdf.table({{4, cos::XrefEntry::in_use(at, 0)}},
                            fmt::format("/Size 5 /Root 1 0 R /Prev {}", first)));
    const auto open = [](const cos::SharedBytes& bytes) {
        return *cos::load_document(bytes, cos::OpenCredentials::password(std::nullopt),
                                   cos::kFullDecodeLimit);
    };
    return classify_changes_since_signing(open(pdf.bytes()), open(prefix), true, 1);
}

TEST(ChangeRules, AnExtendedSecurityStoreEntryIsPermitted) {
    // The second size is the longest array the match by value accepts; with one element more,
    // arrays_extend would refuse it.
    for (int size : {3, 10'000}) {
        SCOPED_TRACE(size);
        EXPECT_EQ(extended_vri(size),
                  (ChangeVerdict{Kind::Permitted, {"document security store"}}));
    }
}

}  // namespace
}  // namespace ts::sign
