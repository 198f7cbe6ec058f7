#pragma once
// Registers what a page copy brought along in the target's catalog: copied
// root fields join the interactive form's /Fields, and copied optional-content
// groups join /OCProperties, on or off by default as they were in the source.
#include <span>

#include "cos/document.hpp"
#include "organize/object_copy.hpp"

namespace ts::organize {

OrganizeResult<void> add_fields_to_acroform(cos::Document& target,
                                            std::span<const cos::Reference> root_fields);

OrganizeResult<void> merge_optional_content(cos::Document& target, const cos::Document& source,
                                            std::span<const CopiedGroup> groups);

}  // namespace ts::organize
