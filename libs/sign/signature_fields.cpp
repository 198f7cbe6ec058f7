/*
 * Finds the signature fields of a PDF form and links a new signature into one. The tree walk
 * carries names and types down from parent to kid and records copies of the dictionaries it meets,
 * so its results do not follow later stores. Signing either takes a field from that walk and
 * points its /V at the signature, or adds a merged field and widget, which must then be listed in
 * the page and in the form. Both ways also set the form's flags, and have to tell a form held
 * directly in the catalog from one behind a reference. Changes are made to a cloned or copied
 * object, which is then stored under its own number.
 */
#include "sign/signature_fields.hpp"

#include <fmt/format.h>

#include <cmath>

#include "base/cancel_scope.hpp"
#include "base/utf8.hpp"
#include "cos/object_dictionary.hpp"
#include "forms/field_tree.hpp"

namespace ts::sign {

namespace {

// NUL is not in the set, because trimmed() strips it in a pass of its own.
bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Strips NULs from both ends first and white space second, so padding outside the blanks does not
// shield them: "\0 A \0" becomes " A " and then "A". Text of nothing but these characters ends up
// empty.
std::string trimmed(std::string text) {
    const auto nul = [](char c) { return c == '\0'; };
    while (!text.empty() && nul(text.back())) text.pop_back();
    std::size_t start = 0;
    while (start < text.size() && nul(text[start])) ++start;
    text.erase(0, start);
    while (!text.empty() && is_blank(text.back())) text.pop_back();
    start = 0;
    while (start < text.size() && is_blank(text[start])) ++start;
    return text.substr(start);
}

// The generation is always 0, so this suits the numbers of newly added objects, not references
// read from the document.
cos::Object reference_to(std::uint32_t number) { return cos::Object(cos::Reference{number, 0}); }

// The object under `id` again with `key` set.
SignResult<void> store_with_entry(cos::Document& document, cos::Reference id, std::string_view key,
                                  cos::Object value) {
    // The edit is made on a clone and stored at the end, so an object that is no dictionary leaves
    // the document as it was.
    cos::Object object = cos::clone_object(*cos::get_object(document, id.number));
    cos::Dictionary* dict = object.as_dict();
    // For a stream the entry goes into the dictionary inside the clone, so the stream is stored
    // again as a stream with its data.
    if (!dict && object.as_stream()) dict = &object.as_stream()->dict;
    if (!dict) return std::unexpected(SignError(cos::PdfError::not_dictionary(id)));
    cos::dict_set(*dict, key, std::move(value));
    cos::set_object(document, id.number, id.generation, std::move(object));
    return {};
}

// A tree entry still to be visited, with what it inherits: the full name of its parent and the
// nearest /FT above it. Elements of /Fields start at depth 0 with an empty parent name and no
// type.
struct Node {
    cos::Object object;
    std::string parent_name;
    std::optional<std::string> type;
    std::size_t depth = 0;
};

}  // namespace

std::optional<std::string> dict_text_value(const cos::Document& document,
                                           const cos::Dictionary& dict, std::string_view key) {
    const cos::Object* entry = cos::dict_get(dict, key);
    if (!entry) return std::nullopt;
    // Held in a local because the string and name pointers below point into the resolved object.
    const cos::SharedObject value = cos::resolve_object(document, *entry);
    std::string text;
    if (const cos::PdfString* string = value->as_string()) {
        text = cos::decode_text_string(string->bytes);
    } else if (const cos::Name* name = value->as_name()) {
        text = base::utf8_lossy(name->bytes);
    } else {
        return std::nullopt;
    }
    text = trimmed(std::move(text));
    // Blank text counts as missing, so a field whose /T is only spaces is treated by the walk as
    // having no name of its own.
    if (text.empty()) return std::nullopt;
    return text;
}

std::optional<std::vector<double>> dict_number_array(const cos::Document& document,
                                                     const cos::Dictionary& dict,
                                                     std::string_view key) {
    const cos::Object* entry = cos::dict_get(dict, key);
    if (!entry) return std::nullopt;
    const cos::SharedObject value = cos::resolve_object(document, *entry);
    const cos::Array* array = value->as_array();
    if (!array) return std::nullopt;
    std::vector<double> numbers;
    for (const cos::Object& element : *array) {
        // Elements may be references themselves, so each is resolved. A skipped element shortens
        // the result, so [0 null 10 20] gives three numbers and callers must check the size before
        // they use positions.
        const std::optional<double> number = cos::resolve_object(document, element)->as_number();
        if (number) numbers.push_back(*number);
    }
    return numbers;
}

std::optional<cos::Dictionary> field_value_dictionary(const cos::Document& document,
                                                      const cos::Dictionary& dict) {
    const cos::Object* value = cos::dict_get(dict, "V");
    if (!value) return std::nullopt;
    return dictionary_copy(*cos::resolve_object(document, *value));
}

bool has_non_signature_value(const cos::Document& document, const cos::Dictionary& dict) {
    const cos::Object* value = cos::dict_get(dict, "V");
    if (!value) return false;
    const cos::SharedObject resolved = cos::resolve_object(document, *value);
    // A null /V counts as no value, which leaves the field open for signing.
    return !resolved->is_null() && !dictionary_copy(*resolved);
}

// Sorts the corners per axis: {200, 50, 100, 80} becomes {100, 50, 200, 80}. With one NaN both
// sides take the other number, so {NaN, 0, 10, 5} becomes {10, 0, 10, 5}, which has no width. Two
// NaNs stay NaN.
Rect normalized_rect(const Rect& r) {
    const auto low = [](double a, double b) {
        return std::isnan(a) ? b : std::isnan(b) ? a : std::min(a, b);
    };
    const auto high = [](double a, double b) {
        return std::isnan(a) ? b : std::isnan(b) ? a : std::max(a, b);
    };
    return {low(r[0], r[2]), low(r[1], r[3]), high(r[0], r[2]), high(r[1], r[3])};
}

// The comparison is strict, so a side of exactly 0.5 does not show. A NaN makes it false, and so
// do corners in the wrong order, hence the need to normalise first.
bool rect_visible(const Rect& r) { return r[2] - r[0] > 0.5 && r[3] - r[1] > 0.5; }

// The entry is returned unresolved, so that callers can see whether the form is a reference or
// sits directly in the catalog.
std::optional<cos::Object> acroform_entry(const cos::Dictionary& catalog) {
    const cos::Object* entry = cos::dict_get(catalog, "AcroForm");
    if (!entry) return std::nullopt;
    return cos::clone_object(*entry);
}

// Walks the tree with an explicit stack instead of recursion, so nesting in the document does not
// use up the call stack. A missing or mistyped link on the way from the trailer to /Fields gives
// an empty list.
std::vector<SignatureField> list_signature_fields(const cos::Document& document) {
    std::vector<SignatureField> found;
    const std::optional<cos::Reference> root = cos::trailer_root_ref(document.trailer);
    if (!root) return found;
    const std::optional<cos::Dictionary> catalog =
        dictionary_copy(*cos::get_object(document, root->number));
    if (!catalog) return found;
    const cos::Object* form_entry = cos::dict_get(*catalog, "AcroForm");
    if (!form_entry) return found;
    const std::optional<cos::Dictionary> form =
        dictionary_copy(*cos::resolve_object(document, *form_entry));
    if (!form) return found;
    const cos::Object* fields_entry = cos::dict_get(*form, "Fields");
    if (!fields_entry) return found;
    const cos::SharedObject fields = cos::resolve_object(document, *fields_entry);
    if (!fields->as_array()) return found;

    std::vector<Node> stack;
    // Pushed in reverse, so that the first field is popped first and the result keeps tree order.
    for (auto it = fields->as_array()->rbegin(); it != fields->as_array()->rend(); ++it) {
        stack.push_back(Node{cos::clone_object(*it), "", std::nullopt, 0});
    }
    // Guards against /Kids that lead back to an ancestor, which would otherwise be walked again
    // and again, and against a field listed twice. Direct objects need no entry, since a loop has
    // to pass through a reference.
    std::set<cos::Reference> seen;
    // A cancelled open drops what this walk found, so it may end early.
    while (!stack.empty() && !base::cancel_requested()) {
        Node node = std::move(stack.back());
        stack.pop_back();
        // As deep as the form reader goes: each level's full name holds all
        // the names above it, so a chain of thousands of fields would need
        // memory in the square of its depth.
        if (node.depth > forms::kMaxFieldDepth) continue;
        // Points into node.object, so node must stay alive and unmoved until the end of this pass.
        const cos::Reference* ref = node.object.as_ref();
        if (ref && !seen.insert(*ref).second) continue;
        const std::optional<cos::Dictionary> dict =
            dictionary_copy(*cos::resolve_object(document, node.object));
        if (!dict) continue;

        const std::optional<std::string> partial = dict_text_value(document, *dict, "T");
        // Under the parent "Form", a /T of "Sig1" gives "Form.Sig1". A node without a name passes
        // its parent's name on unchanged, with no extra dot.
        const std::string name = !partial ? node.parent_name
                                 : node.parent_name.empty()
                                     ? *partial
                                     : fmt::format("{}.{}", node.parent_name, *partial);
        // The type is inherited: a kid without /FT keeps the one from above, and its own /FT
        // replaces it for itself and its kids.
        std::optional<std::string> type = node.type;
        if (const auto own = cos::dict_get_name(*dict, "FT")) type = std::string(*own);

        std::vector<Node> field_kids;
        std::vector<SignatureWidget> widgets;
        // A field with a single widget may be merged with it in one dictionary. It then goes in
        // first, and signing takes the front widget.
        if (dict_get_name(*dict, "Subtype") == "Widget") {
            widgets.push_back(
                SignatureWidget{ref != nullptr, ref ? *ref : cos::Reference{}, *dict});
        }
        if (const cos::Object* kids_entry = cos::dict_get(*dict, "Kids")) {
            const cos::SharedObject kids = cos::resolve_object(document, *kids_entry);
            if (const cos::Array* array = kids->as_array()) {
                for (const cos::Object& kid : *array) {
                    const std::optional<cos::Dictionary> kid_dict =
                        dictionary_copy(*cos::resolve_object(document, kid));
                    // A kid with /T is a field and is walked later; one without is taken as a
                    // widget of this field and not descended into.
                    if (kid_dict && cos::dict_contains(*kid_dict, "T")) {
                        // The unresolved kid is cloned, so that its reference is still there for
                        // the repeat check and the recorded id when it is popped.
                        field_kids.push_back(
                            Node{cos::clone_object(kid), name, type, node.depth + 1});
                    } else if (kid_dict) {
                        const cos::Reference* kid_ref = kid.as_ref();
                        widgets.push_back(SignatureWidget{
                            kid_ref != nullptr, kid_ref ? *kid_ref : cos::Reference{}, *kid_dict});
                    }
                }
            }
        }
        // Reversed like the top level, so the first kid and all below it come before the second.
        for (auto it = field_kids.rbegin(); it != field_kids.rend(); ++it) {
            stack.push_back(std::move(*it));
        }
        // A node needs a name of its own, but its type may be inherited. A parent "A" of type Sig
        // with a named kid "B" therefore gives both "A" and "A.B". The stored dictionary holds the
        // node's own entries, without inherited ones.
        if (type == "Sig" && partial) {
            found.push_back(SignatureField{name, ref != nullptr, ref ? *ref : cos::Reference{},
                                           *dict, std::move(widgets)});
        }
    }
    return found;
}

std::set<std::string> field_name_set(const std::vector<SignatureField>& fields) {
    std::set<std::string> names;
    for (const SignatureField& field : fields) names.insert(field.name);
    return names;
}

// With "Signature1" and "Signature3" taken the result is "Signature2". The loop ends because the
// set is finite.
std::string unused_signature_name(const std::set<std::string>& names) {
    for (std::uint64_t n = 1;; ++n) {
        std::string name = fmt::format("Signature{}", n);
        if (!names.contains(name)) return name;
    }
}

SignResult<void> set_signature_value(cos::Document& document, cos::Reference field,
                                     std::uint32_t signature_number) {
    return store_with_entry(document, field, "V", reference_to(signature_number));
}

SignResult<void> set_page_annots(cos::Document& document, cos::Reference page, cos::Array annots) {
    return store_with_entry(document, page, "Annots", cos::Object(std::move(annots)));
}

SignResult<void> set_widget_appearance(cos::Document& document, cos::Reference widget,
                                       cos::Dictionary appearance) {
    return store_with_entry(document, widget, "AP", cos::Object(std::move(appearance)));
}

// 3 is both flag bits PDF defines here, 1 for signatures exist and 2 for append only. It replaces
// the earlier value. `object` must be the form itself, so this suits a form that is an indirect
// object.
SignResult<void> set_sig_flags(cos::Document& document, cos::Reference object) {
    return store_with_entry(document, object, "SigFlags", cos::Object::integer(3));
}

SignResult<void> set_catalog_acroform(cos::Document& document, cos::Reference catalog,
                                      cos::Dictionary acroform) {
    return store_with_entry(document, catalog, "AcroForm", cos::Object(std::move(acroform)));
}

SignResult<void> set_direct_acroform_sig_flags(cos::Document& document, cos::Reference catalog) {
    cos::Object object = cos::clone_object(*cos::get_object(document, catalog.number));
    cos::Dictionary* dict = object.as_dict();
    if (!dict && object.as_stream()) dict = &object.as_stream()->dict;
    if (!dict) return std::unexpected(SignError(cos::PdfError::not_dictionary(catalog)));
    // A reference is no dictionary, so a form held elsewhere is left alone here, and the caller
    // sets its flags with set_sig_flags().
    if (cos::Object* form = cos::dict_get_mut(*dict, "AcroForm"); form && form->as_dict()) {
        cos::dict_set(*form->as_dict(), "SigFlags", cos::Object::integer(3));
    }
    cos::set_object(document, catalog.number, catalog.generation, std::move(object));
    return {};
}

// Looks the field up by its full name and takes the first match in tree order. The entries in
// `fields` are copies from before the stores below, so they show the field as it was unsigned.
SignResult<SignatureTarget> sign_existing_field(cos::Document& document, const std::string& name,
                                                cos::Reference catalog,
                                                std::uint32_t signature_number) {
    const std::vector<SignatureField> fields = list_signature_fields(document);
    const auto field = std::find_if(fields.begin(), fields.end(),
                                    [&](const SignatureField& f) { return f.name == name; });
    if (field == fields.end()) {
        return std::unexpected(
            SignError::signing(fmt::format("there is no signature field {}", name)));
    }
    // A dictionary in /V means a signature is already there. Other values except null are refused
    // next with a message of their own, so neither is overwritten.
    if (field_value_dictionary(document, field->dictionary)) {
        return std::unexpected(
            SignError::signing(fmt::format("the field {} is already signed", field->name)));
    }
    if (has_non_signature_value(document, field->dictionary)) {
        return std::unexpected(SignError::signing(
            fmt::format("the value of the field {} is not a signature", field->name)));
    }
    // The new value is stored by object number, which a field written directly into its parent
    // does not have.
    if (!field->indirect) {
        return std::unexpected(SignError::signing("the field is not an indirect object"));
    }
    if (auto stored = set_signature_value(document, field->id, signature_number); !stored) {
        return std::unexpected(stored.error());
    }
    if (field->widgets.empty())
        return std::unexpected(SignError::signing("the field has no widget"));
    const SignatureWidget& widget = field->widgets.front();
    // A direct widget has no number to store an appearance under, so the field stands in for it;
    // the field is known to be indirect by now.
    SignatureTarget target{widget.indirect ? widget.id : field->id, {}};
    const std::optional<std::vector<double>> rect =
        dict_number_array(document, widget.dictionary, "Rect");
    // Without exactly four numbers the rectangle stays all zeros, which rect_visible() reports as
    // not showing.
    if (rect && rect->size() == 4) {
        target.rect = normalized_rect({(*rect)[0], (*rect)[1], (*rect)[2], (*rect)[3]});
    }

    // Covers a form held directly in the catalog. The catalog is then read again, and if its entry
    // is a reference, the flags are set in the object it names. One of the two applies, depending
    // on how the form is held.
    if (auto stored = set_direct_acroform_sig_flags(document, catalog); !stored) {
        return std::unexpected(stored.error());
    }
    const std::optional<cos::Dictionary> catalog_dict =
        dictionary_copy(*cos::get_object(document, catalog.number));
    const std::optional<cos::Object> form =
        catalog_dict ? acroform_entry(*catalog_dict) : std::nullopt;
    if (form && form->as_ref()) {
        if (auto stored = set_sig_flags(document, *form->as_ref()); !stored) {
            return std::unexpected(stored.error());
        }
    }
    return target;
}

// Adds the field object first, since its number is needed for the entries in /Annots and /Fields,
// then updates the page's list and last the form.
SignResult<SignatureTarget> add_signature_field(cos::Document& document,
                                                const std::optional<std::string>& name,
                                                cos::Reference catalog, cos::Reference page,
                                                const Rect& rect, std::uint32_t signature_number) {
    // The tree is walked only when no name is given; a given name is used unchanged.
    const std::string field_name =
        name ? *name : unused_signature_name(field_name_set(list_signature_fields(document)));
    cos::Dictionary field;
    cos::dict_set(field, "Type", cos::name_object("Annot"));
    cos::dict_set(field, "Subtype", cos::name_object("Widget"));
    cos::dict_set(field, "FT", cos::name_object("Sig"));
    cos::dict_set(field, "T", cos::Object(cos::text_string_object(field_name)));
    // The field is created already signed, so set_signature_value() is not needed on this path.
    cos::dict_set(field, "V", reference_to(signature_number));
    cos::Array rect_array;
    for (double v : rect) rect_array.push_back(cos::Object::real(v));
    cos::dict_set(field, "Rect", cos::Object(std::move(rect_array)));
    cos::dict_set(field, "P", cos::Object(page));
    // Annotation flags: 4 for print plus 128 for locked makes 132.
    cos::dict_set(field, "F", cos::Object::integer(132));
    const std::uint32_t number = cos::add_object(document, std::move(field));
    const cos::Object field_ref = reference_to(number);

    const std::optional<cos::Dictionary> page_dict =
        dictionary_copy(*cos::get_object(document, page.number));
    // Points into page_dict, which therefore has to outlive both branches below.
    const cos::Object* annots = page_dict ? cos::dict_get(*page_dict, "Annots") : nullptr;
    // A list in an object of its own is extended there, and the page is not stored again. If that
    // object is no array, a new list with just this field takes its place.
    if (annots && annots->as_ref()) {
        const cos::Reference list = *annots->as_ref();
        const cos::SharedObject old = cos::get_object(document, list.number);
        cos::Array elements = old->as_array() ? *old->as_array() : cos::Array{};
        elements.push_back(field_ref);
        cos::set_object(document, list.number, list.generation, cos::Object(std::move(elements)));
    } else {
        // A direct list is copied and extended, and a missing one starts empty; either way the
        // page has to be stored again to hold it.
        cos::Array elements = annots && annots->as_array() ? *annots->as_array() : cos::Array{};
        elements.push_back(field_ref);
        if (auto stored = set_page_annots(document, page, std::move(elements)); !stored) {
            return std::unexpected(stored.error());
        }
    }

    const std::optional<cos::Dictionary> catalog_dict =
        dictionary_copy(*cos::get_object(document, catalog.number));
    const std::optional<cos::Object> form_entry =
        catalog_dict ? acroform_entry(*catalog_dict) : std::nullopt;
    const cos::Reference* form_ref = form_entry ? form_entry->as_ref() : nullptr;
    // Stays empty when the catalog has no form, or when the entry leads to no dictionary, so a
    // form is built from nothing in those cases.
    cos::Dictionary form;
    if (form_ref) {
        form = dictionary_copy(*cos::get_object(document, form_ref->number))
                   .value_or(cos::Dictionary{});
    } else if (form_entry && form_entry->as_dict()) {
        form = *form_entry->as_dict();
    }
    // Existing fields are copied before the new one is appended, so they stay in the form. A list
    // behind a reference ends up directly in the form: a list object holding 5 0 R becomes [5 0 R
    // 12 0 R] when the new field is number 12.
    cos::Array fields;
    if (const cos::Object* entry = cos::dict_get(form, "Fields")) {
        if (entry->as_array()) {
            fields = *entry->as_array();
        } else if (entry->as_ref()) {
            const cos::SharedObject list = cos::get_object(document, entry->as_ref()->number);
            if (list->as_array()) fields = *list->as_array();
        }
    }
    fields.push_back(field_ref);
    cos::dict_set(form, "Fields", cos::Object(std::move(fields)));
    // Set in the copy before it is stored, so a direct and a referenced form are both covered.
    cos::dict_set(form, "SigFlags", cos::Object::integer(3));
    // A referenced form goes back under its own number, so the catalog's entry still fits. A
    // direct or new one can only be stored through the catalog.
    if (form_ref) {
        const cos::Object old = *cos::get_object(document, form_ref->number);
        cos::Object stored = cos::clone_object(old);
        // Only the dictionary is swapped, so a form that is a stream keeps its data.
        if (stored.as_stream()) {
            stored.as_stream()->dict = std::move(form);
        } else {
            stored = cos::Object(std::move(form));
        }
        cos::set_object(document, form_ref->number, form_ref->generation, std::move(stored));
    } else if (auto stored = set_catalog_acroform(document, catalog, std::move(form)); !stored) {
        return std::unexpected(stored.error());
    }
    // Field and widget are one object here, so its number serves as the widget, and the rectangle
    // is returned as it was given.
    return SignatureTarget{cos::Reference{number, 0}, rect};
}

}  // namespace ts::sign
