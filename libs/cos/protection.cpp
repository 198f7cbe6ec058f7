/*
 * Changes the password protection of a document in memory by editing its trailer and its table of
 * changed objects. Setting protection goes from a check of the level, through the file identifier,
 * to a handler whose parameters fill a new encryption dictionary; the handler then stays on the
 * document for the save. Removing protection resets the same fields. Both paths delete the old
 * encryption object while the trailer still names it, and both raise security_changed.
 */
#include "cos/protection.hpp"

#include <string>

namespace ts::cos {

namespace {

// The first /ID element's bytes when /ID already has two elements (empty
// unless it is a non-empty String); otherwise a new /ID is set from the seed.
std::string settle_file_identifier(Dictionary& trailer, const crypt::ProtectionSeed& seed) {
    const Object* id = dict_get(trailer, "ID");
    // An /ID of another shape, such as a single element, is replaced below; the size check also
    // makes front() valid.
    if (id && id->as_array() && id->as_array()->size() == 2) {
        const PdfString* first = id->as_array()->front().as_string();
        return first ? first->bytes : std::string();
    }
    std::string identifier = crypt::new_file_identifier(seed);
    dict_set(trailer, "ID",
             Object(Array{Object::string(identifier, true), Object::string(identifier, true)}));
    return identifier;
}

// The /Encrypt object the trailer names gets deleted under its next
// generation.
void delete_encrypt_object(Document& document) {
    auto encrypt = dict_get_ref(document.trailer, "Encrypt");
    // A direct /Encrypt dictionary yields no reference and has no object of its own to delete.
    if (!encrypt) return;
    // Generation 0 becomes 1, while 65535, the largest 16-bit value, stays put instead of wrapping
    // to 0.
    std::uint16_t generation = encrypt->generation == 65535
                                   ? encrypt->generation
                                   : static_cast<std::uint16_t>(encrypt->generation + 1);
    document.changed_objects[encrypt->number] = ChangedEntry::deleted(generation);
}

Object hex(const std::string& bytes) { return Object::string(bytes, true); }

Dictionary encryption_dictionary(const crypt::EncryptParams& params) {
    Dictionary dict;
    dict_set(dict, "Filter", name_object("Standard"));
    dict_set(dict, "V", Object::integer(params.v));
    dict_set(dict, "R", Object::integer(params.r));
    dict_set(dict, "Length", Object::integer(params.length));
    dict_set(dict, "O", hex(params.o));
    dict_set(dict, "U", hex(params.u));
    dict_set(dict, "P", Object::integer(params.p));
    if (params.v >= 4) {
        const bool aes128 = params.v == 4;
        Dictionary filter;
        dict_set(filter, "Type", name_object("CryptFilter"));
        dict_set(filter, "CFM", name_object(aes128 ? "AESV2" : "AESV3"));
        // This length counts bytes, while the top-level one counts bits: AES-128 has 16 here and
        // 128 there.
        dict_set(filter, "Length", Object::integer(aes128 ? 16 : 32));
        dict_set(filter, "AuthEvent", name_object("DocOpen"));
        Dictionary filters;
        dict_set(filters, "StdCF", Object(std::move(filter)));
        dict_set(dict, "CF", Object(std::move(filters)));
        dict_set(dict, "StmF", name_object("StdCF"));
        dict_set(dict, "StrF", name_object("StdCF"));
        // A reader takes a missing entry as true, so only false has to be written.
        if (!params.encrypt_metadata) dict_set(dict, "EncryptMetadata", Object::boolean(false));
    }
    if (params.v == 5) {
        dict_set(dict, "OE", hex(params.oe));
        dict_set(dict, "UE", hex(params.ue));
        dict_set(dict, "Perms", hex(params.perms));
    }
    return dict;
}

}  // namespace

PdfResult<void> set_password_protection(Document& document,
                                        const crypt::ProtectionSettings& settings) {
    // Checked before the first edit, so a refused level leaves the trailer and objects untouched.
    if (auto missing = crypt::protection_unavailable(settings.level)) {
        return std::unexpected(PdfError::unsupported_security(missing->detail()));
    }
    const std::string identifier = settle_file_identifier(document.trailer, settings.seed);
    // The keys depend on the identifier, so /ID has to be settled before this call.
    auto handler = std::make_shared<const crypt::SecurityHandler>(
        crypt::encrypt_for_save(settings, identifier));
    // Must come before /Encrypt is overwritten below, because the old object's number is read from
    // the trailer.
    delete_encrypt_object(document);
    std::uint32_t number = add_object(document, encryption_dictionary(handler->params));
    dict_set(document.trailer, "Encrypt", Object(Reference{number, 0}));
    document.new_security = std::move(handler);
    document.new_encrypt_object = number;
    document.security_changed = true;
    return {};
}

void remove_encryption(Document& document) {
    delete_encrypt_object(document);
    dict_remove(document.trailer, "Encrypt");
    document.new_security = nullptr;
    document.new_encrypt_object = std::nullopt;
    document.security_changed = true;
}

}  // namespace ts::cos
