#pragma once
// Keeps the AcroForm fields of a laid-out XFA form and its data in step:
// the data's value for each field, and the fields' values written into the
// datasets packet. A field binds by its TSSom text, else its full name.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "cos/document.hpp"
#include "xfa/datasets.hpp"
#include "xfa/datasets_store.hpp"
#include "xfa/som_path.hpp"
#include "xfa/template_model.hpp"

namespace ts::xfa {

struct XfaFieldValue {
    // A text field; several selected values one per line.
    struct Text {
        std::string text;
        friend bool operator==(const Text&, const Text&) = default;
    };
    struct Check {
        bool on = false;
        friend bool operator==(const Check&, const Check&) = default;
    };
    // The selected export value of a radio group, none when none is.
    struct Radio {
        std::optional<std::string> value;
        friend bool operator==(const Radio&, const Radio&) = default;
    };
    // Push buttons and signatures: never bound.
    struct Other {
        friend bool operator==(const Other&, const Other&) = default;
    };
    std::variant<Text, Check, Radio, Other> value;
    friend bool operator==(const XfaFieldValue&, const XfaFieldValue&) = default;
};

struct XfaFieldEntry {
    std::string name;  // full name
    XfaFieldValue value;
    std::uint32_t number = 0;  // the field dictionary
    std::uint16_t generation = 0;
};

// Without a template one is read; one that cannot be read leaves SOM names
// split rather than resolved. Never fails; an entry the data holds nothing
// for gives no pair.
std::vector<std::pair<std::string, XfaFieldValue>> data_values_for_fields(
    const cos::Document& document, const XfaTemplate* form_template,
    const std::vector<XfaFieldEntry>& entries);

// Every field's value as one batch through store_datasets.
std::expected<StoreOutcome, XfaError> fields_to_datasets(cos::Document& document,
                                                         const XfaTemplate* form_template,
                                                         const std::vector<XfaFieldEntry>& entries,
                                                         std::optional<cos::Reference> reusable);

// The node's text; for a node whose children are all "value", their
// trimmed non-blank texts on lines.
std::optional<std::string> data_value_at_path(const XfaDataNode& node,
                                              const std::vector<SomSegment>& path);

std::string som_name_of_field(const cos::Document& document, const XfaFieldEntry& entry);

struct CheckValues {
    std::string on;
    std::string off;
};
CheckValues check_values_of_field(const cos::Document& document, std::uint32_t number,
                                  std::uint16_t generation);

// The picture the field's format script hands to AFDate_FormatEx.
std::optional<std::string> date_picture_of_field(const cos::Document& document,
                                                 std::uint32_t number, std::uint16_t generation);

}  // namespace ts::xfa
