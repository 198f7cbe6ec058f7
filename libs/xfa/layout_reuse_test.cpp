/*
 * Runs both collectors on small documents built from maps of object number to body text. The
 * helpers fill in objects 1 and 2, the catalog and the page tree or form, and each test supplies
 * the rest from number 3 up. The expected values pin down which entries are skipped and which of
 * two equal keys wins.
 */
#include "xfa/layout_reuse.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "cos/object_dictionary.hpp"
#include "cos/testing/save_oracle.hpp"
#include "xfa/testing/xfa_documents.hpp"

namespace ts::xfa {
namespace {

using testing::open_objects;

// Decodes to 32 bytes of 0xAA.
const std::string kDigest(64, 'a');

// The stream data is a single "x" that has nothing to do with the digest; the collector reads the
// stored entry and does not hash the data.
std::string reuse_image(std::string_view subtype, std::string_view digest) {
    return testing::stream_body(
        fmt::format("/Type /XObject /Subtype /{} /TSXfaSHA256 ({})", subtype, digest), "x");
}

// Catalog 1, page tree 2 with the pages `kids`.
cos::Document reuse_pages(std::string_view kids, std::map<std::uint32_t, std::string> more) {
    // Assigning here overwrites any object 1 or 2 that the caller passed in.
    more[1] = "<< /Type /Catalog /Pages 2 0 R >>";
    more[2] = fmt::format("<< /Type /Pages /Kids [{}] >>", kids);
    return open_objects(more);
}

// Objects 6 and 7 fail on length, 8 on the digit "z" and 9 on its subtype. Image 15 lies under the
// nested tree node 12, whose kids are not entered. That leaves 10, 11 and 13.
TEST(CollectReusableImages, TakesWellFormedDigestsOfTheRootsOwnPages) {
    std::string upper(64, 'A');
    std::string plus;
    // Each "+a" reads as the byte 0x0A, so 32 pairs give a digest of the right length.
    for (int i = 0; i < 32; ++i) plus += "+a";
    cos::Document document = reuse_pages(
        "3 0 R 5 0 R << /Type /Page >> 12 0 R",
        {{3,
          "<< /Type /Page /Resources << /XObject << /A 6 0 R /B 7 0 R /C 8 0 R /D 9 0 R "
          "/E 10 0 R /F 11 0 R >> >> >>"},
         {5, "<< /Type /Page /Resources 4 0 R >>"},
         {4, "<< /XObject << /G 13 0 R >> >>"},
         {6, reuse_image("Image", std::string(63, 'a'))},
         {7, reuse_image("Image", std::string(65, 'a'))},
         {8, reuse_image("Image", "zz" + std::string(62, 'a'))},
         {9, reuse_image("Form", std::string(64, 'b'))},
         {10, reuse_image("Image", upper)},
         {11, reuse_image("Image", plus)},
         {12, "<< /Type /Pages /Kids [14 0 R] >>"},
         {14, "<< /Type /Page /Resources << /XObject << /H 15 0 R >> >> >>"},
         {15, reuse_image("Image", std::string(64, 'c'))},
         {13, reuse_image("Image", kDigest)}});
    const ImagesByDigest images = collect_reusable_images(document, {2, 0});
    // The upper-case digest and the one of page 5 are the same as kDigest;
    // the one met last wins.
    ASSERT_EQ(images.size(), 2u);
    // Object 10 is stored first under this key, from page 3; page 5 comes later in Kids, so its
    // image 13 replaces it.
    EXPECT_EQ(images.at(std::string(32, '\xAA')), (cos::Reference{13, 0}));
    EXPECT_EQ(images.at(std::string(32, '\x0A')), (cos::Reference{11, 0}));
}

// The image dictionary stands directly in XObject, so there is no reference that a new layout
// could reuse.
TEST(CollectReusableImages, DirectImagesAndMissingKidsGiveNothing) {
    cos::Document direct = reuse_pages(
        "3 0 R", {{3, fmt::format("<< /Type /Page /Resources << /XObject << /A << /Subtype /Image "
                                  "/TSXfaSHA256 ({}) >> >> >> >>",
                                  kDigest)}});
    EXPECT_TRUE(collect_reusable_images(direct, {2, 0}).empty());
    // The document has no object 40, so there is no root dictionary to start from.
    EXPECT_TRUE(collect_reusable_images(direct, {40, 0}).empty());
}

cos::Document signed_form(std::string_view fields, std::map<std::uint32_t, std::string> more) {
    more[1] = "<< /Type /Catalog /AcroForm 2 0 R >>";
    more[2] = fmt::format("<< /Fields [{}] >>", fields);
    return open_objects(more);
}

// Object 1 must be a dictionary, as signed_form makes it, because the copy is dereferenced
// unchecked.
std::unordered_map<std::string, KeptSignature> kept_of(const cos::Document& document) {
    const auto catalog = cos::dictionary_copy(*cos::get_object(document, 1));
    return collect_kept_signatures(document, *catalog);
}

TEST(CollectKeptSignatures, SignedFieldsWithTheirAppearance) {
    const cos::Document document = signed_form(
        "3 0 R 6 0 R 7 0 R 8 0 R 9 0 R 11 0 R",
        {
            // FT and V on the parent, AP on its widget, which has no T.
            {3, "<< /FT /Sig /T (top) /V 4 0 R /Kids [5 0 R] >>"},
            {4, "<< /Type /Sig >>"},
            {5, "<< /Parent 3 0 R /AP << /N 20 0 R >> /V 4 0 R >>"},
            {6, "<< /FT /Sig /T (unsigned) >>"},
            {7, "<< /FT /Sig /T (string) /V (x) >>"},
            {8, "<< /FT /Sig /T (xfa) /TSSom (form1[0].xfa[0]) /V 4 0 R /AP << /N 21 0 R >> >>"},
            // Two of one name: the later in /Fields is met first and wins.
            {9, "<< /FT /Sig /T (twice) /V << /Type /Sig /M (first) >> /AP << /N 22 0 R >> >>"},
            {11, "<< /T (twice) /Kids [12 0 R] >>"},
            {12, "<< /FT /Sig /V << /Type /Sig /M (second) >> >>"},
        });
    const auto kept = kept_of(document);
    ASSERT_EQ(kept.size(), 2u);
    const KeptSignature& top = kept.at("top");
    // The value is kept as the reference to object 4, not as the dictionary behind it.
    EXPECT_EQ(top.value.as_ref()->number, 4u);
    ASSERT_TRUE(top.appearance.has_value());
    EXPECT_EQ(cos::testing::written(*top.appearance), "<</N 20 0 R>>");
    const KeptSignature& twice = kept.at("twice");
    // The kept field is object 12, which takes the name "twice" from its parent 11 and has no AP.
    // Object 9 is visited later and dropped together with its appearance.
    EXPECT_FALSE(twice.appearance.has_value());
    EXPECT_EQ(cos::testing::written(twice.value), "<</Type /Sig/M (second)>>");
}

TEST(CollectKeptSignatures, FieldsBelowDepthThirtyTwoAreNotEntered) {
    std::map<std::uint32_t, std::string> objects;
    // Objects 3 to 36 form a chain in which object i has depth i - 3. Object 35, at depth 32, is
    // the last one visited, so 37 at depth 34 is not reached.
    for (std::uint32_t i = 3; i < 3 + 34; ++i)
        objects[i] = fmt::format("<< /T (n{}) /Kids [{} 0 R] >>", i, i + 1);
    objects[37] = "<< /FT /Sig /T (deep) /V << /Type /Sig >> >>";
    EXPECT_TRUE(kept_of(signed_form("3 0 R", objects)).empty());
    // Object 34 has depth 31 and now ends the chain, so its signature is found.
    objects[34] = "<< /FT /Sig /T (shallow) /V << /Type /Sig >> >>";
    EXPECT_EQ(kept_of(signed_form("3 0 R", objects)).size(), 1u);
}

}  // namespace
}  // namespace ts::xfa
