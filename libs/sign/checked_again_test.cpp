// A document checked again with the cache of its last check, as a change of
// the trusted certificates does: what does not depend on trust is taken
// from the cache only for the same bytes, and the records are those of a
// check with an empty cache.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

#include "cos/testing/pdf_builder.hpp"
#include "sign/sign_pdf.hpp"
#include "sign/test_bytes.hpp"
#include "sign/test_identity.hpp"
#include "sign/test_pdf.hpp"
#include "sign/test_verdicts.hpp"
#include "sign/verify_signatures.hpp"

namespace ts::sign {
namespace {

using testing::checked_verdicts;
using testing::CheckedVerdict;
using testing::parsed_object;

const DigitalId& again_identity() {
    static const DigitalId id = testing::p256_identity("Again Signer");
    return id;
}

// Larger than 64 samples of 1 KB, so that most of its bytes lie in none: a
// page and a stream of 200,000 'a's.
std::string filler_pdf() {
    cos::testing::PdfBuilder pdf("%PDF-1.7\n");
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R /Filler 5 0 R >>");
    pdf.object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 200] /Contents 4 0 R >>");
    pdf.stream(4, "", "0 0 1 rg 0 0 10 10 re f");
    pdf.stream(5, "", std::string(200'000, 'a'));
    pdf.startxref(pdf.table(pdf.all_objects(), "/Size 6 /Root 1 0 R"));
    return pdf.str();
}

// Signed twice, in two updates: the first signature has a later change to
// classify, the second none.
const cos::Bytes& twice_signed() {
    static const cos::Bytes bytes = [] {
        const std::string text = filler_pdf();
        cos::Bytes out(text.begin(), text.end());
        for (int i = 0; i < 2; ++i) {
            SignOptions options;
            options.date = "D:20260101000000Z";
            options.rect = std::array<double, 4>{20.0 + 100 * i, 20, 110.0 + 100 * i, 60};
            auto signed_bytes = sign_pdf(testing::load(ByteBuffer(out.begin(), out.end())),
                                         again_identity(), options);
            EXPECT_TRUE(signed_bytes) << signed_bytes.error().message();
            out = std::move(*signed_bytes);
        }
        return out;
    }();
    return bytes;
}

cos::Document load_own(const cos::Bytes& bytes) {
    auto document =
        cos::load_document(cos::share_bytes(cos::Bytes(bytes)),
                           cos::OpenCredentials::password(std::nullopt), cos::kFullDecodeLimit);
    EXPECT_TRUE(document);
    return std::move(*document);
}

std::vector<CheckedVerdict> checked_with(const cos::Document& document,
                                         std::span<const Certificate> trusted,
                                         SignatureValidationCache& cache) {
    return checked_verdicts(verify_signatures(document, document.file_bytes, trusted, cache));
}

std::vector<CheckedVerdict> checked_fresh(const cos::Document& document,
                                          std::span<const Certificate> trusted) {
    return checked_verdicts(verify_signatures_uncached(document, *document.file_bytes, trusted));
}

// The four numbers of the last /ByteRange in the file.
std::array<std::uint64_t, 4> last_signed_range(const cos::Bytes& file) {
    const std::string text(file.begin(), file.end());
    std::istringstream numbers(text.substr(text.rfind("/ByteRange [") + 12, 80));
    std::array<std::uint64_t, 4> range{};
    for (std::uint64_t& number : range) numbers >> number;
    return range;
}

TEST(CheckedAgain, ATrustChangeReusesWhatTrustDoesNotDecide) {
    const cos::Document document = load_own(twice_signed());
    const std::vector<Certificate> signer = {again_identity().certificate};
    SignatureValidationCache cache;
    const std::vector<std::span<const Certificate>> lists = {{}, signer, {}, signer};
    for (std::size_t round = 0; round < lists.size(); ++round) {
        SCOPED_TRACE(round);
        const std::vector<CheckedVerdict> again = checked_with(document, lists[round], cache);
        ASSERT_EQ(again.size(), 2u);
        EXPECT_EQ(again, checked_fresh(document, lists[round]));
        const SignatureStatus expected =
            lists[round].empty() ? SignatureStatus::Unknown : SignatureStatus::Valid;
        EXPECT_EQ(again[0].status, expected);
        EXPECT_EQ(again[1].status, expected);
        EXPECT_EQ(again[0].changes.kind, ChangeVerdict::Kind::Permitted);
        // One classification (the second signature has nothing after it),
        // two signed versions and two digests, all from the first round.
        EXPECT_EQ(cache.change_classifications, 1u);
        EXPECT_EQ(cache.signed_version_loads, 2u);
        EXPECT_EQ(cache.range_digest_computations, 2u);
    }
}

// A file of the same length with one byte changed is checked afresh: in a
// signed range (the filler stream, where 64 slices of 1 KB spread over the
// file would not see it), or in a signature's contents, outside every
// signed range.
TEST(CheckedAgain, OneByteChangedGetsTheFreshVerdict) {
    const cos::Bytes& file = twice_signed();
    const std::array<std::uint64_t, 4> range = last_signed_range(file);
    const std::string text(file.begin(), file.end());
    // Midway between the 21st and 22nd of 64 such slices of the whole file.
    const std::size_t step = file.size() - 1024;
    const std::size_t unsampled = 20 * step / 63 + 1024 + (step / 63 - 1024) / 2;
    ASSERT_EQ(file[unsampled], 'a');
    // A digit in the signature value near the end of the last CMS.
    const std::size_t der_length = std::stoul(text.substr(range[1] + 5, 4), nullptr, 16) + 4;
    const std::size_t in_contents = range[1] + 1 + 2 * (der_length - 5);
    ASSERT_LT(in_contents, range[2]);

    struct Case {
        const char* name;
        std::size_t at;
        std::uint8_t value;
    };
    const Case cases[] = {{"a byte in a signed range", unsampled, 'b'},
                          {"a byte outside the signed ranges", in_contents,
                           static_cast<std::uint8_t>(file[in_contents] == '0' ? '1' : '0')}};
    const std::vector<Certificate> signer = {again_identity().certificate};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SignatureValidationCache cache;
        const cos::Document document = load_own(file);
        const std::vector<CheckedVerdict> before = checked_with(document, signer, cache);
        ASSERT_EQ(before.size(), 2u);
        ASSERT_EQ(before[1].status, SignatureStatus::Valid);

        cos::Bytes altered = file;
        altered[c.at] = c.value;
        ASSERT_EQ(altered.size(), file.size());
        const cos::Document changed = load_own(altered);
        for (const std::span<const Certificate> trusted : {std::span(signer), {}}) {
            const std::vector<CheckedVerdict> after = checked_with(changed, trusted, cache);
            ASSERT_EQ(after.size(), 2u);
            EXPECT_EQ(after, checked_fresh(changed, trusted));
            EXPECT_EQ(after[1].status, SignatureStatus::Invalid);
        }
        // The unchanged file checked again still gets its old verdicts.
        EXPECT_EQ(checked_with(document, signer, cache), before);
    }
}

// One document edited in memory step by step, each state checked with the
// cache of the last: the signed versions and what was read of them are
// reused, the current page tree is read for each state, and every state
// gets the records of a check with an empty cache.
TEST(CheckedAgain, EachEditedStateGetsItsFreshVerdictFromTheKeptVersions) {
    cos::Document document = load_own(twice_signed());
    const std::vector<Certificate> signer = {again_identity().certificate};
    SignatureValidationCache cache;
    ASSERT_EQ(checked_with(document, signer, cache).size(), 2u);

    const std::uint32_t added = cos::allocate_object_number(document);
    struct Step {
        const char* name;
        std::function<void(cos::Document&)> edit;
        ChangeVerdict first_changes;
    };
    const Step steps[] = {
        {"a new dictionary nothing refers to",
         [](cos::Document& d) { cos::add_object(d, parsed_object("<< /Note (kept aside) >>")); },
         {ChangeVerdict::Kind::Permitted, {"signature", "form fill"}}},
        {"a page added to the tree",
         [added](cos::Document& d) {
             cos::set_object(
                 d, added, 0,
                 parsed_object("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 200] >>"));
             cos::set_object(d, 2, 0,
                             parsed_object("<< /Type /Pages /Kids [3 0 R " + std::to_string(added) +
                                           " 0 R] /Count 2 >>"));
         },
         {ChangeVerdict::Kind::NotPermitted, {"pages added or removed"}}},
        {"the page added taken out again, the first page's content made a dictionary",
         [](cos::Document& d) {
             cos::set_object(d, 2, 0, parsed_object("<< /Type /Pages /Kids [3 0 R] /Count 1 >>"));
             cos::set_object(d, 4, 0, parsed_object("<< /Length 0 >>"));
         },
         {ChangeVerdict::Kind::NotPermitted, {"other changes"}}},
    };
    std::optional<std::uint64_t> fact_reads;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.edit(document);
        const std::vector<CheckedVerdict> checked = checked_with(document, signer, cache);
        ASSERT_EQ(checked.size(), 2u);
        EXPECT_EQ(checked, checked_fresh(document, signer));
        EXPECT_EQ(checked[0].changes, step.first_changes);
        // Both versions' facts are read by the first edited state's check.
        if (!fact_reads) fact_reads = cache.signed_version_fact_reads;
        EXPECT_EQ(cache.signed_version_fact_reads, *fact_reads);
    }
    EXPECT_LE(*fact_reads, 2u);
    EXPECT_EQ(cache.signed_version_loads, 2u);
}

}  // namespace
}  // namespace ts::sign
