/*
 * Writes a modification date into the XMP of a copy, so the caller's document stays as it was.
 * Before a save the date comes from the save options or, failing that, from /Info; for the
 * comparison afterwards it comes from the saved file's /Info.
 */
#include "engine/pdfa_save_date.hpp"

#include "preflight/document_scan.hpp"
#include "preflight/xmp_modify_date.hpp"

namespace ts::engine {
namespace {

std::optional<std::string> info_mod_date(const cos::Document& document) {
    const cos::Object* entry = cos::dict_get(document.trailer, "Info");
    if (entry == nullptr) return std::nullopt;
    const std::optional<cos::Dictionary> info = cos::resolve_dict(document, *entry);
    if (!info || !cos::dict_contains(*info, "ModDate")) return std::nullopt;
    return cos::dict_string_bytes(document, *info, "ModDate");
}

cos::Document stamped(const cos::Document& document, const std::optional<std::string>& date) {
    cos::Document copy = cos::copy_document(document);
    // Without a date the copy keeps the XMP it came with.
    if (date) preflight::set_xmp_modify_date(copy, *date);
    return copy;
}

}  // namespace

cos::Document with_save_date(const cos::Document& document, const cos::SaveOptions& options) {
    return stamped(document, options.mod_date ? options.mod_date : info_mod_date(document));
}

cos::Document as_read_back(const cos::Document& session, const cos::Document& saved) {
    const std::optional<cos::Reference> metadata =
        cos::dict_get_ref(preflight::read_catalog(session), "Metadata");
    // Objects the session did not change are not compared on reading back.
    if (!metadata || !session.changed_objects.contains(metadata->number)) {
        return cos::copy_document(session);
    }
    // The session's own /Info may still hold the date from before the save.
    return stamped(session, info_mod_date(saved));
}

}  // namespace ts::engine
