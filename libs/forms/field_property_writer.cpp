/*
 * Turns a change set into dictionary entries on the field itself and turns a complete look into
 * /MK and /BS on one widget. The caller supplies the final flags, the finished /DA text and the
 * starting /MK; nothing here checks whether the changes make sense for the field. Every write to
 * the document goes through change_dictionary, whose result is handed back as it is.
 */
#include "forms/field_property_writer.hpp"

#include <algorithm>
#include <utility>
#include <vector>

#include "forms/dictionary_change.hpp"
#include "forms/names.hpp"

namespace ts::forms {

namespace {

// Sorts on a lower-cased copy of each label while the stored text keeps its case: labels b, A, c
// get the keys b, a, c and come out as A, b, c. Labels that differ only in case keep their given
// order.
cos::Array sorted_options(std::vector<FieldOption> options) {
    std::vector<std::pair<std::string, FieldOption>> keyed;
    keyed.reserve(options.size());
    for (FieldOption& option : options) {
        // The key is made from the label before the option is moved from, since std::move by
        // itself moves nothing until the pair is built.
        keyed.emplace_back(lower_case(option.label), std::move(option));
    }
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    cos::Array items;
    for (const auto& [key, option] : keyed) {
        // An option whose export value is its label is stored as one string, otherwise as the pair
        // [export label], with the export value first.
        if (option.export_value == option.label) {
            items.push_back(text_string_value(option.label));
        } else {
            items.push_back(cos::Object(cos::Array{text_string_value(option.export_value),
                                                   text_string_value(option.label)}));
        }
    }
    return items;
}

// True when the font, its size or the text colour may change. A patch that touches only borders or
// the fill leaves /DA alone.
bool rewrites_da(const FieldPropertyChanges& changes) {
    const AppearancePatch* patch = changes.appearance_patch ? &*changes.appearance_patch : nullptr;
    return changes.font_size || changes.look || (patch && (patch->font || patch->text_colour));
}

cos::Object colour_array(const Rgb& colour) {
    // A NaN component counts as 0.
    auto clamped = [](double v) { return cos::Object::real(v > 0 ? std::min(v, 1.0) : 0.0); };
    return cos::Object(
        cos::Array{clamped(colour.red), clamped(colour.green), clamped(colour.blue)});
}

// A missing colour removes the key, so a colour that came in with mk does not outlive a look
// without one.
void write_colour(cos::Dictionary& mk, std::string_view key, const std::optional<Rgb>& colour) {
    if (colour) {
        cos::dict_set(mk, key, colour_array(*colour));
    } else {
        cos::dict_remove(mk, key);
    }
}

}  // namespace

std::string_view border_style_name(BorderStyle style) {
    switch (style) {
        case BorderStyle::Dashed:
            return "D";
        case BorderStyle::Beveled:
            return "B";
        case BorderStyle::Inset:
            return "I";
        case BorderStyle::Underline:
            return "U";
        case BorderStyle::Solid:
            break;
    }
    // Solid ends here, as would a value outside the enumerators.
    return "S";
}

WriteResult write_field_properties(cos::Document& document, cos::Reference field,
                                   std::uint32_t flags, const FieldPropertyChanges& changes,
                                   FieldKind kind, std::span<const FieldOption> current,
                                   std::string_view da) {
    return change_dictionary(document, field, [&](cos::Dictionary& dict) {
        // Written even when no flag changed. The value is final: flag_changes, read_only and the
        // like are not looked at again here.
        cos::dict_set(dict, "Ff", cos::Object::integer(flags));
        if (changes.tooltip) {
            if (changes.tooltip->empty()) {
                cos::dict_remove(dict, "TU");
            } else {
                cos::dict_set(dict, "TU", text_string_value(*changes.tooltip));
            }
        }
        if (changes.max_len) {
            // The outer optional says whether to touch the limit, the inner one whether there is a
            // limit at all.
            if (*changes.max_len) {
                // Saturated: a limit beyond the integer range means no practical limit.
                const std::uint64_t limit = std::min<std::uint64_t>(**changes.max_len, INT64_MAX);
                cos::dict_set(dict, "MaxLen",
                              cos::Object::integer(static_cast<std::int64_t>(limit)));
            } else {
                cos::dict_remove(dict, "MaxLen");
            }
        }
        if (changes.options) {
            cos::Array items;
            for (const std::string& text : *changes.options)
                items.push_back(text_string_value(text));
            cos::dict_set(dict, "Opt", cos::Object(std::move(items)));
        }
        // Runs after the plain write of /Opt and replaces it, so sorting wins over the order in
        // the change set. Without new options the current ones are sorted, which keeps their
        // export values; new options have equal label and export value.
        if ((flags & kFlagSort) && (kind == FieldKind::Combo || kind == FieldKind::List)) {
            std::vector<FieldOption> options;
            if (changes.options) {
                for (const std::string& text : *changes.options) options.push_back({text, text});
            } else {
                options.assign(current.begin(), current.end());
            }
            cos::dict_set(dict, "Opt", cos::Object(sorted_options(std::move(options))));
        }
        if (changes.alignment) {
            const std::uint64_t q = std::min<std::uint64_t>(*changes.alignment, INT64_MAX);
            cos::dict_set(dict, "Q", cos::Object::integer(static_cast<std::int64_t>(q)));
        }
        if (changes.default_value) {
            if (!*changes.default_value) {
                cos::dict_remove(dict, "DV");
            } else if (kind == FieldKind::CheckBox || kind == FieldKind::Radio) {
                // Check boxes and radio buttons name a state, so their default is a PDF name and
                // not a text string. Escapes in the given text are decoded first.
                cos::dict_set(dict, "DV",
                              cos::Object::name(decode_name_escapes(**changes.default_value)));
            } else {
                cos::dict_set(dict, "DV", text_string_value(**changes.default_value));
            }
        }
        // The da argument is ignored for changes that do not concern the text's look.
        if (rewrites_da(changes)) cos::dict_set(dict, "DA", cos::Object::string(da));
    });
}

WriteResult set_widget_style(cos::Document& document, cos::Reference widget, cos::Dictionary mk,
                             const FieldAppearance& look) {
    // mk arrives as a copy, and only /BC and /BG are touched. Entries such as a caption or
    // rotation survive if the caller passed them in.
    write_colour(mk, "BC", look.border_colour);
    write_colour(mk, "BG", look.fill_colour);
    cos::Dictionary bs;
    // A NaN width counts as none.
    const double width = look.border_width > 0 ? std::min(look.border_width, 12.0) : 0.0;
    // A width of 20 is stored as 12 and one of -1 as 0.
    cos::dict_set(bs, "W", cos::Object::real(width));
    cos::dict_set(bs, "S", cos::Object::name(border_style_name(look.border_style)));
    if (look.border_style == BorderStyle::Dashed) {
        cos::dict_set(bs, "D", cos::Object(cos::Array{cos::Object::integer(3)}));
    }
    // mk and bs are moved into the dictionary, so this lambda is good for a single call.
    return change_dictionary(document, widget, [&](cos::Dictionary& dict) {
        cos::dict_set(dict, "MK", cos::Object(std::move(mk)));
        cos::dict_set(dict, "BS", cos::Object(std::move(bs)));
    });
}

}  // namespace ts::forms
