/*
 * Assembles an ICC profile in memory by appending big-endian fields to a byte buffer. The tag
 * functions each return one complete tag, and build_srgb_profile works out where each will lie
 * before it writes the header, the tag table and the data. The offsets in the table hold only if
 * the data is then written in the same order and with the same padding as was counted.
 */
#include "preflight/srgb_profile.hpp"

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>

namespace ts::preflight {
namespace {

void put_u32(cos::Bytes& out, std::uint32_t value) {
    // The shift is signed so that the loop can end below zero. 2524 is written as 00 00 09 DC.
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void put_u16(cos::Bytes& out, std::uint16_t value) {
    out.push_back(static_cast<std::uint8_t>(value >> 8));
    out.push_back(static_cast<std::uint8_t>(value));
}

// Writes neither a length nor a terminating zero; callers add what their tag type needs.
void put_text(cos::Bytes& out, std::string_view text) {
    out.insert(out.end(), text.begin(), text.end());
}

void put_zeros(cos::Bytes& out, std::size_t count) { out.insert(out.end(), count, 0); }

// std::round rounds halves away from zero, as the profile's number forms ask.
std::int32_t s15_fixed16(double value) {
    // For example, 0.9642 * 65536 is 63189.8, stored as 63190 or 0xF6D6. The limits are applied
    // before the cast because converting a double that doesn't fit the integer is undefined.
    const double scaled = std::round(value * 65536.0);
    if (scaled <= std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    if (scaled >= std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(scaled);
}

std::uint16_t curve_entry(double value) {
    const double scaled = std::round(value * 65535.0);
    if (scaled <= 0.0) return 0;
    if (scaled >= 65535.0) return 65535;
    return static_cast<std::uint16_t>(scaled);
}

double srgb_decode(double x) {
    // The curve is a straight line near black and a power above it. Of the 1024 samples, entry 41
    // (0.04008) is the last on the line and entry 42 (0.04106) the first on the power.
    return x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
}

void put_xyz_number(cos::Bytes& out, double x, double y, double z) {
    // The cast to unsigned keeps the two's complement bits, so a negative number would be written
    // correctly too.
    for (double v : {x, y, z}) put_u32(out, static_cast<std::uint32_t>(s15_fixed16(v)));
}

// Used for both the white point tag and the illuminant in the header, which keeps the two equal.
constexpr double kD50[3] = {0.9642, 1.0, 0.8249};

cos::Bytes desc_tag() {
    cos::Bytes tag;
    put_text(tag, "desc");
    put_zeros(tag, 4);
    constexpr std::string_view kName = "sRGB (Tessolan)";
    // The count includes the terminating zero: 15 characters give 16.
    put_u32(tag, kName.size() + 1);
    put_text(tag, kName);
    put_zeros(tag, 1);
    put_zeros(tag, 4 + 4 + 2 + 1 + 67);  // no Unicode and no ScriptCode description
    return tag;
}

cos::Bytes cprt_tag() {
    cos::Bytes tag;
    put_text(tag, "text");
    put_zeros(tag, 4);
    // This type stores no length; the reader takes it from the tag's size, 4 + 4 + 24 + 1 = 33
    // bytes.
    put_text(tag, "No copyright, use freely");
    put_zeros(tag, 1);
    return tag;
}

cos::Bytes xyz_tag(double x, double y, double z) {
    cos::Bytes tag;
    put_text(tag, "XYZ ");
    put_zeros(tag, 4);
    put_xyz_number(tag, x, y, z);
    return tag;
}

cos::Bytes curve_tag() {
    constexpr int kEntries = 1024;
    cos::Bytes tag;
    put_text(tag, "curv");
    put_zeros(tag, 4);
    put_u32(tag, kEntries);
    // The divisor is one less than kEntries, so the last sample is exactly 1.0 and maps to 65535.
    // Change the two together.
    for (int i = 0; i < kEntries; ++i) put_u16(tag, curve_entry(srgb_decode(i / 1023.0)));
    return tag;
}

struct Tag {
    std::string_view signature;
    cos::Bytes data;
};

}  // namespace

cos::Bytes build_srgb_profile() {
    // The sRGB primaries adapted to the D50 white of the connection space.
    std::array<Tag, 7> tags{{{"desc", desc_tag()},
                             {"cprt", cprt_tag()},
                             {"wtpt", xyz_tag(kD50[0], kD50[1], kD50[2])},
                             {"rXYZ", xyz_tag(0.4361, 0.2225, 0.0139)},
                             {"gXYZ", xyz_tag(0.3851, 0.7169, 0.0971)},
                             {"bXYZ", xyz_tag(0.1431, 0.0606, 0.7141)},
                             {"rTRC", curve_tag()}}};
    constexpr std::uint32_t kHeaderSize = 128;
    // Seven blocks of data plus two more entries for the shared curve. It must match the number of
    // put_entry calls, as the data offsets are counted from it: 128 + 4 + 9 * 12 = 240.
    constexpr std::uint32_t kTagCount = 9;
    constexpr std::uint32_t kTableSize = 4 + kTagCount * 12;
    // Rounds up to a multiple of four: 106 becomes 108, 33 becomes 36 and 20 stays.
    const auto padded = [](std::size_t size) {
        return static_cast<std::uint32_t>((size + 3) / 4 * 4);
    };

    std::array<std::uint32_t, 7> offsets{};
    std::uint32_t offset = kHeaderSize + kTableSize;
    for (std::size_t i = 0; i < tags.size(); ++i) {
        offsets[i] = offset;
        offset += padded(tags[i].data.size());
    }
    const std::uint32_t total = offset;

    cos::Bytes out;
    out.reserve(total);
    put_u32(out, total);
    put_u32(out, 0);           // preferred colour management module
    put_u32(out, 0x02100000);  // version 2.1.0
    put_text(out, "mntr");
    put_text(out, "RGB ");
    put_text(out, "XYZ ");
    put_zeros(out, 12);  // date and time
    put_text(out, "acsp");
    put_zeros(out, 4 + 4 + 4 + 4 + 8 + 4);  // platform, flags, maker, model, attributes, intent
    put_xyz_number(out, kD50[0], kD50[1], kD50[2]);
    // 80 bytes are written by now, leaving 48. The header must never pass kHeaderSize before this
    // line, or the unsigned subtraction would wrap.
    put_zeros(out, kHeaderSize - out.size());  // creator, profile id and reserved bytes

    put_u32(out, kTagCount);
    const auto put_entry = [&](std::string_view signature, std::size_t index) {
        put_text(out, signature);
        put_u32(out, offsets[index]);
        // The table gives the size without padding, though the offsets allow for it.
        put_u32(out, static_cast<std::uint32_t>(tags[index].data.size()));
    };
    for (std::size_t i = 0; i < tags.size(); ++i) put_entry(tags[i].signature, i);
    // The three channels share the one tone curve.
    put_entry("gTRC", tags.size() - 1);
    // Both entries rely on the curve being the last element of tags.
    put_entry("bTRC", tags.size() - 1);

    for (const Tag& tag : tags) {
        out.insert(out.end(), tag.data.begin(), tag.data.end());
        put_zeros(out, padded(tag.data.size()) - tag.data.size());
    }
    return out;
}

}  // namespace ts::preflight
