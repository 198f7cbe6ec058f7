#include "edit/flatten_widgets.hpp"

#include <optional>
#include <unordered_map>
#include <vector>

#include "edit/flatten_checks.hpp"
#include "edit/flatten_support.hpp"
#include "forms/field_regeneration.hpp"
#include "forms/field_tree.hpp"

namespace ts::edit {
namespace {

struct WidgetPlace {
    std::size_t field = 0;
    std::size_t widget = 0;
};

}  // namespace

void build_missing_widget_appearances(cos::Document& document,
                                      std::span<const cos::PageEntry> entries,
                                      std::span<const std::uint64_t> pages, CommentScope comments,
                                      bool form_fields) {
    std::vector<cos::Reference> missing;
    for (const std::uint64_t page : pages) {
        const std::optional<cos::Array> annots = page_annotations(document, entries[page].dict);
        if (!annots) continue;
        for (const cos::Object& element : *annots) {
            const cos::Reference* ref = element.as_ref();
            const std::optional<cos::Dictionary> annot =
                ref ? annotation_dict(document, element) : std::nullopt;
            if (!annot || !is_widget(*annot) || is_hidden(document, *annot) ||
                !should_flatten_annotation(document, *annot, comments, form_fields) ||
                normal_appearance_ref(document, *annot)) {
                continue;
            }
            missing.push_back(*ref);
        }
    }
    if (missing.empty()) return;
    const forms::FormFields form = forms::read_form_fields(document);
    std::unordered_map<cos::Reference, WidgetPlace, ReferenceHash> places;
    for (std::size_t f = 0; f < form.fields.size(); ++f) {
        for (std::size_t w = 0; w < form.fields[f].widgets.size(); ++w) {
            places.try_emplace(form.fields[f].widgets[w].object, WidgetPlace{f, w});
        }
    }
    for (const cos::Reference& ref : missing) {
        const auto place = places.find(ref);
        if (place == places.end()) continue;
        // A widget that cannot be drawn stays without appearance, and is
        // then dropped without being drawn.
        (void)forms::regenerate_field_appearance(document, form.fields[place->second.field],
                                                 place->second.widget);
    }
}

}  // namespace ts::edit
