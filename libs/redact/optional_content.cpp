/*
 * Decides whether a piece of optional content shows once the groups in the context are hidden, and
 * notes which hidden groups the visible content still names. A question enters at
 * optional_content_visible, which answers from the cache or the hidden set where it can and
 * otherwise weighs a membership dictionary by its expression first and its group list second. The
 * three expression walks share one scheme: a depth limit, a step budget and a guard of the
 * references now open, all held in a VisibilityWalk that starts fresh for each walk. Whatever a
 * walk cannot settle is resolved towards hiding the content or keeping more groups.
 */
#include "redact/optional_content.hpp"

#include <algorithm>
#include <vector>

#include "redact/resource_dictionaries.hpp"

namespace ts::redact {
namespace {

// A node at depth 64 is still read; depth 65 is refused.
constexpr std::uint32_t kMaxDepth = 64;
// Counts operands without the operator name, so an array may hold 4,097 items.
constexpr std::size_t kMaxOperands = 4096;

bool is_type(const cos::Dictionary& dict, std::string_view type) {
    const cos::Object* value = dict_get(dict, "Type");
    return value != nullptr && value->is_name(type);
}

// A reference entered for the length of one node's walk.
class GuardedNode {
  public:
    // A reference already in the guard is being walked further up, which makes this node a cycle,
    // and it is not loaded again. A direct object has no id and cannot be a cycle.
    GuardedNode(const cos::Document& document, const cos::Object& e, VisibilityWalk& walk)
        : walk_(walk) {
        if (const cos::Reference* r = e.as_ref()) {
            id_ = *r;
            cycle_ = !walk.guard.insert(*r).second;
            if (!cycle_) loaded_ = cos::get_object(document, r->number);
        }
    }
    // Only the node that inserted the id takes it out; a cycle node must leave it to the outer
    // node that still walks it. Because the id goes when the node ends, siblings may repeat a
    // reference: [/And 21 0 R 21 0 R] is no cycle.
    ~GuardedNode() {
        if (id_ && !cycle_) walk_.guard.erase(*id_);
    }
    // A copy would erase the same id a second time, while the walk may still need it.
    GuardedNode(const GuardedNode&) = delete;
    GuardedNode& operator=(const GuardedNode&) = delete;

    bool cycle() const { return cycle_; }
    const std::optional<ObjectId>& id() const { return id_; }
    // The result may point into the object this node holds, so it must not outlive the node.
    const cos::Object& value(const cos::Object& e) const { return loaded_ ? *loaded_ : e; }

  private:
    VisibilityWalk& walk_;
    std::optional<ObjectId> id_;
    bool cycle_ = false;
    cos::SharedObject loaded_;
};

// Testing for zero first keeps the unsigned budget from wrapping round.
bool take_step(VisibilityWalk& walk) {
    if (walk.budget == 0) return false;
    --walk.budget;
    return true;
}

// Collects the ids a membership dictionary lists under /OCGs. The value is resolved before its
// kind is tested, because a reference may lead to an array of groups or be the single group
// itself. Array items that are not references are skipped, as they carry no id to compare.
std::vector<ObjectId> group_list(const cos::Document& document, const cos::Dictionary& ocmd) {
    std::vector<ObjectId> list;
    const cos::Object* ocgs = dict_get(ocmd, "OCGs");
    if (ocgs == nullptr) return list;
    const cos::SharedObject value = cos::resolve_object(document, *ocgs);
    if (const cos::Array* array = value->as_array()) {
        for (const cos::Object& item : *array) {
            if (const cos::Reference* r = item.as_ref()) list.push_back(*r);
        }
    } else if (const cos::Reference* r = ocgs->as_ref()) {
        list.push_back(*r);
    }
    return list;
}

// With A hidden and B not, any_on is true and all_on false, so AnyOn and AnyOff show the content
// while AllOn and AllOff hide it.
bool membership_visible(const RedactionContext& context, const cos::Document& document,
                        const cos::Dictionary& ocmd, const std::vector<ObjectId>& groups) {
    const auto hidden = [&](const ObjectId& id) { return context.hidden_groups.contains(id); };
    const bool any_hidden = std::ranges::any_of(groups, hidden);
    // A decided expression overrides /OCGs and /P altogether.
    if (const cos::Object* ve = dict_get(ocmd, "VE")) {
        VisibilityWalk walk;
        switch (evaluate_visibility_expression(context, document, *ve, 0, walk)) {
            case VisibilityVerdict::Hidden:
                return false;
            case VisibilityVerdict::Visible:
                return true;
            case VisibilityVerdict::Undecided:
                break;
        }
        // With the expression undecided, one hidden group in the list is enough to hide the
        // content. Otherwise it shows only if nothing in the expression could rest on a hidden
        // group.
        if (any_hidden) return false;
        // The first walk may have spent its budget, so the second question needs its own.
        VisibilityWalk depends;
        return !may_depend_on_hidden(context, document, *ve, 0, depends);
    }
    // This must precede the policies: over an empty list all_of is true, which would make any_on
    // false.
    if (groups.empty()) return true;
    const bool any_on = !std::ranges::all_of(groups, hidden);
    const bool all_on = !any_hidden;
    const cos::Object* p = dict_get(ocmd, "P");
    if (p == nullptr) return any_on;
    // A value that is not a name gives nullopt, which equals none of the strings below and so ends
    // at the strictest reading.
    const std::optional<std::string> policy = name_object_bytes(*cos::resolve_object(document, *p));
    if (policy == "AnyOn") return any_on;
    if (policy == "AnyOff") return !all_on;
    if (policy == "AllOff") return !any_on;
    return all_on;  // "AllOn", and every policy that cannot be read
}

// Notes the hidden groups that this visible dictionary names, in its list or its expression.
void record_needed(RedactionContext& context, const cos::Document& document,
                   const cos::Dictionary& ocmd, const std::vector<ObjectId>& groups) {
    for (const ObjectId& id : groups) {
        if (context.hidden_groups.contains(id)) context.needed_hidden_groups.insert(id);
    }
    const cos::Object* ve = dict_get(ocmd, "VE");
    if (ve == nullptr) return;
    VisibilityWalk walk;
    ObjectIdSet found;
    // On failure the set may be only partly filled, so every hidden group is kept instead.
    if (collect_needed_hidden_groups(document, *ve, context.hidden_groups, 0, walk, found)) {
        context.needed_hidden_groups.insert(found.begin(), found.end());
    } else {
        context.needed_hidden_groups.insert(context.hidden_groups.begin(),
                                            context.hidden_groups.end());
    }
}

}  // namespace

std::optional<std::string> name_object_bytes(const cos::Object& object) {
    if (const cos::Name* name = object.as_name()) return name->bytes;
    return std::nullopt;
}

bool optional_content_visible(RedactionContext& context, const cos::Document& document,
                              const cos::Object& oc) {
    if (!context.remove_hidden_layers) return true;
    // Declared out here so that the loaded object stays alive while value and dict point into it.
    cos::SharedObject loaded;
    const cos::Object* value = &oc;
    const cos::Reference* ref = oc.as_ref();
    if (ref != nullptr) {
        // A hit also skips record_needed, which already ran for this reference if the first answer
        // was visible. The hidden groups must therefore be settled before the first question,
        // since later changes do not reach cached answers.
        if (const auto cached = context.visibility_cache.find(*ref);
            cached != context.visibility_cache.end()) {
            return cached->second;
        }
        if (context.hidden_groups.contains(*ref)) {
            context.visibility_cache[*ref] = false;
            return false;
        }
        loaded = cos::get_object(document, ref->number);
        value = loaded.get();
    }
    const cos::Dictionary* dict = dictionary_of(*value);
    // Anything but a membership dictionary shows, including a group that is not hidden and a group
    // written inline, which has no id to look up.
    if (dict == nullptr || !is_type(*dict, "OCMD")) return true;
    const std::vector<ObjectId> groups = group_list(document, *dict);
    const bool visible = membership_visible(context, document, *dict, groups);
    if (visible) record_needed(context, document, *dict, groups);
    if (ref != nullptr) context.visibility_cache[*ref] = visible;
    return visible;
}

// Works out the expression recursively, one step and one depth level per node. Undecided means
// malformed, cyclic or beyond a limit, and it passes up through every operator.
VisibilityVerdict evaluate_visibility_expression(const RedactionContext& context,
                                                 const cos::Document& document,
                                                 const cos::Object& e, std::uint32_t depth,
                                                 VisibilityWalk& walk) {
    using V = VisibilityVerdict;
    if (depth > kMaxDepth || !take_step(walk)) return V::Undecided;
    const GuardedNode node(document, e, walk);
    if (node.cycle()) return V::Undecided;
    const cos::Object& value = node.value(e);
    if (const cos::Dictionary* dict = dictionary_of(value)) {
        // Groups are known by object id, so only one reached through a reference can be decided.
        if (value.as_dict() != nullptr && node.id() && is_type(*dict, "OCG")) {
            return context.hidden_groups.contains(*node.id()) ? V::Hidden : V::Visible;
        }
        return V::Undecided;
    }
    const cos::Array* array = value.as_array();
    if (array == nullptr || array->size() < 2 || array->size() > kMaxOperands + 1) {
        return V::Undecided;
    }
    const std::optional<std::string> op = name_object_bytes((*array)[0]);
    if (!op) return V::Undecided;
    if (*op == "Not") {
        if (array->size() != 2) return V::Undecided;
        const V inner =
            evaluate_visibility_expression(context, document, (*array)[1], depth + 1, walk);
        if (inner == V::Undecided) return inner;
        return inner == V::Visible ? V::Hidden : V::Visible;
    }
    if (*op != "Or" && *op != "And") return V::Undecided;
    bool any_visible = false;
    bool all_visible = true;
    bool undecided = false;
    // The loop does not stop at the first operand that would settle the result, because a later
    // unreadable one must still make the whole undecided: [/Or 21 0 R 5] is Undecided although
    // group 21 is visible.
    for (std::size_t i = 1; i < array->size(); ++i) {
        const V v = evaluate_visibility_expression(context, document, (*array)[i], depth + 1, walk);
        undecided = undecided || v == V::Undecided;
        any_visible = any_visible || v == V::Visible;
        all_visible = all_visible && v == V::Visible;
    }
    if (undecided) return V::Undecided;
    const bool visible = *op == "Or" ? any_visible : all_visible;
    return visible ? V::Visible : V::Hidden;
}

// Errs towards true: a limit, a cycle or a dictionary that is not a referenced group counts as
// dependent. Names and numbers do not, so the operator and a stray 5 are harmless here. It checks
// no operator or operand count, since it runs on expressions that evaluation could not settle.
bool may_depend_on_hidden(const RedactionContext& context, const cos::Document& document,
                          const cos::Object& e, std::uint32_t depth, VisibilityWalk& walk) {
    if (depth > kMaxDepth || !take_step(walk)) return true;
    if (const cos::Reference* r = e.as_ref(); r != nullptr && context.hidden_groups.contains(*r)) {
        return true;
    }
    const GuardedNode node(document, e, walk);
    if (node.cycle()) return true;
    const cos::Object& value = node.value(e);
    if (const cos::Array* array = value.as_array()) {
        return std::ranges::any_of(*array, [&](const cos::Object& item) {
            return may_depend_on_hidden(context, document, item, depth + 1, walk);
        });
    }
    if (const cos::Dictionary* dict = value.as_dict()) {
        if (node.id() && is_type(*dict, "OCG")) return context.hidden_groups.contains(*node.id());
        return true;
    }
    return false;
}

// Accepts the same shapes as evaluation, but reads on regardless of verdicts, because a group
// matters even where it does not change the result. When it returns false, out may already hold
// some groups.
bool collect_needed_hidden_groups(const cos::Document& document, const cos::Object& e,
                                  const ObjectIdSet& hidden_groups, std::uint32_t depth,
                                  VisibilityWalk& walk, ObjectIdSet& out) {
    if (depth > kMaxDepth || !take_step(walk)) return false;
    const GuardedNode node(document, e, walk);
    if (node.cycle()) return false;
    const cos::Object& value = node.value(e);
    if (const cos::Dictionary* dict = value.as_dict()) {
        if (!node.id() || !is_type(*dict, "OCG")) return false;
        if (hidden_groups.contains(*node.id())) out.insert(*node.id());
        return true;
    }
    const cos::Array* array = value.as_array();
    if (array == nullptr || array->empty()) return false;
    const std::optional<std::string> op = name_object_bytes((*array)[0]);
    if (!op) return false;
    const std::size_t n = array->size();
    const bool shape_ok = ((*op == "Or" || *op == "And") && n >= 2 && n <= kMaxOperands + 1) ||
                          (*op == "Not" && n == 2);
    if (!shape_ok) return false;
    for (std::size_t i = 1; i < n; ++i) {
        if (!collect_needed_hidden_groups(document, (*array)[i], hidden_groups, depth + 1, walk,
                                          out)) {
            return false;
        }
    }
    return true;
}

}  // namespace ts::redact
