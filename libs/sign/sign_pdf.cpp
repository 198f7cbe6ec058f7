/*
 * Signs a PDF by writing it first with placeholders of fixed width and then patching the written
 * bytes in place. The signature object, field and appearance go into a copy of the document, which
 * is saved as an update; only then are the file offsets known. The real byte range must be in
 * place before the digest is taken, because the digest covers it. The CMS goes in last, into the
 * one gap the digest leaves out. A single size, computed up front, governs the placeholder, the
 * search for it and the final fit check.
 */
#include "sign/sign_pdf.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "annot/annot_error.hpp"
#include "annot/comment_model.hpp"
#include "cos/incremental_save.hpp"
#include "sign/certificate_texts.hpp"
#include "sign/cms_build.hpp"
#include "sign/cms_signed_data.hpp"
#include "sign/signature_fields.hpp"

namespace ts::sign {

namespace {

// Must match, character for character, how the writer prints the array that signature_dictionary
// builds. Its 34 characters are the room for the real range, with up to ten digits for each of the
// last three numbers.
constexpr std::string_view kByteRangePlaceholder = "0 1111111111 2222222222 3333333333";
// Both sizes count CMS bytes; the hex text in the file takes twice as many characters.
constexpr std::size_t kBaseContentsSize = 8192;
constexpr std::size_t kTimestampContentsSize = 16384;

// Masks for the permission flags of an encrypted PDF, tested against Permissions::bits.
constexpr std::int32_t kModify = 8;
constexpr std::int32_t kAnnotate = 32;
constexpr std::int32_t kFillForms = 256;

SignError refuse(std::string text) { return SignError::signing(std::move(text)); }

std::string restricted(std::string_view what) {
    return fmt::format(
        "the document's security settings don't allow {}; open it with the permissions "
        "password, or sign an existing signature field",
        what);
}

// An unencrypted document, or one opened with full access, passes at once. Otherwise an existing
// field needs either the form or the annotation right, while a new field needs both modify and
// annotate. With bits of 256 alone, an existing field can be signed but a new one is refused.
SignResult<void> check_permissions(const cos::Document& document, const SignOptions& options) {
    if (!document.security) return {};
    const crypt::Permissions permissions = crypt::permission_bits(*document.security);
    if (permissions.full_access) return {};
    const std::int32_t bits = permissions.bits;
    if (options.field_name) {
        if ((bits & (kFillForms | kAnnotate)) == 0) {
            return std::unexpected(
                refuse("the document's security settings don't allow filling in form fields or "
                       "signing; open it with the permissions password to sign it"));
        }
    } else if ((bits & kModify) == 0 || (bits & kAnnotate) == 0) {
        return std::unexpected(refuse(restricted("adding new signature fields")));
    }
    // Decides only for existing fields, since the new-field branch has already required kModify.
    if (options.certify && (bits & kModify) == 0) {
        return std::unexpected(refuse(restricted("certifying it")));
    }
    return {};
}

// Missing, empty and whitespace-only texts all count as blank; all_of is true for an empty string.
bool blank(const std::optional<std::string>& text) {
    return !text || std::all_of(text->begin(), text->end(), [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
    });
}

// The result must go to both compute_digest and build_signed_data, so that the CMS names the
// algorithm the file was hashed with.
DigestAlgorithm digest_for(const DigitalId& identity) {
    return std::holds_alternative<key::EcP384>(identity.certificate.public_key)
               ? DigestAlgorithm::Sha384
               : DigestAlgorithm::Sha256;
}

// The certificates are counted by their DER size because they travel inside the CMS. A 1000-byte
// certificate, a chain of one 1200-byte certificate and a timestamp give 8192 + 1000 + 1200 +
// 16384 = 26776 bytes.
std::size_t contents_size(const DigitalId& identity, bool timestamp) {
    std::size_t n = kBaseContentsSize + identity.certificate.der.size();
    for (const Certificate& certificate : identity.chain) n += certificate.der.size();
    return n + (timestamp ? kTimestampContentsSize : 0);
}

cos::Dictionary signature_dictionary(const SignOptions& options, const std::string& name,
                                     std::size_t n) {
    cos::Dictionary sig;
    cos::dict_set(sig, "Type", cos::name_object("Sig"));
    cos::dict_set(sig, "Filter", cos::name_object("Adobe.PPKLite"));
    cos::dict_set(sig, "SubFilter", cos::name_object("ETSI.CAdES.detached"));
    // These integers have to print as kByteRangePlaceholder, or the search after saving finds
    // nothing.
    cos::dict_set(sig, "ByteRange",
                  cos::Object(cos::Array{cos::Object::integer(0), cos::Object::integer(1111111111),
                                         cos::Object::integer(2222222222),
                                         cos::Object::integer(3333333333)}));
    // Has to come out as a hex string: n zero bytes become 2n '0' digits between angle brackets,
    // the exact text locate_signature_placeholders looks for.
    cos::dict_set(sig, "Contents", cos::Object::string(std::string(n, '\0'), true));
    cos::dict_set(sig, "M", cos::Object::string(options.date));
    cos::dict_set(sig, "Name", cos::Object(cos::text_string_object(name)));
    const std::pair<std::string_view, const std::optional<std::string>*> texts[] = {
        {"Reason", &options.reason},
        {"Location", &options.location},
        {"ContactInfo", &options.contact_info}};
    // A blank text leaves its key out altogether instead of storing an empty string.
    for (const auto& [key, value] : texts) {
        if (!blank(*value)) cos::dict_set(sig, key, cos::Object(cos::text_string_object(**value)));
    }
    cos::Dictionary app;
    cos::dict_set(app, "Name", cos::name_object("Tessolan"));
    cos::Dictionary build;
    cos::dict_set(build, "App", cos::Object(std::move(app)));
    cos::dict_set(sig, "Prop_Build", cos::Object(std::move(build)));
    if (options.certify) {
        // Brings the level into the range 1 to 3: 0 becomes 1, 2 stays 2, and 5 becomes 3.
        const std::int64_t p =
            options.docmdp_level == 0 ? 1 : std::min<std::int64_t>(options.docmdp_level, 3);
        cos::Dictionary params;
        cos::dict_set(params, "Type", cos::name_object("TransformParams"));
        cos::dict_set(params, "P", cos::Object::integer(p));
        cos::dict_set(params, "V", cos::name_object("1.2"));
        cos::Dictionary reference;
        cos::dict_set(reference, "Type", cos::name_object("SigRef"));
        cos::dict_set(reference, "TransformMethod", cos::name_object("DocMDP"));
        cos::dict_set(reference, "TransformParams", cos::Object(std::move(params)));
        cos::dict_set(sig, "Reference", cos::Object(cos::Array{cos::Object(std::move(reference))}));
    }
    return sig;
}

// Edits a clone of the catalog and stores it under the same number and generation, so that
// references to the catalog still hold. The signature object must have been added before, as its
// number is needed here.
SignResult<void> set_perms(cos::Document& copy, cos::Reference catalog, std::uint32_t signature) {
    cos::Object object = cos::clone_object(*cos::get_object(copy, catalog.number));
    cos::Dictionary* dict = object.as_dict();
    if (!dict && object.as_stream()) dict = &object.as_stream()->dict;
    if (!dict) return std::unexpected(SignError(cos::PdfError::not_dictionary(catalog)));
    cos::Dictionary perms;
    cos::dict_set(perms, "DocMDP", cos::Object(cos::Reference{signature, 0}));
    cos::dict_set(*dict, "Perms", cos::Object(std::move(perms)));
    cos::set_object(copy, catalog.number, catalog.generation, std::move(object));
    return {};
}

// A signature field without a value dictionary is still empty and doesn't count as signed.
bool any_field_signed(const cos::Document& document) {
    const std::vector<SignatureField> fields = list_signature_fields(document);
    return std::any_of(fields.begin(), fields.end(), [&](const SignatureField& field) {
        return field_value_dictionary(document, field.dictionary).has_value();
    });
}

// No rectangle is valid, since that asks for an invisible signature; a NaN or infinite coordinate
// is not.
bool valid_rect(const std::optional<std::array<double, 4>>& rect) {
    return !rect ||
           std::all_of(rect->begin(), rect->end(), [](double v) { return std::isfinite(v); });
}

// The timestamp covers the signature value inside the CMS, not the document, so the CMS is parsed
// first to get at it. The imprint uses SHA-256 whatever digest the signature itself uses. A
// failure here ends the signing; sign_pdf doesn't fall back to a signature without a timestamp.
SignResult<ByteBuffer> add_timestamp(ByteBuffer cms, const TimestampSource& source) {
    SignResult<SignedData> parsed = parse_signed_data(cms);
    if (!parsed) return std::unexpected(parsed.error());
    SignResult<TimestampRequest> request = message_imprint(
        DigestAlgorithm::Sha256,
        compute_digest(DigestAlgorithm::Sha256, {ByteView(parsed->signer.signature)}));
    if (!request) return std::unexpected(request.error());
    SignResult<ByteBuffer> encoded = encode_timestamp_request(*request);
    if (!encoded) return std::unexpected(encoded.error());
    SignResult<ByteBuffer> response = source.request(*encoded);
    if (!response) return std::unexpected(response.error());
    SignResult<TimestampToken> token = parse_timestamp_response(*response, *request);
    if (!token) return std::unexpected(token.error());
    return add_timestamp_token(cms, token->token);
}

// A view without a copy: the text must outlive the span.
std::span<const std::uint8_t> bytes_of(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace

std::string upper_hex(std::span<const std::uint8_t> bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (std::uint8_t b : bytes) {
        // The high half comes first: 0xAB gives 10 and 11, hence "AB".
        out.push_back(kDigits[b >> 4]);
        out.push_back(kDigits[b & 15]);
    }
    return out;
}

// contents_size is in bytes, not hex digits. The offsets returned count from the start of the
// whole file, ready for use in the byte range.
SignResult<PlaceholderOffsets> locate_signature_placeholders(std::span<const std::uint8_t> bytes,
                                                             std::size_t contents_size) {
    const auto begin = bytes.begin();
    const auto end = bytes.end();
    const auto pattern = bytes_of(kByteRangePlaceholder);
    const auto first = std::search(begin, end, pattern.begin(), pattern.end());
    // The text must occur exactly once. With a second match there would be no telling which one
    // belongs to the new signature.
    if (first == end || std::search(first + 1, end, pattern.begin(), pattern.end()) != end) {
        return std::unexpected(refuse("ByteRange placeholder not found"));
    }
    const std::size_t b = static_cast<std::size_t>(first - begin);
    const auto obj = bytes_of("obj");
    // The last "obj" ahead of the placeholder opens the object that holds it; find_end returns
    // first when there is none. Together with the next "endobj" it confines the search below to
    // this object, whichever of the two keys is written first.
    const auto before = std::find_end(begin, first, obj.begin(), obj.end());
    if (before == first) return std::unexpected(refuse("signature object not found"));
    const auto endobj_text = bytes_of("endobj");
    const auto endobj = std::search(first, end, endobj_text.begin(), endobj_text.end());
    if (endobj == end) return std::unexpected(refuse("unterminated signature object"));

    // For 4 bytes this is "<00000000>", 10 characters. The brackets make the match exact, so a
    // placeholder of another length isn't taken.
    std::string contents(contents_size * 2 + 2, '0');
    contents.front() = '<';
    contents.back() = '>';
    const auto hex = bytes_of(contents);
    const auto found = std::search(before, endobj, hex.begin(), hex.end());
    if (found == endobj) return std::unexpected(refuse("Contents placeholder not found"));
    const std::size_t s = static_cast<std::size_t>(found - begin);
    return PlaceholderOffsets{b, s, s + contents.size()};
}

SignResult<cos::Bytes> sign_pdf(const cos::Document& document, const DigitalId& identity,
                                const SignOptions& options,
                                const TimestampSource* timestamp_source) {
    if (!valid_rect(options.rect)) {
        return std::unexpected(refuse("the signature rectangle holds a number that isn't finite"));
    }
    if (document.security_changed) {
        return std::unexpected(
            refuse("save the document's new security settings before signing it"));
    }
    if (auto allowed = check_permissions(document, options); !allowed) {
        return std::unexpected(allowed.error());
    }
    // A second certification would void the first without notice, and DocMDP
    // must belong to the first signature.
    const bool already_signed = any_field_signed(document);
    if (options.certify && already_signed) {
        return std::unexpected(
            refuse("the document is already signed; only its first signature can certify it"));
    }

    cos::Document copy = cos::copy_document(document);
    const std::optional<cos::Reference> catalog = cos::trailer_root_ref(copy.trailer);
    if (!catalog) return std::unexpected(refuse("the document has no catalog"));

    const DigestAlgorithm digest = digest_for(identity);
    const std::size_t n = contents_size(identity, timestamp_source != nullptr);
    const std::string name = certificate_common_name(identity.certificate.subject);
    // Added ahead of the field and /Perms, because both refer to the signature by this number.
    const std::uint32_t signature = cos::add_object(copy, signature_dictionary(options, name, n));
    if (options.certify) {
        if (auto stored = set_perms(copy, *catalog, signature); !stored) {
            return std::unexpected(stored.error());
        }
    }

    // Both ways of choosing a field yield one SignatureTarget, so everything after this is shared.
    // An error returned in here leaves only the lambda and is passed on below.
    SignResult<SignatureTarget> target = [&]() -> SignResult<SignatureTarget> {
        if (options.field_name) {
            return sign_existing_field(copy, *options.field_name, *catalog, signature);
        }
        // The new widget goes into the page's /Annots: a page written into
        // /Kids is given an object of its own.
        const std::uint64_t chosen[] = {options.page};
        const annot::AnnotResult<std::vector<cos::PageEntry>> pages =
            annot::page_entries_for_writing(copy, chosen);
        if (!pages) return std::unexpected(refuse(annot::fmt_annot_error(pages.error())));
        // The page index counts from zero but the message counts from one: index 3 is reported as
        // page 4.
        if (options.page >= pages->size()) {
            return std::unexpected(refuse(fmt::format("page {} does not exist", options.page + 1)));
        }
        const cos::PageEntry& page = (*pages)[options.page];
        return add_signature_field(copy, options.new_field_name, *catalog,
                                   {page.number, page.generation}, options.rect.value_or(Rect{}),
                                   signature);
    }();
    if (!target) return std::unexpected(target.error());

    // Takes the target's rectangle, not the one in the options, because an existing field brings
    // its own.
    SignResult<cos::Stream> appearance =
        build_signature_appearance(copy, target->rect, name, identity.certificate, options);
    if (!appearance) return std::unexpected(appearance.error());
    const std::uint32_t appearance_number =
        cos::add_object(copy, cos::Object(std::move(*appearance)));
    cos::Dictionary ap;
    cos::dict_set(ap, "N", cos::Object(cos::Reference{appearance_number, 0}));
    if (auto stored = set_widget_appearance(copy, target->widget, std::move(ap)); !stored) {
        return std::unexpected(stored.error());
    }

    cos::SaveOptions save;
    save.mod_date = options.date;
    save.id_seed = cos::kWriterIdSeed;
    cos::PdfResult<cos::Bytes> written = cos::save_update(copy, save);
    if (!written) return std::unexpected(SignError(written.error()));
    cos::Bytes& bytes = *written;
    // A whole new file would leave earlier signatures covering bytes that are
    // no longer there.
    const cos::Bytes& original = *document.file_bytes;
    // The size test comes first, so that the comparison can't read past the end of a shorter
    // output.
    if (already_signed && (bytes.size() < original.size() ||
                           !std::equal(original.begin(), original.end(), bytes.begin()))) {
        return std::unexpected(
            refuse("signing would rewrite the whole file and break its existing signatures"));
    }

    // From here on the file must keep its length, as every offset is now fixed.
    SignResult<PlaceholderOffsets> at = locate_signature_placeholders(bytes, n);
    if (!at) return std::unexpected(at.error());
    const std::size_t s = at->contents_start;
    const std::size_t e = at->contents_end;
    // With s = 12000, e = 29986 and a file of 31000 bytes this is "0 12000 29986 1014": 18
    // characters, padded below with 16 spaces to the 34 reserved.
    std::string range = fmt::format("0 {} {} {}", s, e, bytes.size() - e);
    if (range.size() > kByteRangePlaceholder.size()) {
        return std::unexpected(refuse("the document is too large to sign"));
    }
    range.resize(kByteRangePlaceholder.size(), ' ');
    std::copy(range.begin(), range.end(),
              bytes.begin() + static_cast<std::ptrdiff_t>(at->byte_range));

    const std::span<const std::uint8_t> all(bytes);
    // The gap from s to e takes in both angle brackets, so filling in the hex digits later doesn't
    // alter this digest.
    const ByteBuffer content_digest = compute_digest(digest, {all.subspan(0, s), all.subspan(e)});
    SignResult<ByteBuffer> cms = build_signed_data(identity.key, identity.certificate,
                                                   identity.chain, digest, content_digest);
    if (!cms) return std::unexpected(cms.error());
    // Must precede the size check, because the token makes the CMS longer.
    if (timestamp_source) {
        cms = add_timestamp(std::move(*cms), *timestamp_source);
        if (!cms) return std::unexpected(cms.error());
    }
    // A CMS of exactly n bytes fits. A longer one would overwrite the closing bracket and the
    // bytes behind it.
    if (cms->size() > n)
        return std::unexpected(refuse("the signature does not fit its placeholder"));
    const std::string hex = upper_hex(*cms);
    // The + 1 steps over the "<". A shorter CMS leaves the remaining '0' digits as padding after
    // its end.
    std::copy(hex.begin(), hex.end(), bytes.begin() + static_cast<std::ptrdiff_t>(s + 1));
    // bytes is a reference into written, so without std::move the whole file would be copied.
    return std::move(bytes);
}

}  // namespace ts::sign
