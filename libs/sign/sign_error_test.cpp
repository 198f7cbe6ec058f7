/*
 * Pins the exact wording of SignError texts, which callers and other tests compare literally, and
 * the implicit step from cos::PdfError to SignError.
 */
#include "sign/sign_error.hpp"

#include <gtest/gtest.h>

namespace ts::sign {
namespace {

TEST(SignError, EachVariantShowsItsText) {
    const struct {
        SignError error;
        const char* text;
    } cases[] = {
        {SignError::wrong_password(), "the password is incorrect"},
        {pkcs12_error("MAC salt"), "malformed data: PKCS #12: MAC salt"},
        {SignError::unsupported("MAC digest 1.2.840.113549.2.5"),
         "not supported: MAC digest 1.2.840.113549.2.5"},
        {SignError::crypto("RSA key generation failed"), "RSA key generation failed"},
        {SignError::signing("ByteRange placeholder not found"), "ByteRange placeholder not found"},
        {malformed("truncated DER length"), "malformed data: truncated DER length"},
        {cms_error("signerInfos"), "malformed data: CMS: signerInfos"},
        {revocation_error("CRL"), "malformed data: revocation: CRL"},
        {rfc3161_error("status"), "malformed data: RFC 3161: status"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.error.message(), c.text);
        // A sink that already holds text shows that the formatter appends and keeps what was
        // there.
        std::string sink = "> ";
        EXPECT_EQ(fmt_sign_error(c.error, sink), std::string("> ") + c.text);
    }
    EXPECT_EQ(pkcs12_error("MAC salt").kind(), SignError::Kind::Malformed);
}

TEST(SignError, WrappedPdfErrorShowsTheObjectLayerText) {
    const cos::PdfError pdf = cos::PdfError::missing_object(12);
    // Copy-initialization compiles only while the PdfError constructor isn't explicit.
    const SignError error = pdf;
    EXPECT_EQ(error.kind(), SignError::Kind::Pdf);
    EXPECT_EQ(error.message(), pdf.message());
    EXPECT_EQ(error.message(), "object 12 is missing");
}

// The unexpected<PdfError> converts to the result's SignError on return. This relies on the same
// implicit constructor, and lets object-layer errors pass up without being wrapped by hand.
SignResult<int> propagate() { return std::unexpected(cos::PdfError::read_only()); }

TEST(SignError, PdfErrorConvertsWhereItPropagates) {
    const auto result = propagate();
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().kind(), SignError::Kind::Pdf);
    // The object layer's wording comes through with no prefix, unlike that of a malformed error.
    EXPECT_EQ(result.error().message(),
              "this document was opened read-only with a decode limit and cannot be saved");
}

}  // namespace
}  // namespace ts::sign
