/*
 * Reads an /Encrypt dictionary into plain parameters, obtains a security handler for them, and
 * installs it in the document. Opening either checks a password or takes over the handler of
 * another open document after comparing identifier and parameters. The document's handler and
 * caches are replaced only once that has succeeded, so a refused password leaves them as they
 * were. The later unlocking step swaps in a new handler instead of changing the shared one.
 */
#include "cos/security_setup.hpp"

#include "cos/object_dictionary.hpp"

namespace ts::cos {

namespace {

// A value that may be indirect.
SharedObject resolved(const Dictionary& dict, std::string_view key, const ObjectResolver& resolve) {
    // A missing key gives null, while a direct value is copied into an object of its own, so
    // callers handle both forms alike.
    const Object* value = dict_get(dict, key);
    if (!value) return nullptr;
    if (const Reference* ref = value->as_ref()) return resolve(*ref);
    return std::make_shared<const Object>(*value);
}

std::optional<std::int64_t> resolved_number(const Dictionary& dict, std::string_view key,
                                            const ObjectResolver& resolve) {
    SharedObject value = resolved(dict, key, resolve);
    return value ? object_to_int(*value) : std::nullopt;
}

std::string resolved_string(const Dictionary& dict, std::string_view key,
                            const ObjectResolver& resolve) {
    SharedObject value = resolved(dict, key, resolve);
    // A missing key and a value that is no string both give an empty string; the caller cannot
    // tell them apart.
    const PdfString* string = value ? value->as_string() : nullptr;
    return string ? string->bytes : std::string();
}

std::string direct_name(const Dictionary& dict, std::string_view key, std::string fallback) {
    auto name = dict_get_name(dict, key);
    return name ? std::string(*name) : std::move(fallback);
}

crypt::CryptMethod method_named(std::optional<std::string_view> name) {
    // An absent name compares unequal to all three, so it gives None just like an unknown one.
    if (name == "V2") return crypt::CryptMethod::V2;
    if (name == "AESV2") return crypt::CryptMethod::AESV2;
    if (name == "AESV3") return crypt::CryptMethod::AESV3;
    return crypt::CryptMethod::None;
}

// The key length of a V 4 handler: /Length of its StdCF filter, in bytes when
// at most 32, in bits otherwise; 128 bits by default.
std::int64_t std_cf_length(const std::optional<Dictionary>& std_cf) {
    const Object* value = std_cf ? dict_get(*std_cf, "Length") : nullptr;
    // A /Length of 16 is read as bytes and gives 128, 32 gives 256, and 128 is already in bits.
    // Zero, negative and non-numeric values fall back to 128.
    std::int64_t length = value ? object_to_int(*value).value_or(0) : 0;
    if (length <= 0) return 128;
    return length <= 32 ? length * 8 : length;
}

PdfError pdf_error_from(const crypt::CryptError& error, bool password_given) {
    if (error.kind() == crypt::CryptError::Kind::IncorrectPassword) {
        // The same failure is reported in two ways: without a password from the user it asks for
        // one, otherwise it says the given one was wrong.
        return password_given ? PdfError::wrong_password() : PdfError::password_required();
    }
    return PdfError::unsupported_security(error.message());
}

}  // namespace

crypt::EncryptParams read_encrypt_params(const Dictionary& encrypt, const ObjectResolver& resolve) {
    crypt::EncryptParams params;
    params.filter = direct_name(encrypt, "Filter", "");
    params.o = resolved_string(encrypt, "O", resolve);
    params.u = resolved_string(encrypt, "U", resolve);
    params.oe = resolved_string(encrypt, "OE", resolve);
    params.ue = resolved_string(encrypt, "UE", resolve);
    params.perms = resolved_string(encrypt, "Perms", resolve);
    params.stream_filter = direct_name(encrypt, "StmF", "Identity");
    params.string_filter = direct_name(encrypt, "StrF", "Identity");
    params.embedded_file_filter = direct_name(encrypt, "EFF", "");
    params.v = resolved_number(encrypt, "V", resolve).value_or(0);
    params.r = resolved_number(encrypt, "R", resolve).value_or(0);
    // Permission bits may be written as a signed or an unsigned number. Going through 32 unsigned
    // bits makes both equal: 4294967292 becomes -4. A missing /P gives -1, all bits set.
    params.p = static_cast<std::int32_t>(
        static_cast<std::uint32_t>(resolved_number(encrypt, "P", resolve).value_or(-1)));
    const Object* encrypt_metadata = dict_get(encrypt, "EncryptMetadata");
    // Only a boolean false turns this off; a missing or non-boolean value counts as true.
    params.encrypt_metadata =
        !(encrypt_metadata && encrypt_metadata->as_bool() && !*encrypt_metadata->as_bool());

    std::optional<Dictionary> std_cf;
    if (SharedObject cf = resolved(encrypt, "CF", resolve)) {
        if (const Dictionary* filters = cf->as_dict()) {
            for (const DictEntry& entry : filters->entries) {
                const Object* value = &entry.value;
                // Declared outside the `if` because `value` points into it until the filter has
                // been copied.
                SharedObject target;
                if (const Reference* ref = value->as_ref()) {
                    target = resolve(*ref);
                    value = target.get();
                }
                auto filter = dictionary_copy(*value);
                // An entry that is no dictionary is skipped, and the others are still read.
                if (!filter) continue;
                params.crypt_filters.push_back(
                    {entry.key, method_named(dict_get_name(*filter, "CFM"))});
                // Must come after the method was read, since this moves `filter` away.
                if (entry.key == "StdCF" && !std_cf) std_cf = std::move(filter);
            }
        }
    }
    // Above V 4 the length is fixed and any /Length is ignored. V 4 takes it from the StdCF filter
    // collected above, and lower versions from the encryption dictionary itself, 40 bits by
    // default.
    if (params.v > 4) {
        params.length = 256;
    } else if (params.v == 4) {
        params.length = std_cf_length(std_cf);
    } else {
        params.length = resolved_number(encrypt, "Length", resolve).value_or(40);
    }
    return params;
}

std::string file_identifier(const Dictionary& trailer) {
    const Object* id = dict_get(trailer, "ID");
    const Array* array = id ? id->as_array() : nullptr;
    if (!array || array->empty()) return {};
    const PdfString* first = array->front().as_string();
    return first ? first->bytes : std::string();
}

PdfResult<void> open_document_security(Document& document, const Object& encrypt,
                                       const OpenCredentials& credentials) {
    // Replaced on every call, including one that then finds no usable dictionary or fails.
    document.identity = std::make_shared<const DocumentIdentity>();
    std::optional<Dictionary> dict;
    std::optional<std::uint32_t> encrypt_number;
    if (const Dictionary* direct = encrypt.as_dict()) {
        dict = *direct;
    } else if (const Reference* ref = encrypt.as_ref()) {
        dict = dictionary_copy(*get_object(document, ref->number));
        // Kept so that the document knows which object holds the dictionary; it stays empty for
        // one written directly in the trailer.
        encrypt_number = ref->number;
    }
    if (!dict) {
        push_warning(document,
                     "the trailer names an /Encrypt dictionary that does not exist; reading the "
                     "file as unencrypted");
        // Dropping the key makes the trailer agree with a document that has no handler. The call
        // still succeeds.
        dict_remove(document.trailer, "Encrypt");
        return {};
    }
    // Looks objects up by number alone; the generation of the reference plays no part.
    auto resolve = [&document](const Reference& ref) { return get_object(document, ref.number); };
    crypt::EncryptParams params = read_encrypt_params(*dict, resolve);
    params.file_id = file_identifier(document.trailer);

    SharedSecurityHandler handler;
    if (const auto* reuse = std::get_if<OpenCredentials::Reuse>(&credentials.value)) {
        if (!reuse->handler || params.file_id != reuse->file_id) {
            return std::unexpected(PdfError::password_required());
        }
        // The identifier was already compared with the one in the credentials. Taking the
        // handler's own here limits the comparison below to the other parameters.
        params.file_id = reuse->handler->params.file_id;
        if (!(params == reuse->handler->params)) {
            return std::unexpected(PdfError::password_required());
        }
        handler = reuse->handler;
    } else {
        const auto& password = std::get<OpenCredentials::Password>(credentials.value).password;
        auto opened = crypt::open_security_handler(params, password);
        if (!opened) return std::unexpected(pdf_error_from(opened.error(), password.has_value()));
        handler = std::make_shared<const crypt::SecurityHandler>(std::move(*opened));
    }
    // From here on nothing can fail, so handler, object number and caches change together.
    document.security = std::move(handler);
    document.encrypt_object = encrypt_number;
    document.object_cache = std::make_shared<ObjectCache>();
    document.object_stream_cache = std::make_shared<ObjectStreamCache>();
    return {};
}

PdfResult<void> apply_password(Document& document, std::string_view password) {
    // With no handler, or an unrestricted one, there is nothing to lift: this succeeds without
    // looking at the password.
    if (!document.security || !document.security->restricted) return {};
    // The installed handler is shared and const, so the check runs on a copy; others holding the
    // old handler keep it with its restrictions.
    crypt::SecurityHandler current = *document.security;
    current.params.file_id = file_identifier(document.trailer);
    auto verified = crypt::verify_password(current, password);
    if (!verified) return std::unexpected(pdf_error_from(verified.error(), true));
    document.security = std::make_shared<const crypt::SecurityHandler>(std::move(*verified));
    return {};
}

}  // namespace ts::cos
