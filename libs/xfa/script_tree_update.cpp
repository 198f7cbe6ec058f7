/*
 * Brings a built tree of script nodes up to date after the data at one path changed, without
 * building it anew where that can be avoided. update_instances_for_change first checks that the
 * path names a template field, then turns it into a data path and lets InstancePatch walk the tree
 * along it, reading the new value from the data. Rebuild tells the caller that patching was not
 * possible; Changed and Unchanged tell whether a node's value now differs.
 */
#include "xfa/script_tree.hpp"

namespace ts::xfa {

namespace {

constexpr std::size_t kMaxPatchDepth = 64;

const std::vector<XfaNode>* children_of(const XfaNode& node) {
    if (const auto* subform = std::get_if<XfaSubform>(&node.record)) return &subform->children;
    if (const auto* area = std::get_if<XfaArea>(&node.record)) return &area->children;
    return nullptr;
}

class InstancePatch {
  public:
    InstancePatch(const XfaTemplate& form_template, const XfaDataNode* data,
                  std::vector<SomSegment> segments)
        : template_(form_template),
          data_(data),
          segments_(std::move(segments)),
          resolver_(form_template.root) {}

    // False when a node on the path could not be patched.
    bool walk(js::ScriptNode& node, std::size_t k, std::size_t depth) {
        // Nodes past the limit are passed over, which does not count as a failure.
        if (depth > kMaxPatchDepth) return true;
        for (js::ScriptNode& child : node.children) {
            // The resolved path has no steps for unnamed subforms and areas, so the walk enters
            // them with the same k. With the path form1[0], b[0], a field b inside #subform and an
            // area is still matched at k = 1.
            const bool transparent =
                (child.kind == script_kind::kSubform && child.name.starts_with('#')) ||
                child.kind == script_kind::kArea;
            if (transparent) {
                if (!walk(child, k, depth + 1)) return false;
                continue;
            }
            if (k >= segments_.size() || child.name != segments_[k].name ||
                child.instance_index != segments_[k].index) {
                continue;
            }
            if (k + 1 < segments_.size()) {
                if (!walk(child, k + 1, depth + 1)) return false;
                // The loop goes on after a match, so a later node with the same name and index is
                // visited too.
                continue;
            }
            if (!patch_field(child)) return false;
        }
        return true;
    }

    bool changed() const { return changed_; }

  private:
    bool patch_field(js::ScriptNode& node) {
        if (node.kind != script_kind::kField) return false;
        const XfaField* field = find_template_field(template_, node.som_path);
        if (field == nullptr) return false;
        std::string value =
            field_value_from_data(*field, node.som_path, data_, resolver_, data_index_);
        if (value != node.value) {
            node.value = std::move(value);
            changed_ = true;
        }
        return true;
    }

    // Template and data are referred to, not owned, and the two indexes hold pointers into them,
    // so both must stay alive and unchanged during the walk.
    const XfaTemplate& template_;
    const XfaDataNode* data_;
    std::vector<SomSegment> segments_;
    SomPathResolver resolver_;
    DataPathIndex data_index_;
    bool changed_ = false;
};

}  // namespace

const XfaField* find_template_field(const XfaTemplate& form_template, std::string_view path) {
    const std::vector<SomSegment> segments = split_som_path(path);
    const XfaSubform& root = form_template.root;
    if (segments.size() < 2 || !root.props.name || segments.front().name != *root.props.name) {
        return nullptr;
    }
    const std::vector<XfaNode>* children = &root.children;
    for (std::size_t s = 1; s < segments.size(); ++s) {
        const std::string& name = segments[s].name;
        const XfaNode* found = nullptr;
        for (const XfaNode& child : *children) {
            if (child.props().name == name) {
                found = &child;
                break;
            }
        }
        // Direct children win over those inside unnamed containers, the same preference as in
        // SomPathResolver::advance.
        if (found == nullptr) found = find_named_child(*children, name, 0);
        if (found == nullptr) return nullptr;
        if (s + 1 == segments.size()) return std::get_if<XfaField>(&found->record);
        children = children_of(*found);
        // Fields and exclusion groups have no child list here, so a path that goes on below one
        // finds nothing.
        if (children == nullptr) return nullptr;
    }
    return nullptr;
}

ScriptTreeUpdate update_instances_for_change(js::ScriptNode& root, const XfaTemplate& form_template,
                                             const XfaDataNode* data, std::string_view path) {
    if (find_template_field(form_template, path) == nullptr) return ScriptTreeUpdate::Rebuild;
    std::vector<SomSegment> segments = resolve_som_path(form_template.root, path);
    if (segments.empty()) return ScriptTreeUpdate::Rebuild;
    if (root.name != segments.front().name || root.instance_index != segments.front().index) {
        return ScriptTreeUpdate::Unchanged;
    }
    if (segments.size() == 1) return ScriptTreeUpdate::Rebuild;
    InstancePatch patch(form_template, data, std::move(segments));
    // The root was matched above, so matching starts at segment 1. Nodes patched before a failure
    // keep their new values, so after Rebuild the tree may mix old and new.
    if (!patch.walk(root, 1, 0)) return ScriptTreeUpdate::Rebuild;
    return patch.changed() ? ScriptTreeUpdate::Changed : ScriptTreeUpdate::Unchanged;
}

}  // namespace ts::xfa
