#pragma once
// Whether optional content is visible in the default configuration, given
// the groups it hides, and which hidden groups kept content still refers to.
#include <cstdint>
#include <optional>
#include <string>

#include "cos/document.hpp"
#include "redact/redaction_context.hpp"

namespace ts::redact {

enum class VisibilityVerdict { Visible, Hidden, Undecided };

// One walk of an expression: the references being walked and the steps left.
struct VisibilityWalk {
    ObjectIdSet guard;
    std::uint32_t budget = 4096;
};

// Always true when hidden layers are not being removed.
bool optional_content_visible(RedactionContext& context, const cos::Document& document,
                              const cos::Object& oc);

VisibilityVerdict evaluate_visibility_expression(const RedactionContext& context,
                                                 const cos::Document& document,
                                                 const cos::Object& expression, std::uint32_t depth,
                                                 VisibilityWalk& walk);

bool may_depend_on_hidden(const RedactionContext& context, const cos::Document& document,
                          const cos::Object& expression, std::uint32_t depth, VisibilityWalk& walk);

// False when the expression is not well formed; adds the hidden groups it
// names to `out`.
bool collect_needed_hidden_groups(const cos::Document& document, const cos::Object& expression,
                                  const ObjectIdSet& hidden_groups, std::uint32_t depth,
                                  VisibilityWalk& walk, ObjectIdSet& out);

std::optional<std::string> name_object_bytes(const cos::Object& object);

}  // namespace ts::redact
