/*
 * Turns a UTF-8 password into the bytes that key derivation works on. One route maps each
 * character to PDFDocEncoding and pads to 32 bytes; the other runs ICU's SASLprep, which works on
 * UTF-16 and so needs a conversion each way. A failure along the second route travels as an empty
 * optional and ends in the fallback to the raw text, so callers never see an error.
 */
#include "crypt/password_forms.hpp"

#include <unicode/usprep.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>
#include <optional>

#include "base/pdfdoc_encoding.hpp"
#include "base/utf8.hpp"

namespace ts::crypt {
namespace {

constexpr char kPaddingBytes[] =
    "\x28\xBF\x4E\x5E\x4E\x75\x8A\x41\x64\x00\x4E\x56\xFF\xFA\x01\x08"
    "\x2E\x2E\x00\xB6\xD0\x68\x3E\x80\x2F\x0C\xA9\xFE\x64\x53\x69\x7A";

constexpr std::size_t kRc4PasswordMax = 32;
constexpr std::size_t kAesPasswordMax = 127;

struct ProfileCloser {
    void operator()(UStringPrepProfile* p) const { usprep_close(p); }
};

// The profile is opened on first use and kept until the program ends; callers only borrow it. A
// failed open is remembered as null and not tried again, and `saslprep` then refuses every text.
const UStringPrepProfile* saslprep_profile() {
    static const std::unique_ptr<UStringPrepProfile, ProfileCloser> profile = [] {
        UErrorCode status = U_ZERO_ERROR;
        UStringPrepProfile* p = usprep_openByType(USPREP_RFC4013_SASLPREP, &status);
        return std::unique_ptr<UStringPrepProfile, ProfileCloser>(U_SUCCESS(status) ? p : nullptr);
    }();
    return profile.get();
}

std::optional<std::u16string> to_utf16(std::string_view text) {
    // ICU takes lengths as int32_t; this bound stops a long text before the cast below could lose
    // bits.
    if (text.size() > INT32_MAX / 2) return std::nullopt;
    const auto length = static_cast<int32_t>(text.size());
    int32_t needed = 0;
    UErrorCode status = U_ZERO_ERROR;
    // The first call has no buffer and only measures, so an overflow status is the normal answer.
    // Malformed UTF-8 gives another failure and ends here.
    u_strFromUTF8(nullptr, 0, &needed, text.data(), length, &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) return std::nullopt;
    std::u16string out(static_cast<std::size_t>(needed), u'\0');
    status = U_ZERO_ERROR;
    // The buffer has no room for a terminator. ICU reports that as a warning, which U_FAILURE does
    // not count.
    u_strFromUTF8(out.data(), needed, nullptr, text.data(), length, &status);
    if (U_FAILURE(status)) return std::nullopt;
    return out;
}

std::optional<std::string> to_utf8(std::u16string_view text) {
    const auto length = static_cast<int32_t>(text.size());
    int32_t needed = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strToUTF8(nullptr, 0, &needed, text.data(), length, &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) return std::nullopt;
    std::string out(static_cast<std::size_t>(needed), '\0');
    status = U_ZERO_ERROR;
    u_strToUTF8(out.data(), needed, nullptr, text.data(), length, &status);
    if (U_FAILURE(status)) return std::nullopt;
    return out;
}

std::optional<std::string> saslprep(std::string_view text) {
    const UStringPrepProfile* profile = saslprep_profile();
    const std::optional<std::u16string> source = to_utf16(text);
    if (profile == nullptr || !source) return std::nullopt;
    const auto length = static_cast<int32_t>(source->size());
    UParseError where;
    UErrorCode status = U_ZERO_ERROR;
    // Measures first, like the conversions above. Text that the profile prohibits already fails in
    // this pass, and USPREP_DEFAULT also refuses unassigned code points.
    const int32_t needed = usprep_prepare(profile, source->data(), length, nullptr, 0,
                                          USPREP_DEFAULT, &where, &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) return std::nullopt;
    std::u16string prepared(static_cast<std::size_t>(needed), u'\0');
    status = U_ZERO_ERROR;
    usprep_prepare(profile, source->data(), length, prepared.data(), needed, USPREP_DEFAULT, &where,
                   &status);
    if (U_FAILURE(status)) return std::nullopt;
    return to_utf8(prepared);
}

}  // namespace

// The explicit length keeps the NUL bytes inside the string; read as a C string it would stop
// after nine bytes.
const std::string_view kPasswordPadding(kPaddingBytes, 32);

std::string pad_password(std::string_view bytes) {
    std::string out(bytes.substr(0, 32));
    out.append(kPasswordPadding.substr(0, 32 - out.size()));
    return out;
}

PdfDocForm pdfdoc_password(std::string_view text) {
    PdfDocForm form;
    // `next_code_point` advances `pos`. The loop goes on after 32 bytes are collected, so that
    // `all_encoded` covers the whole text.
    for (std::size_t pos = 0; pos < text.size();) {
        // Invalid UTF-8 reads as U+FFFD, which has no code either.
        const std::optional<std::uint8_t> code =
            base::pdfdoc_code(base::next_code_point(text, pos));
        if (!code) {
            form.all_encoded = false;
        } else if (form.bytes.size() < kRc4PasswordMax) {
            form.bytes.push_back(static_cast<char>(*code));
        }
    }
    return form;
}

std::string utf8_password(std::string_view text) {
    return std::string(text.substr(0, kRc4PasswordMax));
}

std::string saslprep_password(std::string_view text) {
    // The cut at 127 counts bytes and may split a character. The resize is there for a prepared
    // form that is too long, as the fallback is already cut.
    std::string out = saslprep(text).value_or(std::string(text.substr(0, kAesPasswordMax)));
    out.resize(std::min(out.size(), kAesPasswordMax));
    return out;
}

std::string prepare_password(ProtectionLevel level, std::string_view text) {
    if (level == ProtectionLevel::Aes256) return saslprep_password(text);
    return pad_password(pdfdoc_password(text).bytes);
}

}  // namespace ts::crypt
