#pragma once
// A stream counts as its dictionary wherever organize reads or edits a
// dictionary; its data stays as it was when the object is stored again.
#include "cos/document.hpp"
#include "cos/object_dictionary.hpp"
#include "organize/organize_error.hpp"

namespace ts::organize {

// A copy of object `reference.number` to edit and store again, or the
// not-a-dictionary error for that reference.
OrganizeResult<cos::Object> editable_dictionary(const cos::Document& document,
                                                cos::Reference reference);

// Stores `value` as the catalog's `key`, re-reading the catalog first.
OrganizeResult<void> set_catalog_entry(cos::Document& document, cos::Reference catalog,
                                       std::string_view key, cos::Object value);

// The array under `key`, resolved; empty when there is none.
cos::Array array_at(const cos::Document& document, const cos::Dictionary& dict,
                    std::string_view key);

}  // namespace ts::organize
