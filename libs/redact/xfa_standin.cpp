/*
 * Follows the trailer's root to the catalog and its AcroForm to see whether an XFA entry exists,
 * and answers each removal with an error.
 */
#include "redact/xfa_standin.hpp"

namespace ts::redact {

std::optional<XfaFormFlags> xfa_form_flags(const cos::Document& document) {
    // A link that cannot be followed gives the same answer as a form without XFA.
    const std::optional<cos::Reference> root = cos::trailer_root_ref(document.trailer);
    if (!root) return std::nullopt;
    const std::optional<cos::Dictionary> catalog = cos::resolve_dict(document, cos::Object(*root));
    if (!catalog) return std::nullopt;
    const cos::Object* form = cos::dict_get(*catalog, "AcroForm");
    if (form == nullptr) return std::nullopt;
    const std::optional<cos::Dictionary> acroform = cos::resolve_dict(document, *form);
    if (!acroform || !cos::dict_contains(*acroform, "XFA")) return std::nullopt;
    return XfaFormFlags{};
}

// The document is left untouched.
std::expected<XfaRemoval, XfaError> remove_xfa(cos::Document&) {
    return std::unexpected(XfaError{"redacting an XFA form is not available yet"});
}

}  // namespace ts::redact
