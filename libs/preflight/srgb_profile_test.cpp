/*
 * Pins the built profile down from three sides: exact bytes of the header and tag table, chosen
 * samples of the tone curve, and how Little CMS reads and applies it. The first two read at fixed
 * offsets, so a change to a tag's length or order moves the numbers expected here.
 */
#include "preflight/srgb_profile.hpp"

#include <gtest/gtest.h>
#include <lcms2.h>

#include <cstdint>
#include <string>

namespace ts::preflight {
namespace {

std::uint32_t u32_at(const cos::Bytes& bytes, std::size_t offset) {
    // Each byte is widened before the shift, since a uint8_t would be promoted to a signed int,
    // too small for 0x80 << 24. Nothing checks the offset against the size.
    return std::uint32_t{bytes[offset]} << 24 | std::uint32_t{bytes[offset + 1]} << 16 |
           std::uint32_t{bytes[offset + 2]} << 8 | bytes[offset + 3];
}

std::string text_at(const cos::Bytes& bytes, std::size_t offset, std::size_t size) {
    return std::string(bytes.begin() + offset, bytes.begin() + offset + size);
}

// The curve tag starts at 464; its signature, reserved bytes and entry count take the first 12.
// Entry 1023 thus lies at 476 + 2046 = 2522, the last two bytes of the profile.
constexpr std::size_t kCurveEntries = 464 + 12;

std::uint16_t curve_at(const cos::Bytes& bytes, std::size_t index) {
    return static_cast<std::uint16_t>(bytes[kCurveEntries + 2 * index] << 8 |
                                      bytes[kCurveEntries + 2 * index + 1]);
}

TEST(SrgbProfile, HeaderAndTagTable) {
    const cos::Bytes profile = build_srgb_profile();
    // Fatal on purpose: the reads below use fixed offsets and would run past the end of a shorter
    // profile.
    ASSERT_EQ(profile.size(), kSrgbProfileSize);
    const cos::Bytes start{0x00, 0x00, 0x09, 0xDC, 0, 0, 0, 0, 0x02, 0x10, 0x00, 0x00};
    EXPECT_EQ(cos::Bytes(profile.begin(), profile.begin() + 12), start);
    EXPECT_EQ(text_at(profile, 12, 4), "mntr");
    EXPECT_EQ(text_at(profile, 16, 4), "RGB ");
    EXPECT_EQ(text_at(profile, 20, 4), "XYZ ");
    EXPECT_EQ(text_at(profile, 36, 4), "acsp");
    // The D50 illuminant as 16.16 fixed point; Z, for instance, is 0.8249 * 65536 = 54060.6,
    // rounded to 0xD32D.
    EXPECT_EQ(u32_at(profile, 68), 0x0000F6D6u);
    EXPECT_EQ(u32_at(profile, 72), 0x00010000u);
    EXPECT_EQ(u32_at(profile, 76), 0x0000D32Du);

    struct Entry {
        const char* signature;
        std::uint32_t offset;
        std::uint32_t size;
    };
    // Each offset is the previous one plus its size rounded up to four: 240 + 106 = 346 gives 348.
    // The three curves share one block.
    const Entry entries[] = {{"desc", 240, 106},  {"cprt", 348, 33},   {"wtpt", 384, 20},
                             {"rXYZ", 404, 20},   {"gXYZ", 424, 20},   {"bXYZ", 444, 20},
                             {"rTRC", 464, 2060}, {"gTRC", 464, 2060}, {"bTRC", 464, 2060}};
    EXPECT_EQ(u32_at(profile, 128), 9u);
    for (std::size_t i = 0; i < std::size(entries); ++i) {
        SCOPED_TRACE(entries[i].signature);
        // The 128 header bytes and the 4-byte tag count come before the first entry.
        const std::size_t at = 132 + 12 * i;
        EXPECT_EQ(text_at(profile, at, 4), entries[i].signature);
        EXPECT_EQ(u32_at(profile, at + 4), entries[i].offset);
        EXPECT_EQ(u32_at(profile, at + 8), entries[i].size);
    }
    // The text starts 12 bytes into the tag at 240, and its 16 bytes take in the terminating zero.
    EXPECT_EQ(text_at(profile, 252, 16), std::string("sRGB (Tessolan)") + '\0');
    EXPECT_EQ(text_at(profile, 356, 24), "No copyright, use freely");
    // The colorant columns, red's X and blue's Z.
    EXPECT_EQ(u32_at(profile, 412), 0x00006FA4u);
    // Z is the third number, so it follows the tag's 8 leading bytes and the 8 of X and Y.
    EXPECT_EQ(u32_at(profile, 444 + 16), 0x0000B6CFu);
    EXPECT_EQ(text_at(profile, 464, 4), "curv");
    EXPECT_EQ(u32_at(profile, 472), 1024u);
}

TEST(SrgbProfile, ToneCurveEntries) {
    const cos::Bytes profile = build_srgb_profile();
    // Covers both ends, the middle, and entries 41 and 42, between which the formula changes from
    // line to power.
    const std::pair<std::size_t, std::uint16_t> cases[] = {
        {0, 0},       {1, 5},       {41, 203},     {42, 208},
        {511, 13998}, {512, 14057}, {1022, 65389}, {1023, 65535}};
    for (const auto& [index, value] : cases) {
        EXPECT_EQ(curve_at(profile, index), value) << "entry " << index;
    }
    // Equal neighbours are allowed; only a falling step fails, and it stops the test at the first
    // one.
    for (std::size_t i = 1; i < 1024; ++i) {
        ASSERT_LE(curve_at(profile, i - 1), curve_at(profile, i)) << "entry " << i;
    }
}

TEST(SrgbProfile, LittleCmsReadsAnRgbDisplayProfile) {
    const cos::Bytes profile = build_srgb_profile();
    cmsHPROFILE handle =
        cmsOpenProfileFromMem(profile.data(), static_cast<cmsUInt32Number>(profile.size()));
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(cmsGetColorSpace(handle), cmsSigRgbData);
    EXPECT_EQ(cmsGetDeviceClass(handle), cmsSigDisplayClass);
    EXPECT_EQ(cmsGetPCS(handle), cmsSigXYZData);
    EXPECT_EQ(cmsChannelsOf(cmsGetColorSpace(handle)), 3u);
    // Close to the built-in sRGB: the colours survive a round trip.
    cmsHPROFILE reference = cmsCreate_sRGBProfile();
    cmsHTRANSFORM transform = cmsCreateTransform(handle, TYPE_RGB_8, reference, TYPE_RGB_8,
                                                 INTENT_RELATIVE_COLORIMETRIC, 0);
    ASSERT_NE(transform, nullptr);
    // White, a strong colour and black, three bytes each; the 3 passed to cmsDoTransform counts
    // pixels, not bytes.
    const std::uint8_t in[] = {255, 255, 255, 200, 30, 90, 0, 0, 0};
    std::uint8_t out[9] = {};
    cmsDoTransform(transform, in, out, 3);
    // The margin of 2 leaves room for rounding to 8 bits and for small differences between the two
    // profiles.
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(out[i], in[i], 2) << "sample " << i;
    cmsDeleteTransform(transform);
    cmsCloseProfile(reference);
    cmsCloseProfile(handle);
}

}  // namespace
}  // namespace ts::preflight
