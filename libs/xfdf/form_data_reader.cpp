/*
 * Turns the bytes of a form data file into a flat list of dotted field names with their values.
 * The leading bytes pick one of three readers: FDF and PDF share a loader for PDF objects, while
 * the fallback treats the data as UTF-8 XML and looks for an xfdf root. The FDF and XFDF walkers
 * append to one output list, parent before kids, and pass the full name down as the prefix. They
 * part ways on bad input: the FDF walk skips what it can't use, whereas the XFDF walk fails when
 * fields nest too deep.
 */
#include "xfdf/form_data_reader.hpp"

#include <fmt/format.h>

#include <set>

#include "base/utf8.hpp"
#include "base/white_space.hpp"
#include "cos/object_dictionary.hpp"
#include "cos/open.hpp"
#include "forms/field_tree.hpp"
#include "forms/names.hpp"
#include "xfdf/xml_reader.hpp"

namespace ts::xfdf {
namespace {

constexpr std::size_t kPdfHeaderWindow = 1024;

// A missing entry stays null instead of being resolved, so callers can pass the result of dict_get
// straight in and test once for both cases.
cos::SharedObject resolved(const cos::Document& document, const cos::Object* value) {
    if (value == nullptr) return nullptr;
    return cos::resolve_object(document, *value);
}

// The bytes are copied into shared storage first, so the document doesn't lean on the caller's
// span. A loading failure comes back as Unreadable with the loader's own text.
FormDataResult<cos::Document> load(std::span<const std::uint8_t> bytes) {
    auto document = cos::load_document(cos::share_bytes(cos::Bytes(bytes.begin(), bytes.end())),
                                       cos::OpenCredentials::password(), cos::kFullDecodeLimit);
    if (!document) {
        return std::unexpected(FormDataError::Unreadable{cos::pdf_error_text(document.error())});
    }
    return std::move(*document);
}

// The /FDF dictionary is required but /Fields isn't: when it is missing or no array, the result is
// an empty list and not an error.
FormDataResult<std::vector<ImportedField>> read_fdf(std::span<const std::uint8_t> bytes) {
    auto fdf = load(bytes);
    if (!fdf) return std::unexpected(fdf.error());
    auto dict = fdf_dictionary(*fdf);
    if (!dict) return std::unexpected(dict.error());
    std::vector<ImportedField> fields;
    const cos::SharedObject list = resolved(*fdf, cos::dict_get(*dict, "Fields"));
    if (list && list->as_array()) collect_fdf_fields(*fdf, *list->as_array(), "", fields, 0);
    return fields;
}

// Push buttons and signatures are left out. Other fields are listed even when they hold no value,
// unlike in the two walkers, where a field without a value entry gets no record.
FormDataResult<std::vector<ImportedField>> read_pdf_form(std::span<const std::uint8_t> bytes) {
    auto document = load(bytes);
    if (!document) return std::unexpected(document.error());
    std::vector<ImportedField> fields;
    for (const forms::FormField& field : forms::read_form_fields(*document).fields) {
        if (field.kind == forms::FieldKind::PushButton ||
            field.kind == forms::FieldKind::Signature) {
            continue;
        }
        // A check box or radio field without a value reads as {"Off"}, so importing it can clear
        // the button; a text field without one keeps an empty list.
        const bool toggle =
            field.kind == forms::FieldKind::CheckBox || field.kind == forms::FieldKind::Radio;
        fields.push_back({field.name, toggle && field.value.empty()
                                          ? std::vector<std::string>{"Off"}
                                          : field.value});
    }
    return fields;
}

FormDataResult<std::vector<ImportedField>> read_xfdf(std::span<const std::uint8_t> bytes) {
    const std::string decoded = base::utf8_lossy(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    // Repeated byte order marks are dropped, then white space. Two marks, a space and a line break
    // move start to 3, 6, 7 and 8. It can't pass the end, as each step follows a match.
    std::size_t start = 0;
    while (decoded.compare(start, 3, "\xEF\xBB\xBF") == 0) start += 3;
    while (start < decoded.size()) {
        std::size_t next = start;
        // next_code_point moves next, and start follows only after white space, so the loop ends
        // on the first byte of the first other character.
        if (!base::is_white_space(base::next_code_point(decoded, next))) break;
        start = next;
    }
    const std::string_view text = std::string_view(decoded).substr(start);
    // Runs before the parser so that excessive nesting is reported as its own error, with the
    // depth, and not as NotFormData.
    if (auto nesting = check_xml_nesting(text); !nesting) return std::unexpected(nesting.error());
    const auto xml = parse_form_data_xml(text, kFormDataXmlNodeLimit);
    if (!xml) return std::unexpected(FormDataError::NotFormData{});
    const pugi::xml_node root = xml->document_element();
    // The namespace prefix is ignored but case counts: <x:xfdf> is accepted, <XFDF/> is not.
    if (!root || local_name(root) != "xfdf") return std::unexpected(FormDataError::NotFormData{});
    std::vector<ImportedField> fields;
    for (const pugi::xml_node& child : root.children()) {
        if (child.type() != pugi::node_element || local_name(child) != "fields") continue;
        if (auto walked = collect_xfdf_fields(child, "", fields, 0); !walked) {
            return std::unexpected(walked.error());
        }
        // The first fields element is the only one read; a root without one gives an empty list.
        break;
    }
    return fields;
}

// At offset 0 the four bytes "%PDF" are enough; further in, the dash is needed too.
bool is_pdf(std::span<const std::uint8_t> bytes) {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (text.starts_with("%PDF")) return true;
    // "%PDF-" must start within the first 1024 bytes and lie wholly inside the data.
    const std::size_t found = text.substr(0, kPdfHeaderWindow + 4).find("%PDF-");
    // The search covers 1028 bytes. A header starting at 1023 ends on byte 1027 and is found; one
    // starting at 1024 loses its dash to the cut.
    return found != std::string_view::npos && found < kPdfHeaderWindow;
}

std::string joined_name(std::string_view parent, std::string_view name) {
    return parent.empty() ? std::string(name) : fmt::format("{}.{}", parent, name);
}

void walk_fdf_fields(const cos::Document& fdf, const cos::Array& elements, std::string_view parent,
                     std::vector<ImportedField>& out, int depth,
                     std::set<cos::Reference>& visited) {
    // The top level has depth 0, so 33 levels are read and deeper ones are dropped without an
    // error.
    if (depth > kFdfFieldDepthLimit) return;
    for (const cos::Object& element : elements) {
        // Direct objects have no reference to remember, so this check covers indirect ones. The
        // set spans the whole walk: a field listed under two parents is reported under the first
        // one met.
        if (const cos::Reference* ref = element.as_ref(); ref && !visited.insert(*ref).second) {
            continue;  // a field met again would repeat its whole subtree
        }
        const auto dict = dictionary_copy(*cos::resolve_object(fdf, element));
        if (!dict) continue;
        const cos::SharedObject title = resolved(fdf, cos::dict_get(*dict, "T"));
        // Without a text title there is no name to prefix the kids with, so the whole subtree is
        // skipped.
        if (!title || !title->as_string()) continue;
        const std::string name =
            joined_name(parent, cos::decode_text_string(title->as_string()->bytes));
        // The presence of /V decides whether there is a record, not its type: /V 5 gives a record
        // with no values. Array items that don't resolve to strings are skipped.
        if (const cos::SharedObject value = resolved(fdf, cos::dict_get(*dict, "V"))) {
            ImportedField field{name, {}};
            if (const cos::PdfString* string = value->as_string()) {
                field.values.push_back(cos::decode_text_string(string->bytes));
            } else if (const cos::Name* name_value = value->as_name()) {
                field.values.push_back(forms::name_bytes_to_string(name_value->bytes));
            } else if (const cos::Array* array = value->as_array()) {
                for (const cos::Object& item : *array) {
                    const cos::SharedObject text = cos::resolve_object(fdf, item);
                    if (const cos::PdfString* string = text->as_string()) {
                        field.values.push_back(cos::decode_text_string(string->bytes));
                    }
                }
            }
            out.push_back(std::move(field));
        }
        const cos::SharedObject kids = resolved(fdf, cos::dict_get(*dict, "Kids"));
        if (kids && kids->as_array()) {
            walk_fdf_fields(fdf, *kids->as_array(), name, out, depth + 1, visited);
        }
    }
}

}  // namespace

FormDataResult<std::vector<ImportedField>> import_field_values(
    std::span<const std::uint8_t> bytes) {
    const std::string_view head(reinterpret_cast<const char*>(bytes.data()),
                                std::min<std::size_t>(bytes.size(), 4));
    // Tested before the PDF check, which would also accept an FDF file that has "%PDF-" near its
    // start. Fewer than four bytes, or none, end up in the XFDF reader.
    if (head == "%FDF") return read_fdf(bytes);
    if (is_pdf(bytes)) return read_pdf_form(bytes);
    return read_xfdf(bytes);
}

FormDataResult<cos::Dictionary> fdf_dictionary(const cos::Document& fdf) {
    const cos::Object* root = cos::dict_get(fdf.trailer, "Root");
    // A trailer without an indirect /Root counts as a damaged file; the later failures mean a
    // readable file of another kind.
    if (root == nullptr || root->as_ref() == nullptr) {
        return std::unexpected(FormDataError::Unreadable{"no /Root"});
    }
    const auto catalog = dictionary_copy(*cos::get_object(fdf, root->as_ref()->number));
    if (!catalog) return std::unexpected(FormDataError::NotFormData{});
    const cos::SharedObject entry = resolved(fdf, cos::dict_get(*catalog, "FDF"));
    if (!entry) return std::unexpected(FormDataError::NotFormData{});
    auto dict = dictionary_copy(*entry);
    if (!dict) return std::unexpected(FormDataError::NotFormData{});
    return std::move(*dict);
}

void collect_fdf_fields(const cos::Document& fdf, const cos::Array& elements,
                        std::string_view parent, std::vector<ImportedField>& out, int depth) {
    // The set lives for one call, so collecting the same array twice appends its fields twice.
    std::set<cos::Reference> visited;
    walk_fdf_fields(fdf, elements, parent, out, depth, visited);
}

FormDataResult<void> collect_xfdf_fields(const pugi::xml_node& element, std::string_view parent,
                                         std::vector<ImportedField>& out, int depth) {
    // Each named field leads to a call on itself, even a leaf, so the 65th nested field fails when
    // its call arrives with depth 65. Records appended before that stay in out.
    if (depth > kXfdfFieldDepthLimit) {
        return std::unexpected(FormDataError::Unreadable{
            fmt::format("XFDF fields nest more than {} deep", kXfdfFieldDepthLimit)});
    }
    for (const pugi::xml_node& child : element.children()) {
        if (child.type() != pugi::node_element || local_name(child) != "field") continue;
        const auto name = plain_attribute(child, "name");
        // A field without a name is dropped together with the fields inside it.
        if (!name) continue;
        const std::string full_name = joined_name(parent, *name);
        ImportedField field{full_name, {}};
        bool has_value = false;
        for (const pugi::xml_node& value : child.children()) {
            if (value.type() == pugi::node_element && local_name(value) == "value") {
                field.values.push_back(element_text(value));
                has_value = true;
            }
        }
        // Appended before the nested fields are walked, which puts parents first. The record is
        // moved from here, so the recursion uses full_name.
        if (has_value) out.push_back(std::move(field));
        if (auto walked = collect_xfdf_fields(child, full_name, out, depth + 1); !walked) {
            return walked;
        }
    }
    return {};
}

}  // namespace ts::xfdf
