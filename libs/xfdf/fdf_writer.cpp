#include "xfdf/fdf_writer.hpp"

#include <fmt/format.h>

#include <array>
#include <set>

#include "cos/object_dictionary.hpp"
#include "cos/page_tree.hpp"
#include "cos/writer.hpp"
#include "forms/field_tree.hpp"
#include "forms/names.hpp"
#include "xfdf/comment_subtypes.hpp"

namespace ts::xfdf {
namespace {

constexpr std::uint64_t kValueCharge = 330;
constexpr std::uint64_t kSlotCharge = 100;
constexpr std::string_view kValuesLimit = "100,000 values";
constexpr std::string_view kDataLimit = "64 MiB data";
constexpr std::string_view kObjectsLimit = "100,000 objects";

// Keys of a comment that tie it to the source document and are not exported.
constexpr std::array<std::string_view, 7> kDroppedCommentKeys = {"P",     "AP",    "FS",    "IRT",
                                                                 "Sound", "Popup", "Parent"};

FormDataError limit(std::string_view name) { return FormDataError::ExportLimit{std::string(name)}; }

FormDataResult<void> charge_bytes(FdfExportState& state, std::uint64_t bytes) {
    if (state.bytes_left < bytes) return std::unexpected(limit(kDataLimit));
    state.bytes_left -= bytes;
    return {};
}

FormDataResult<void> charge_values(FdfExportState& state, std::uint64_t values) {
    if (state.values_left < values) return std::unexpected(limit(kValuesLimit));
    state.values_left -= values;
    return {};
}

void append_object(std::string& out, const cos::Object& object) {
    cos::Bytes bytes;
    // Only strings, names and arrays of strings are written here: never a
    // stream, so writing cannot fail.
    (void)cos::write_object(object, bytes);
    out.append(bytes.begin(), bytes.end());
}

// The dictionary's /Type, followed through references; none when the chain
// breaks or loops.
FormDataResult<const cos::Object*> dictionary_type(FdfExportState& state,
                                                   const cos::Dictionary& dict,
                                                   cos::SharedObject& holder) {
    const cos::Object* type = cos::dict_get(dict, "Type");
    std::set<cos::Reference> seen;
    int followed = 0;
    while (type != nullptr && type->as_ref() != nullptr) {
        const cos::Reference ref = *type->as_ref();
        if (cos::object_generation(state.source, ref.number) != ref.generation) return nullptr;
        if (!seen.insert(ref).second) return nullptr;
        if (++followed > kFdfTypeReferenceLimit) {
            return std::unexpected(limit("64 Type reference levels"));
        }
        holder = cos::get_object(state.source, ref.number);
        type = holder.get();
    }
    return type;
}

struct RecordedComment {
    std::size_t page_index = 0;
    std::size_t position = 0;  // in the page's /Annots array
    std::optional<cos::Reference> reference;
};

cos::SharedObject annots_array(const cos::Document& document, const cos::PageEntry& page) {
    const cos::Object* annots = cos::dict_get(page.dict, "Annots");
    if (annots == nullptr) return nullptr;
    cos::SharedObject list = cos::resolve_object(document, *annots);
    return list->as_array() ? list : nullptr;
}

FormDataResult<std::vector<RecordedComment>> record_comments(
    const cos::Document& document, const std::vector<cos::PageEntry>& pages) {
    std::vector<RecordedComment> comments;
    for (std::size_t page_index = 0; page_index < pages.size(); ++page_index) {
        const cos::SharedObject list = annots_array(document, pages[page_index]);
        if (!list) continue;
        const cos::Array& array = *list->as_array();
        for (std::size_t position = 0; position < array.size(); ++position) {
            const cos::SharedObject annotation = cos::resolve_object(document, array[position]);
            const cos::Dictionary* dict = dictionary_of(*annotation);
            if (dict == nullptr) continue;
            const cos::Object* subtype = cos::dict_get(*dict, "Subtype");
            if (subtype == nullptr || subtype->as_name() == nullptr ||
                !comment_element(subtype->as_name()->bytes)) {
                continue;
            }
            if (comments.size() == kFdfCommentLimit) {
                return std::unexpected(limit("100,000 comments"));
            }
            RecordedComment comment{page_index, position, std::nullopt};
            if (const cos::Reference* ref = array[position].as_ref()) comment.reference = *ref;
            comments.push_back(comment);
        }
    }
    return comments;
}

FormDataResult<void> write_fields(FdfExportState& state, std::string& catalog) {
    catalog += "/Fields [";
    for (const forms::FormField& field : forms::read_form_fields(state.source).fields) {
        if (field.kind == forms::FieldKind::PushButton ||
            field.kind == forms::FieldKind::Signature) {
            continue;
        }
        const bool list = field.kind == forms::FieldKind::List && field.value.size() >= 2;
        if (auto charged = charge_values(state, 3 + (list ? field.value.size() : 0)); !charged) {
            return charged;
        }
        std::uint64_t bytes = 8 * field.name.size() + 100;
        for (const std::string& value : field.value) bytes += 8 * value.size() + 100;
        if (auto charged = charge_bytes(state, bytes); !charged) return charged;

        cos::Object value;
        if (field.kind == forms::FieldKind::CheckBox || field.kind == forms::FieldKind::Radio) {
            value = cos::name_object(
                forms::decode_name_escapes(field.value.empty() ? "Off" : field.value.front()));
        } else if (list) {
            cos::Array items;
            for (const std::string& text : field.value)
                items.emplace_back(cos::text_string_object(text));
            value = cos::Object(std::move(items));
        } else {
            value = cos::text_string_object(field.value.empty() ? "" : field.value.front());
        }
        catalog += "<< /T ";
        append_object(catalog, cos::text_string_object(field.name));
        catalog += " /V ";
        append_object(catalog, value);
        catalog += " >> ";
    }
    catalog += "] ";
    return {};
}

FormDataResult<void> write_comments(FdfExportState& state, std::string& catalog) {
    const std::vector<cos::PageEntry> pages = cos::collect_pages(state.source);
    auto recorded = record_comments(state.source, pages);
    if (!recorded) return std::unexpected(recorded.error());
    const std::vector<RecordedComment>& comments = *recorded;

    for (std::size_t k = 0; k < comments.size(); ++k) {
        if (state.objects.size() >= kFdfObjectLimit) return std::unexpected(limit(kObjectsLimit));
        if (auto charged = charge_bytes(state, kSlotCharge); !charged) return charged;
        state.objects.emplace_back();
        if (comments[k].reference) {
            state.reference_map.emplace(*comments[k].reference, static_cast<std::uint32_t>(k + 2));
        }
    }
    std::size_t cached_page = pages.size();
    cos::SharedObject list;
    for (std::size_t k = 0; k < comments.size(); ++k) {
        const RecordedComment& comment = comments[k];
        // Resolving a direct /Annots copies it: once per page, not per comment.
        if (cached_page != comment.page_index) {
            cached_page = comment.page_index;
            list = annots_array(state.source, pages[comment.page_index]);
        }
        if (!list || comment.position >= list->as_array()->size()) {
            return std::unexpected(FormDataError::Unreadable{"FDF annotation slot is missing"});
        }
        const cos::Object& element = (*list->as_array())[comment.position];
        const cos::SharedObject annotation = cos::resolve_object(state.source, element);
        const cos::Dictionary* source = dictionary_of(*annotation);
        if (source == nullptr) {
            return std::unexpected(FormDataError::Unreadable{"FDF comment is not a dictionary"});
        }
        if (auto charged = charge_values(state, 1); !charged) return charged;
        if (auto charged = charge_bytes(state, kValueCharge); !charged) return charged;
        cos::Dictionary copy;
        for (const cos::DictEntry& entry : source->entries) {
            if (std::ranges::find(kDroppedCommentKeys, entry.key) != kDroppedCommentKeys.end()) {
                continue;
            }
            if (auto copied = copy_fdf_entry(state, copy, entry.key, entry.value, 1); !copied) {
                return copied;
            }
        }
        if (auto irt = cos::dict_get_ref(*source, "IRT")) {
            // Comments hold the numbers 2 to count + 1; anything else the
            // map names is a copied object, not a comment.
            const auto target = state.reference_map.find(*irt);
            if (target != state.reference_map.end() && target->second < comments.size() + 2 &&
                target->second != k + 2) {
                cos::dict_set(copy, "IRT", cos::Object(cos::Reference{target->second, 0}));
            }
        }
        cos::dict_set(copy, "Page",
                      cos::Object::integer(static_cast<std::int64_t>(comment.page_index)));
        if (k >= state.objects.size()) {
            return std::unexpected(FormDataError::Unreadable{"FDF comment slot is missing"});
        }
        state.objects[k] = cos::Object(std::move(copy));
    }
    catalog += "/Annots [";
    for (std::size_t k = 0; k < comments.size(); ++k) catalog += fmt::format("{} 0 R ", k + 2);
    catalog += "] ";
    return {};
}

FormDataResult<void> copy_pending(FdfExportState& state) {
    for (std::size_t i = 0; i < state.pending.size(); ++i) {
        const FdfPending pending = state.pending[i];
        if (pending.position >= state.objects.size()) {
            return std::unexpected(FormDataError::Unreadable{"FDF object slot is missing"});
        }
        cos::Object copy;
        if (cos::object_generation(state.source, pending.source.number) ==
            pending.source.generation) {
            auto loaded = cos::load_object(state.source, pending.source.number);
            if (!loaded && loaded.error().kind != cos::PdfError::Kind::MissingObject) {
                return std::unexpected(loaded.error());
            }
            if (loaded) {
                const cos::Object& object = **loaded;
                if (const cos::Stream* stream = object.as_stream()) {
                    if (auto charged = charge_bytes(state, stream->raw_bytes().size()); !charged) {
                        return std::unexpected(charged.error());
                    }
                    auto dict = copy_fdf_dictionary(state, stream->dict, 0);
                    if (!dict) return std::unexpected(dict.error());
                    cos::Stream copied = *stream;
                    copied.dict = std::move(*dict);
                    copied.resolved_filters.reset();
                    copy = cos::Object(std::move(copied));
                } else {
                    auto copied = copy_fdf_value(state, object, 0);
                    if (!copied) return std::unexpected(copied.error());
                    copy = std::move(*copied);
                }
            }
        }
        state.objects[pending.position] = std::move(copy);
    }
    return {};
}

FormDataResult<cos::Bytes> write_file(const FdfExportState& state, std::string_view catalog) {
    cos::Bytes out;
    cos::append(out, "%FDF-1.2\n%\xE2\xE3\xCF\xD3\n");
    std::vector<std::size_t> offsets;
    offsets.push_back(out.size());
    cos::append(out, "1 0 obj\n");
    cos::append(out, catalog);
    cos::append(out, "\nendobj\n");
    for (std::size_t i = 0; i < state.objects.size(); ++i) {
        offsets.push_back(out.size());
        auto written =
            cos::write_indirect_object(static_cast<std::uint32_t>(i + 2), 0, state.objects[i], out);
        if (!written) return std::unexpected(written.error());
    }
    const std::size_t xref = out.size();
    cos::append(out, fmt::format("xref\n0 {}\n0000000000 65535 f \n", state.objects.size() + 2));
    for (std::size_t offset : offsets) cos::append(out, fmt::format("{:010} 00000 n \n", offset));
    cos::append(out, fmt::format("trailer\n<< /Root 1 0 R >>\nstartxref\n{}\n%%EOF\n", xref));
    return out;
}

}  // namespace

FormDataResult<void> copy_fdf_entry(FdfExportState& state, cos::Dictionary& target,
                                    std::string_view key, const cos::Object& value, int depth) {
    if (auto charged = charge_bytes(state, 3 * key.size() + 2); !charged) return charged;
    auto copied = copy_fdf_value(state, value, depth);
    if (!copied) return std::unexpected(copied.error());
    cos::dict_set(target, key, std::move(*copied));
    return {};
}

FormDataResult<cos::Dictionary> copy_fdf_dictionary(FdfExportState& state,
                                                    const cos::Dictionary& dictionary, int depth) {
    if (state.values_left < dictionary.entries.size()) {
        return std::unexpected(limit(kValuesLimit));
    }
    cos::Dictionary copy;
    for (const cos::DictEntry& entry : dictionary.entries) {
        if (auto copied = copy_fdf_entry(state, copy, entry.key, entry.value, depth + 1); !copied) {
            return std::unexpected(copied.error());
        }
    }
    return copy;
}

FormDataResult<cos::Object> copy_fdf_value(FdfExportState& state, const cos::Object& value,
                                           int depth) {
    if (depth > kFdfNestingLimit) return std::unexpected(limit("64 direct nesting levels"));
    if (auto charged = charge_values(state, 1); !charged) return std::unexpected(charged.error());
    if (auto charged = charge_bytes(state, kValueCharge); !charged) {
        return std::unexpected(charged.error());
    }
    switch (value.kind()) {
        case cos::ObjectKind::Null:
        case cos::ObjectKind::Boolean:
        case cos::ObjectKind::Integer:
        case cos::ObjectKind::Real:
            return value;
        case cos::ObjectKind::String:
            if (auto charged = charge_bytes(state, 4 * value.as_string()->bytes.size()); !charged) {
                return std::unexpected(charged.error());
            }
            return value;
        case cos::ObjectKind::Name:
            if (auto charged = charge_bytes(state, 3 * value.as_name()->bytes.size()); !charged) {
                return std::unexpected(charged.error());
            }
            return value;
        case cos::ObjectKind::Array: {
            const cos::Array& array = *value.as_array();
            if (state.values_left < array.size()) return std::unexpected(limit(kValuesLimit));
            cos::Array copy;
            copy.reserve(array.size());
            for (const cos::Object& item : array) {
                auto copied = copy_fdf_value(state, item, depth + 1);
                if (!copied) return copied;
                copy.push_back(std::move(*copied));
            }
            return cos::Object(std::move(copy));
        }
        case cos::ObjectKind::Dictionary: {
            const cos::Dictionary& dict = *value.as_dict();
            cos::SharedObject holder;
            auto type = dictionary_type(state, dict, holder);
            if (!type) return std::unexpected(type.error());
            // Pages are never exported: a comment's way to a page ends in null.
            if (*type != nullptr && ((*type)->is_name("Page") || (*type)->is_name("Pages"))) {
                return cos::Object::null();
            }
            auto copy = copy_fdf_dictionary(state, dict, depth);
            if (!copy) return std::unexpected(copy.error());
            return cos::Object(std::move(*copy));
        }
        case cos::ObjectKind::Stream:
            return std::unexpected(
                FormDataError::Unreadable{"FDF export encountered a direct stream"});
        case cos::ObjectKind::Reference: {
            const cos::Reference ref = *value.as_ref();
            if (auto mapped = state.reference_map.find(ref); mapped != state.reference_map.end()) {
                return cos::Object(cos::Reference{mapped->second, 0});
            }
            if (state.objects.size() >= kFdfObjectLimit) {
                return std::unexpected(limit(kObjectsLimit));
            }
            if (auto charged = charge_bytes(state, kSlotCharge); !charged) {
                return std::unexpected(charged.error());
            }
            const std::size_t position = state.objects.size();
            state.objects.emplace_back();
            const auto number = static_cast<std::uint32_t>(position + 2);
            state.reference_map.emplace(ref, number);
            state.pending.push_back(FdfPending{ref, position});
            return cos::Object(cos::Reference{number, 0});
        }
    }
    return cos::Object::null();
}

FormDataResult<cos::Bytes> export_fdf(const cos::Document& document, bool include_comments,
                                      bool include_fields, std::string_view href) {
    if (href.size() > kFdfHrefLimit) return std::unexpected(limit(kDataLimit));
    FdfExportState state(document);
    state.bytes_left -= 8 * href.size();
    std::string catalog = "<< /FDF << ";
    if (include_fields) {
        if (auto written = write_fields(state, catalog); !written) {
            return std::unexpected(written.error());
        }
    }
    if (include_comments) {
        if (auto written = write_comments(state, catalog); !written) {
            return std::unexpected(written.error());
        }
    }
    catalog += "/F ";
    append_object(catalog, cos::text_string_object(href));
    catalog += " >> >>";
    if (auto copied = copy_pending(state); !copied) return std::unexpected(copied.error());
    return write_file(state, catalog);
}

}  // namespace ts::xfdf
