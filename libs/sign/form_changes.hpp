#pragma once
// What a change to the interactive form after signing is: a new annotation
// or field, a field filled or signed, or a widget or field redefined. The
// sorting by certification level tells signatures apart by how they show.
#include <string_view>

#include "sign/change_helpers.hpp"

namespace ts::sign {

// Sorted apart from "signature" and listed as it: a new signature whose
// widget shows on its page, and a document timestamp.
inline constexpr std::string_view kVisibleSignature = "visible signature";
inline constexpr std::string_view kDocumentTimestamp = "document timestamp";
// Sorted apart from "form fill" and listed as it: a field redefined (its
// flags, name, actions...), which no certification level permits.
inline constexpr std::string_view kFieldChange = "field change";

// A new signature dictionary: a document timestamp or a signature.
std::string_view new_signature_class(const cos::Dictionary& dictionary);
// An annotation a page lists now and did not list when signed: a signature
// widget by how it shows, anything else a comment.
std::string_view new_annotation_class(const cos::Document& current, const ObjectId& id);
// A field the form lists now and did not list when signed: a signature
// field by how its widgets show, any other field "form fill".
std::string_view new_field_class(const cos::Document& current, const ObjectId& id);
// A field or widget of the signed version, changed: a fill changes only
// /V, /AS and /AP ("form fill", or the signing of an empty signature field,
// while a field that was signed keeps its value and look: "other changes");
// a widget's other annotation entries make it "comments", any other entry a
// field change.
std::string_view changed_field_class(const cos::Document& current, const cos::Dictionary& now,
                                     const cos::Document& signed_version,
                                     const cos::Dictionary& then);
// A field or widget: /FT or /Kids with /T, or a widget annotation.
bool is_form_field(const cos::Dictionary& dictionary);

}  // namespace ts::sign
