/*
 * Strips the XFA from a PDF form in place. remove_xfa works on copies of the catalog and the
 * AcroForm: it first gathers what the report needs while the XFA and the private field keys are
 * still there, then cleans the fields, writes both dictionaries back and at last marks the packet
 * streams deleted. FieldWalk finds the fields. To count the values no field showed, the data tree
 * is compared with the set of data paths the fields resolve to, both written by data_path_key.
 */
#include "xfa/remove_xfa.hpp"

#include <array>
#include <unordered_map>
#include <unordered_set>

#include "base/white_space.hpp"
#include "cos/object_dictionary.hpp"
#include "xfa/form_access.hpp"
#include "xfa/form_state.hpp"
#include "xfa/packet_names.hpp"
#include "xfa/packets.hpp"
#include "xfa/template_parser.hpp"

namespace ts::xfa {

namespace {

// Bounds the memory of the walk; fields already pending when it is reached are still visited.
constexpr std::size_t kMaxFieldObjects = 1'000'000;
constexpr std::array<std::string_view, 4> kFieldKeys{"TSSom", "TSXfaClick", "TSXfaImage",
                                                     "TSItems"};

// Every field and widget object reached from /Fields through /Kids, each
// once, without recursion (a cycle of /Kids ends).
class FieldWalk {
  public:
    explicit FieldWalk(const cos::Document& document) : document_(document) {}

    void enter_items(const cos::Dictionary& dict, std::string_view key) {
        const cos::Object* value = cos::dict_get(dict, key);
        if (value == nullptr) return;
        // The array may be an object of its own, so it is resolved first; anything but an array
        // counts as no items.
        const cos::SharedObject items = cos::resolve_object(document_, *value);
        const cos::Array* array = items->as_array();
        if (array == nullptr) return;
        for (const cos::Object& item : *array) {
            const cos::Reference* ref = item.as_ref();
            // Direct items have no object number to be written back under, so only references are
            // followed.
            if (ref == nullptr || met_.size() >= kMaxFieldObjects) continue;
            // One number for the pair: object 5 with generation 0 gives 327680, with generation 1
            // 327681. The widening comes before the shift, so high object numbers lose no bits.
            const std::uint64_t key_of = (std::uint64_t{ref->number} << 16) | ref->generation;
            // Marked when queued, not when visited, so a kid listed twice is never pending twice.
            if (met_.insert(key_of).second) pending_.push_back(*ref);
        }
    }

    std::optional<cos::Reference> next() {
        if (pending_.empty()) return std::nullopt;
        const cos::Reference ref = pending_.back();
        pending_.pop_back();
        return ref;
    }

  private:
    const cos::Document& document_;
    std::unordered_set<std::uint64_t> met_;
    std::vector<cos::Reference> pending_;
};

std::expected<void, XfaError> strip_field_keys(cos::Document& document, const cos::Dictionary& form,
                                               XfaRemovalReport& report) {
    FieldWalk walk(document);
    walk.enter_items(form, "Fields");
    while (std::optional<cos::Reference> ref = walk.next()) {
        const cos::SharedObject object = cos::get_object(document, ref->number);
        const cos::Dictionary* dict = dictionary_of(*object);
        if (dict == nullptr) continue;
        // Counted before the removal below takes away the keys these fields are known by.
        if (cos::dict_contains(*dict, "TSXfaClick")) ++report.script_buttons;
        if (cos::dict_contains(*dict, "TSXfaImage")) ++report.image_fields;
        // The keys present are collected first, so that a field without any is not rewritten and
        // stays out of the changed objects.
        std::vector<std::string_view> held;
        for (std::string_view key : kFieldKeys) {
            if (cos::dict_contains(*dict, key)) held.push_back(key);
        }
        if (!held.empty()) {
            report.field_keys_removed += held.size();
            cos::Object copy = *cos::get_object(document, ref->number);
            cos::Dictionary* changed = dictionary_of(copy);
            if (changed == nullptr) {
                return std::unexpected(
                    XfaError(XfaError::Pdf{cos::PdfError::not_dictionary(*ref)}));
            }
            for (std::string_view key : held) cos::dict_remove(*changed, key);
            cos::set_object(document, ref->number, ref->generation, std::move(copy));
        }
        // Read from the dictionary as it was before the rewrite; /Kids is not among the removed
        // keys, so both hold the same kids.
        walk.enter_items(*dict, "Kids");
    }
    return {};
}

// Takes /UR3 and /UR out of /Perms; the rest of /Perms stays, directly in
// the catalog.
void remove_usage_rights(const cos::Document& document, cos::Dictionary& catalog,
                         XfaRemovalReport& report) {
    const cos::Object* perms = cos::dict_get(catalog, "Perms");
    if (perms == nullptr) return;
    const cos::SharedObject resolved = cos::resolve_object(document, *perms);
    const cos::Dictionary* dict = dictionary_of(*resolved);
    if (dict == nullptr ||
        (!cos::dict_contains(*dict, "UR3") && !cos::dict_contains(*dict, "UR"))) {
        return;
    }
    cos::Dictionary kept = *dict;
    cos::dict_remove(kept, "UR3");
    cos::dict_remove(kept, "UR");
    report.usage_rights_removed = true;
    // An emptied /Perms goes altogether: << /UR3 1 >> leaves nothing, while << /UR3 1 /DocMDP 2 >>
    // leaves /DocMDP.
    if (kept.empty()) {
        cos::dict_remove(catalog, "Perms");
    } else {
        cos::dict_set(catalog, "Perms", cos::Object(std::move(kept)));
    }
}

// Packets are streams: an /XFA that names the catalog, the AcroForm or any
// other dictionary (damaged or hostile files) must not take it along.
void delete_objects(cos::Document& document, const std::vector<cos::Reference>& objects,
                    std::uint32_t catalog, std::optional<std::uint32_t> form) {
    for (const cos::Reference& ref : objects) {
        // With an AcroForm directly in the catalog, form is empty and the second comparison is
        // false for every number.
        if (ref.number == catalog || ref.number == form) continue;
        if (cos::get_object(document, ref.number)->as_stream() == nullptr) continue;
        // A freed object number moves to the next generation, 3 to 4. 65535 is the highest there
        // is and stays, as one more would wrap to 0 in 16 bits.
        const std::uint16_t generation = ref.generation == 65535 ? 65535 : ref.generation + 1;
        document.changed_objects[ref.number] = cos::ChangedEntry::deleted(generation);
    }
}

// Non-blank data values no laid-out field shows; none when the packets,
// the datasets or the template cannot be read.
std::optional<std::uint64_t> values_not_shown(const cos::Document& document) {
    auto packets = read_xfa_packets(document);
    // Three ways to have no text: the reading failed, there are no packets, or they hold nothing.
    if (!packets || !*packets || (*packets)->xdp_text.empty()) return std::nullopt;
    const std::optional<XfaDataNode> data = parse_xfa_datasets((*packets)->xdp_text);
    if (!data) return std::nullopt;
    const std::expected<XfaTemplate, XfaError> form_template =
        parse_xfa_template((*packets)->xdp_text);
    if (!form_template) return std::nullopt;
    // A field names its node in the template; the resolver turns that into the path of the data it
    // shows, which can then be compared with the paths in the data tree.
    SomPathResolver resolver(form_template->root);
    DataPathSet shown;
    for (const auto& [som, name] : collect_acroform_fields(document)) {
        shown.insert(data_path_key(resolver.resolve(som)));
    }
    std::uint64_t counter = 0;
    std::vector<SomSegment> path;
    count_unshown_values(*data, shown, path, counter, 0);
    return counter;
}

}  // namespace

// The length comes before the name so that no name can imitate a path: the steps a[0], b[2] give
// 1:a[0]1:b[2], while a single step named a[0]1:b with index 2 gives 7:a[0]1:b[2].
std::string data_path_key(const std::vector<SomSegment>& path) {
    std::string key;
    for (const SomSegment& step : path) {
        key += std::to_string(step.name.size());
        key += ':';
        key += step.name;
        key += '[';
        key += std::to_string(step.index);
        key += ']';
    }
    return key;
}

void count_unshown_values(const XfaDataNode& node, const DataPathSet& shown,
                          std::vector<SomSegment>& path, std::uint64_t& counter,
                          std::size_t depth) {
    if (depth > 64) return;
    // Indexes run per name among siblings: children a, b, a become a[0], b[0], a[1].
    std::unordered_map<std::string_view, std::uint64_t> occurrences;
    for (const XfaDataNode& child : node.children) {
        path.push_back({child.name, occurrences[child.name]++});
        // Only leaves count; text that stands beside child nodes is passed over.
        if (!child.children.empty()) {
            count_unshown_values(child, shown, path, counter, depth + 1);
        } else if (!base::trim_white_space(child.text).empty() &&
                   (shown.empty() || !shown.contains(data_path_key(path)))) {
            // With an empty set each non-blank leaf counts, and no key has to be built for it.
            ++counter;
        }
        // Gives the path back as it came, so the next sibling starts from the same parent.
        path.pop_back();
    }
}

std::expected<XfaRemovalReport, XfaError> remove_xfa(cos::Document& document) {
    XfaRemovalReport report;
    // The early returns from here to the /XFA check all come before the first write, so such a
    // document stays as it was.
    const std::optional<cos::Reference> root = cos::trailer_root_ref(document.trailer);
    if (!root) return report;
    // A copy: the changes reach the document only through set_object further down.
    cos::Object catalog_object = *cos::get_object(document, root->number);
    cos::Dictionary* catalog = dictionary_of(catalog_object);
    if (catalog == nullptr) return report;
    const cos::Object* form_entry = cos::dict_get(*catalog, "AcroForm");
    if (form_entry == nullptr) return report;
    const bool form_by_reference = form_entry->as_ref() != nullptr;
    const cos::Reference form_ref = form_by_reference ? *form_entry->as_ref() : cos::Reference{};
    cos::Object form_object = *cos::resolve_object(document, *form_entry);
    cos::Dictionary* form = dictionary_of(form_object);
    if (form == nullptr) return report;
    const cos::Object* xfa_entry = cos::dict_get(*form, "XFA");
    if (xfa_entry == nullptr) return report;

    // Must run before strip_field_keys, which takes away the /TSSom the fields are matched by.
    report.values_not_shown = values_not_shown(document);
    if (std::optional<XfaLayoutInfo> layout = read_xfa_layout_warnings(document)) {
        report.layout_warnings = std::move(layout->warnings);
    }
    // xfa_entry points into the form copy, so it has to be used before /XFA is removed from that
    // copy below.
    XfaPacketObjects packets = xfa_packet_objects(document, *xfa_entry);
    report.packet_names = std::move(packets.names);

    for (std::string_view key : {"XFA", "NeedsRendering", "TSXfaLayout", "TSXfaOverrides"}) {
        cos::dict_remove(*form, key);
    }
    if (auto stripped = strip_field_keys(document, *form, report); !stripped) {
        return std::unexpected(stripped.error());
    }
    // An AcroForm with a number is stored under it; a direct one goes back into the catalog copy,
    // and so before the catalog is stored.
    if (form_by_reference) {
        cos::set_object(document, form_ref.number, form_ref.generation, std::move(form_object));
    } else {
        cos::dict_set(*catalog, "AcroForm", cos::Object(std::move(*form)));
    }
    cos::dict_remove(*catalog, "NeedsRendering");
    remove_usage_rights(document, *catalog, report);
    cos::set_object(document, root->number, root->generation, std::move(catalog_object));
    // Comes last, so a failure while stripping the fields leaves the packets in place.
    delete_objects(document, packets.objects, root->number,
                   form_by_reference ? std::optional(form_ref.number) : std::nullopt);
    return report;
}

}  // namespace ts::xfa
