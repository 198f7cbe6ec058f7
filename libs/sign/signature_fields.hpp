#pragma once
// The signature fields of a document's form, the few field and widget values
// signing and validation both read, and the changes signing makes to the
// form on the signer's working copy.
#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "cos/document.hpp"
#include "sign/sign_error.hpp"

namespace ts::sign {

struct SignatureWidget {
    bool indirect = false;
    cos::Reference id;
    cos::Dictionary dictionary;
};

struct SignatureField {
    std::string name;  // partial names joined with "."
    bool indirect = false;
    cos::Reference id;
    cos::Dictionary dictionary;
    // The field itself first when it is its own widget, then its widget kids.
    std::vector<SignatureWidget> widgets;
};

using Rect = std::array<double, 4>;

// Depth first in tree order; each indirect node once. Never fails: damaged
// parts of the tree are skipped.
std::vector<SignatureField> list_signature_fields(const cos::Document& document);
std::set<std::string> field_name_set(const std::vector<SignatureField>& fields);
// "Signature{}" with the smallest positive number not taken.
std::string unused_signature_name(const std::set<std::string>& names);

// A string entry as a PDF text string or a name's bytes as UTF-8, trimmed of
// NULs and then white space; none when empty or of another kind.
std::optional<std::string> dict_text_value(const cos::Document& document,
                                           const cos::Dictionary& dict, std::string_view key);
// The numbers of an array entry; other elements are skipped.
std::optional<std::vector<double>> dict_number_array(const cos::Document& document,
                                                     const cos::Dictionary& dict,
                                                     std::string_view key);
// /V resolved, when it is a dictionary (or a stream's dictionary).
std::optional<cos::Dictionary> field_value_dictionary(const cos::Document& document,
                                                      const cos::Dictionary& dict);
// /V present and neither null, a dictionary nor a stream.
bool has_non_signature_value(const cos::Document& document, const cos::Dictionary& dict);
// Lower-left and upper-right corners; of a pair with a NaN the other counts.
Rect normalized_rect(const Rect& rect);
// A normalised rectangle wider and taller than half a unit: one that shows.
bool rect_visible(const Rect& rect);
std::optional<cos::Object> acroform_entry(const cos::Dictionary& catalog);

// Each stores the object again with one entry set; an object that is no
// dictionary fails with the object layer's error.
SignResult<void> set_signature_value(cos::Document& document, cos::Reference field,
                                     std::uint32_t signature_number);
SignResult<void> set_page_annots(cos::Document& document, cos::Reference page, cos::Array annots);
SignResult<void> set_widget_appearance(cos::Document& document, cos::Reference widget,
                                       cos::Dictionary appearance);
SignResult<void> set_sig_flags(cos::Document& document, cos::Reference object);
SignResult<void> set_catalog_acroform(cos::Document& document, cos::Reference catalog,
                                      cos::Dictionary acroform);
// SigFlags inside a direct AcroForm; the catalog is stored again either way.
SignResult<void> set_direct_acroform_sig_flags(cos::Document& document, cos::Reference catalog);

// Where the appearance of a signature goes.
struct SignatureTarget {
    cos::Reference widget;
    Rect rect{};
};

// Points the unsigned field named `name` at the signature and marks the form
// as signed.
SignResult<SignatureTarget> sign_existing_field(cos::Document& document, const std::string& name,
                                                cos::Reference catalog,
                                                std::uint32_t signature_number);

// A merged field and widget on the page, listed in the page's /Annots and
// the form's /Fields.
SignResult<SignatureTarget> add_signature_field(cos::Document& document,
                                                const std::optional<std::string>& name,
                                                cos::Reference catalog, cos::Reference page,
                                                const Rect& rect, std::uint32_t signature_number);

}  // namespace ts::sign
