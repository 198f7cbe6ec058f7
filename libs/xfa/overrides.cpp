/*
 * Moves two maps of path to word between memory and the AcroForm dictionary, and lays them onto a
 * copy of a template. Reading skips whatever is missing or of the wrong type, while writing
 * replaces the stored entry as a whole. Words stay plain text until they are applied, so an
 * unknown word is stored unchanged and becomes the default only then. A key takes effect only if
 * it equals the path that the walk builds for a node.
 */
#include "xfa/overrides.hpp"

#include "base/utf8.hpp"
#include "cos/object_dictionary.hpp"
#include "xfa/acroform_store.hpp"
#include "xfa/form_access.hpp"
#include "xfa/script_tree.hpp"
#include "xfa/sibling_indices.hpp"
#include "xfa/template_reading.hpp"

namespace ts::xfa {

namespace {

// The root counts as 0, so 65 levels are walked; the limit bounds the recursion.
constexpr std::size_t kMaxOverrideDepth = 64;

void read_override_map(const cos::Document& document, const cos::Dictionary& stored,
                       std::string_view key, std::map<std::string, std::string>& into) {
    const cos::Object* entry = cos::dict_get(stored, key);
    if (entry == nullptr) return;
    const cos::SharedObject inner = cos::resolve_object(document, *entry);
    const cos::Dictionary* dict = inner ? cos::dictionary_of(*inner) : nullptr;
    if (dict == nullptr) return;
    std::size_t looked_at = 0;
    for (const cos::DictEntry& item : dict->entries) {
        // Entries that are skipped below count too, so the limit is on entries looked at, not on
        // strings kept.
        if (looked_at++ == kMaxStoredOverrides) break;
        // The value is not resolved, so a reference is skipped even if it leads to a string.
        const cos::PdfString* text = item.value.as_string();
        if (text == nullptr) continue;
        // Keys that become equal after lossy decoding share one slot, and the last one wins.
        into.insert_or_assign(base::utf8_lossy(item.key), cos::decode_text_string(text->bytes));
    }
}

cos::Dictionary stored_map(const std::map<std::string, std::string>& map) {
    cos::Dictionary dict;
    std::size_t written = 0;
    for (const auto& [path, value] : map) {
        // The map is sorted, so beyond the limit the keys latest in byte order are the ones
        // dropped.
        if (written++ == kMaxStoredOverrides) break;
        dict.entries.push_back(cos::DictEntry{path, cos::Object(cos::text_string_object(value))});
    }
    return dict;
}

struct OverrideWalk {
    const XfaOverrides& overrides;

    // A path without an entry keeps the template's presence, but an entry with an unknown word
    // sets Visible.
    void set_presence(const std::string& path, XfaCommon& props) const {
        const auto found = overrides.presence.find(path);
        if (found != overrides.presence.end()) props.presence = presence_from_text(found->second);
    }

    void walk(std::vector<XfaNode>& children, const std::string& parent, std::size_t depth) const {
        if (depth > kMaxOverrideDepth) return;
        // Indices count among siblings of the same name: two fields named r become r[0] and r[1].
        const std::vector<std::uint64_t> indices = same_name_indices(children);
        for (std::size_t i = 0; i < children.size(); ++i) {
            XfaNode& child = children[i];
            std::optional<std::string> name = child.props().name;
            // Unnamed fields and groups go by a fixed word, while other unnamed nodes pass the
            // missing name on to som_child_path.
            if (!name && child.kind() == XfaNodeKind::Field) name = "field";
            if (!name && child.kind() == XfaNodeKind::ExclGroup) name = "group";
            const std::string path = som_child_path(parent, name, indices[i]);
            set_presence(path, child.props());
            if (auto* subform = std::get_if<XfaSubform>(&child.record)) {
                walk(subform->children, path, depth + 1);
            } else if (auto* area = std::get_if<XfaArea>(&child.record)) {
                walk(area->children, path, depth + 1);
            } else if (auto* field = std::get_if<XfaField>(&child.record)) {
                const auto found = overrides.access.find(path);
                if (found != overrides.access.end())
                    field->access = access_from_text(found->second);
            } else if (auto* group = std::get_if<XfaExclGroup>(&child.record)) {
                // Members are held in fields, not in a child list, so they need their own pass.
                // They take presence only; access is not looked up for them.
                const std::vector<std::uint64_t> member_indices = same_name_indices(group->fields);
                for (std::size_t m = 0; m < group->fields.size(); ++m) {
                    XfaField& member = group->fields[m];
                    const std::string member_path = som_child_path(
                        path, member.props.name.value_or("field"), member_indices[m]);
                    set_presence(member_path, member.props);
                }
            }
        }
    }
};

}  // namespace

XfaPresence presence_from_text(std::string_view text) {
    const std::string_view word = trimmed(text);
    if (word == "hidden") return XfaPresence::Hidden;
    if (word == "inactive") return XfaPresence::Inactive;
    if (word == "invisible") return XfaPresence::Invisible;
    return XfaPresence::Visible;
}

// Unlike presence, the word is not trimmed: "readOnly " gives Open.
XfaAccess access_from_text(std::string_view text) {
    if (text == "nonInteractive") return XfaAccess::NonInteractive;
    if (text == "protected") return XfaAccess::Protected;
    if (text == "readOnly") return XfaAccess::ReadOnly;
    return XfaAccess::Open;
}

XfaOverrides read_xfa_overrides(const cos::Document& document) {
    XfaOverrides overrides;
    const std::optional<AcroFormRef> form = acroform_dictionary(document);
    if (!form) return overrides;
    const cos::Object* entry = cos::dict_get(form->dictionary, "TSXfaOverrides");
    if (entry == nullptr) return overrides;
    const cos::SharedObject stored = cos::resolve_object(document, *entry);
    const cos::Dictionary* dict = stored ? cos::dictionary_of(*stored) : nullptr;
    if (dict == nullptr) return overrides;
    read_override_map(document, *dict, "Presence", overrides.presence);
    read_override_map(document, *dict, "Access", overrides.access);
    return overrides;
}

std::expected<void, XfaError> write_xfa_overrides(cos::Document& document,
                                                  const XfaOverrides& overrides) {
    const std::optional<cos::Reference> root = cos::trailer_root_ref(document.trailer);
    if (!root) return {};
    std::optional<AcroFormRef> form = acroform_dictionary(document);
    if (!form) return {};
    if (overrides.empty()) {
        cos::dict_remove(form->dictionary, "TSXfaOverrides");
    } else {
        // Built afresh, so a map that is now empty leaves no key behind from an earlier write.
        cos::Dictionary stored;
        if (!overrides.presence.empty()) {
            cos::dict_set(stored, "Presence", cos::Object(stored_map(overrides.presence)));
        }
        if (!overrides.access.empty()) {
            cos::dict_set(stored, "Access", cos::Object(stored_map(overrides.access)));
        }
        cos::dict_set(form->dictionary, "TSXfaOverrides", cos::Object(std::move(stored)));
    }
    // An AcroForm that is an object of its own is replaced under the same number and generation,
    // so references to it still hold. A direct one sits in the catalog, which then has to be
    // rewritten; only that path can return an error.
    if (form->indirect) {
        cos::set_object(document, form->reference.number, form->reference.generation,
                        cos::Object(std::move(form->dictionary)));
        return {};
    }
    auto stored = store_acroform_in_catalog(document, *root, std::move(form->dictionary));
    if (!stored) return std::unexpected(XfaError(XfaError::Pdf{std::move(stored.error())}));
    return {};
}

XfaTemplate apply_xfa_overrides(const XfaTemplate& form_template, const XfaOverrides& overrides) {
    XfaTemplate copy = form_template;
    if (overrides.empty()) return copy;
    // The root is walked as a list of one, so its own path is matched too.
    std::vector<XfaNode> top;
    top.push_back(XfaNode{std::move(copy.root)});
    OverrideWalk{overrides}.walk(top, "", 0);
    // The walk changes properties only, never the node list or a record's type, so the front is
    // still the root subform.
    copy.root = std::move(std::get<XfaSubform>(top.front().record));
    return copy;
}

}  // namespace ts::xfa
