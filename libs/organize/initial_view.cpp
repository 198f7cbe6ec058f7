/*
 * Translates between an InitialView record and the catalog entries that tell a viewer how to open
 * the document. Reading starts from the default record and overwrites a field when the catalog
 * holds a usable value for it, so a malformed entry costs that setting and not the whole record.
 * Writing edits a private copy of the catalog and stores it with one set_object call at the end,
 * after every check that can return an error, so a refused call leaves the document unchanged.
 * Both directions use the same name tables, which keeps the spellings they read and write
 * identical.
 */
#include "organize/initial_view.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <utility>

#include "base/white_space.hpp"
#include "organize/dictionary_like.hpp"
#include "organize/page_refs.hpp"

namespace ts::organize {
namespace {

// UseNone has no row because it is written by removing the entry. FullScreen has none either,
// since the record keeps it in a separate flag.
constexpr std::array<std::pair<PageMode, std::string_view>, 4> kModes = {{
    {PageMode::UseOutlines, "UseOutlines"},
    {PageMode::UseThumbs, "UseThumbs"},
    {PageMode::UseAttachments, "UseAttachments"},
    {PageMode::UseOC, "UseOC"},
}};
// Default has no row: it stands for an absent PageLayout, and also for a name this table does not
// list.
constexpr std::array<std::pair<PageLayout, std::string_view>, 6> kLayouts = {{
    {PageLayout::SinglePage, "SinglePage"},
    {PageLayout::OneColumn, "OneColumn"},
    {PageLayout::TwoPageLeft, "TwoPageLeft"},
    {PageLayout::TwoColumnLeft, "TwoColumnLeft"},
    {PageLayout::TwoPageRight, "TwoPageRight"},
    {PageLayout::TwoColumnRight, "TwoColumnRight"},
}};
// The viewer-preference flags, in the order they are written.
constexpr std::array<std::pair<bool InitialView::*, std::string_view>, 6> kFlags = {{
    {&InitialView::fit_window, "FitWindow"},
    {&InitialView::center_window, "CenterWindow"},
    {&InitialView::display_doc_title, "DisplayDocTitle"},
    {&InitialView::hide_menubar, "HideMenubar"},
    {&InitialView::hide_toolbar, "HideToolbar"},
    {&InitialView::hide_window_ui, "HideWindowUI"},
}};

// Holds its own copy of the catalog object, so edits reach the document only through set_object.
// The reference is kept so that the edited copy goes back under the same number and generation.
struct Catalog {
    cos::Reference reference;
    cos::Object object;  // a dictionary, or a stream whose dictionary is the catalog
};

// Success guarantees that dictionary_of(object) is not null, which is why the callers dereference
// its result without a test. A missing root reference and a root that is no dictionary give the
// same error.
OrganizeResult<Catalog> catalog_dictionary(const cos::Document& document) {
    const std::optional<cos::Reference> root = cos::trailer_root_ref(document.trailer);
    if (!root) return std::unexpected(OrganizeError::no_page_tree());
    const cos::SharedObject object = cos::get_object(document, root->number);
    if (!dictionary_of(*object)) return std::unexpected(OrganizeError::no_page_tree());
    return Catalog{*root, *object};
}

// Follows a reference before looking at the value. An absent key and a value of another type both
// give nullopt, so a caller comparing the result with a name gets false in either case.
std::optional<std::string> name_entry(const cos::Document& document, const cos::Dictionary& dict,
                                      std::string_view key) {
    const cos::Object* value = cos::dict_get(dict, key);
    if (!value) return std::nullopt;
    const cos::SharedObject resolved = cos::resolve_object(document, *value);
    if (const cos::Name* name = resolved->as_name()) return name->bytes;
    return std::nullopt;
}

// The result is a separate dictionary, so set_initial_view can edit it without touching the one in
// the document, even when the entry is a reference.
std::optional<cos::Dictionary> resolved_dictionary(const cos::Document& document,
                                                   const cos::Dictionary& dict,
                                                   std::string_view key) {
    const cos::Object* value = cos::dict_get(dict, key);
    if (!value) return std::nullopt;
    return cos::resolve_dict(document, *value);
}

// The open action's explicit destination, when it has one.
std::optional<cos::Array> open_destination(const cos::Document& document,
                                           const cos::Dictionary& catalog) {
    const cos::Object* action = cos::dict_get(catalog, "OpenAction");
    if (!action) return std::nullopt;
    const cos::SharedObject resolved = cos::resolve_object(document, *action);
    // The entry may be the destination array itself, or an action dictionary whose /D holds it.
    // Only a GoTo action counts. A named destination such as /D (named) is not looked up and gives
    // nullopt, which leaves the page and view at their defaults.
    if (const cos::Array* array = resolved->as_array()) return *array;
    const cos::Dictionary* dict = dictionary_of(*resolved);
    if (!dict || cos::dict_get_name(*dict, "S") != "GoTo") return std::nullopt;
    const cos::Object* target = cos::dict_get(*dict, "D");
    if (!target) return std::nullopt;
    const cos::SharedObject destination = cos::resolve_object(document, *target);
    if (const cos::Array* array = destination->as_array()) return *array;
    return std::nullopt;
}

// The page and the fit are read independently: [9 0 R /Fit], where object 9 is not a page, leaves
// open_page at 0 but still sets FitPage.
void read_destination(const cos::Document& document, const cos::Array& destination,
                      InitialView& view) {
    if (!destination.empty()) {
        const cos::Object& first = destination[0];
        if (const cos::Reference* reference = first.as_ref()) {
            auto pages = collect_page_refs(document);
            if (pages) {
                // The position in document page order is the zero-based page index. A reference
                // that matches no page leaves open_page untouched.
                const auto found = std::find_if(pages->begin(), pages->end(), [&](const PageRef& p) {
                    return p.reference == *reference;
                });
                if (found != pages->end()) {
                    view.open_page = static_cast<std::uint64_t>(found - pages->begin());
                }
            }
        } else if (const std::int64_t* number = first.as_int()) {
            // An integer is taken as a zero-based index, with negative values raised to 0. It is
            // not compared with the page count here, so 5 in a three-page document is read as 5
            // and refused later by set_initial_view.
            view.open_page = *number < 1 ? 0 : static_cast<std::uint64_t>(*number);
        }
    }
    if (destination.size() < 2) return;
    const cos::Name* fit = destination[1].as_name();
    if (!fit) return;
    const std::string_view kind = fit->bytes;
    if (kind == "XYZ") {
        // An XYZ array is page, name, left, top, zoom, so the zoom sits at index 4 and a shorter
        // array has none.
        if (destination.size() < 5) return;
        const std::optional<double> zoom =
            cos::resolve_object(document, destination[4])->as_number();
        // No zoom, zoom 0 or a zoom past any size keeps the view's own.
        if (!zoom || !std::isfinite(*zoom)) return;
        // The tolerance makes a factor of about 1 read as ActualSize and not as Zoom at 100
        // percent. Other positive factors become percentages, 2.5 giving 250, while zero and
        // negative ones match neither branch and keep the default.
        if (std::abs(*zoom - 1) < 0.000001) {
            view.open_view = OpenView::ActualSize;
        } else if (*zoom > 0) {
            view.open_view = OpenView::Zoom;
            view.zoom_percent = *zoom * 100;
        }
    } else if (kind == "Fit") {
        view.open_view = OpenView::FitPage;
    } else if (kind == "FitH") {
        view.open_view = OpenView::FitWidth;
    } else if (kind == "FitV") {
        view.open_view = OpenView::FitHeight;
    } else if (kind == "FitB" || kind == "FitBH" || kind == "FitBV") {
        // Three kinds fold into one value, and destination_for writes that value back as FitB. A
        // kind not tested here, such as FitR, leaves open_view at Default.
        view.open_view = OpenView::FitVisible;
    }
}

// Builds the array that read_destination reads back. A null coordinate or zoom means that the
// viewer keeps its current value. A result of nullopt means that no open action is needed.
std::optional<cos::Array> destination_for(const InitialView& view, cos::Reference page) {
    const cos::Object p(page);
    const auto name = [](std::string_view n) { return cos::name_object(n); };
    const cos::Object null = cos::Object::null();
    switch (view.open_view) {
        case OpenView::Default:
            // The first page in the default view is what a viewer shows without any action.
            // Another page still needs a destination, with all three XYZ values null.
            if (view.open_page == 0) return std::nullopt;
            return cos::Array{p, name("XYZ"), null, null, null};
        case OpenView::ActualSize:
            return cos::Array{p, name("XYZ"), null, null, cos::Object::real(1)};
        case OpenView::FitPage:
            return cos::Array{p, name("Fit")};
        case OpenView::FitWidth:
            return cos::Array{p, name("FitH"), null};
        case OpenView::FitHeight:
            return cos::Array{p, name("FitV"), null};
        case OpenView::FitVisible:
            return cos::Array{p, name("FitB")};
        case OpenView::Zoom: {
            // NaN is no zoom at all: it opens at actual size.
            const double z = std::isnan(view.zoom_percent) ? 1 : view.zoom_percent / 100;
            // A factor outside the range is pulled to its end: 10000 percent is 100 and becomes
            // 64, and 0.5 percent is 0.005 and becomes 0.01. NaN has to be replaced before this
            // step, because clamping does not remove it.
            return cos::Array{p, name("XYZ"), null, null, cos::Object::real(std::clamp(z, 0.01, 64.0))};
        }
    }
    // Each enumerator returns inside the switch, so this is reached only by a value outside the
    // enumeration.
    return std::nullopt;
}

}  // namespace

InitialView read_initial_view(const cos::Document& document) {
    InitialView view;
    const auto catalog = catalog_dictionary(document);
    if (!catalog) return view;
    const cos::Dictionary& dict = *dictionary_of(catalog->object);

    const std::optional<std::string> mode = name_entry(document, dict, "PageMode");
    for (const auto& [value, name] : kModes) {
        // An empty optional equals no name, so a missing or unknown mode leaves the default in
        // place.
        if (mode == name) view.page_mode = value;
    }
    // For this mode page_mode stays UseNone, as kModes has no such row.
    view.full_screen = mode == "FullScreen";
    const std::optional<std::string> layout = name_entry(document, dict, "PageLayout");
    for (const auto& [value, name] : kLayouts) {
        if (layout == name) view.page_layout = value;
    }

    if (const cos::Object* lang = cos::dict_get(dict, "Lang")) {
        const cos::SharedObject resolved = cos::resolve_object(document, *lang);
        if (const cos::PdfString* text = resolved->as_string()) {
            std::string decoded = cos::decode_text_string(text->bytes);
            // An empty string counts as no language. Other text is kept exactly as decoded,
            // trailing spaces included; trimming happens on writing.
            if (!decoded.empty()) view.lang = std::move(decoded);
        }
    }

    if (auto preferences = resolved_dictionary(document, dict, "ViewerPreferences")) {
        for (const auto& [field, key] : kFlags) {
            const cos::Object* flag = cos::dict_get(*preferences, key);
            // Only a boolean written directly in the dictionary counts. A flag given as a
            // reference reads as false here, whereas display_doc_title follows it.
            view.*field = flag && flag->as_bool() && *flag->as_bool();
        }
        view.right_to_left = name_entry(document, *preferences, "Direction") == "R2L";
    }

    if (auto destination = open_destination(document, dict)) {
        read_destination(document, *destination, view);
    }
    return view;
}

// The page index must be below the page count even when the default view is asked for, so a
// document with no pages is refused for index 0 too.
OrganizeResult<void> set_initial_view(cos::Document& document, const InitialView& view) {
    auto catalog = catalog_dictionary(document);
    if (!catalog) return std::unexpected(catalog.error());
    auto pages = collect_page_refs(document);
    if (!pages) return std::unexpected(pages.error());
    if (view.open_page >= pages->size()) {
        return std::unexpected(OrganizeError::page_not_found(view.open_page));
    }
    // This refers into the local catalog copy, so it is valid until that object is moved away at
    // the end.
    cos::Dictionary& dict = *dictionary_of(catalog->object);

    // Starting from the existing preferences keeps keys the record does not cover, such as
    // PrintScaling. If the entry was a reference, the catalog receives a direct dictionary in its
    // place.
    cos::Dictionary preferences =
        resolved_dictionary(document, dict, "ViewerPreferences").value_or(cos::Dictionary{});
    for (const auto& [field, key] : kFlags) {
        if (view.*field) {
            cos::dict_set(preferences, key, cos::Object::boolean(true));
        } else {
            // False is written as an absent key, so a record with no flags set can leave the
            // dictionary empty and let the whole entry go.
            cos::dict_remove(preferences, key);
        }
    }
    if (view.right_to_left) {
        cos::dict_set(preferences, "Direction", cos::name_object("R2L"));
    } else {
        cos::dict_remove(preferences, "Direction");
    }

    // Tells whether an existing open action may be removed when the view needs none. A destination
    // or a GoTo action is what the record describes and may go; another action, such as a script,
    // stays.
    bool replaceable = true;
    if (const cos::Object* action = cos::dict_get(dict, "OpenAction")) {
        const cos::SharedObject resolved = cos::resolve_object(document, *action);
        const cos::Dictionary* action_dict = dictionary_of(*resolved);
        replaceable = resolved->as_array() ||
                      (action_dict && cos::dict_get_name(*action_dict, "S") == "GoTo");
    }
    // A page written directly into /Kids cannot be named by a destination;
    // it is opened at as the first page would be.
    const cos::Reference page = (*pages)[view.open_page].reference;
    std::optional<cos::Array> destination =
        page.number == 0 ? std::nullopt : destination_for(view, page);

    if (view.full_screen) {
        cos::dict_set(dict, "PageMode", cos::name_object("FullScreen"));
    } else if (view.page_mode == PageMode::UseNone) {
        cos::dict_remove(dict, "PageMode");
    } else {
        for (const auto& [value, name] : kModes) {
            if (view.page_mode == value) cos::dict_set(dict, "PageMode", cos::name_object(name));
        }
    }
    if (view.page_layout == PageLayout::Default) {
        cos::dict_remove(dict, "PageLayout");
    } else {
        for (const auto& [value, name] : kLayouts) {
            if (view.page_layout == value) cos::dict_set(dict, "PageLayout", cos::name_object(name));
        }
    }
    if (preferences.empty()) {
        cos::dict_remove(dict, "ViewerPreferences");
    } else {
        cos::dict_set(dict, "ViewerPreferences", cos::Object(std::move(preferences)));
    }
    // Blank text is treated like no language: "   " removes the entry, and " en-US " is stored as
    // "en-US".
    const std::string_view lang = view.lang ? base::trim_white_space(*view.lang) : std::string_view();
    if (lang.empty()) {
        cos::dict_remove(dict, "Lang");
    } else {
        cos::dict_set(dict, "Lang", cos::Object(cos::text_string_object(lang)));
    }
    // A new destination replaces whatever action was there, a script included; replaceable matters
    // only when there is no destination.
    if (destination) {
        cos::dict_set(dict, "OpenAction", cos::Object(std::move(*destination)));
    } else if (replaceable) {
        cos::dict_remove(dict, "OpenAction");
    }
    // This must come last, since moving the object out leaves dict referring to a moved-from
    // value.
    cos::set_object(document, catalog->reference.number, catalog->reference.generation,
                    std::move(catalog->object));
    return {};
}

// Resolves the flag itself as well as the dictionary around it, and gives false as soon as a step
// finds nothing.
bool display_doc_title(const cos::Document& document) {
    const auto catalog = catalog_dictionary(document);
    if (!catalog) return false;
    const auto preferences =
        resolved_dictionary(document, *dictionary_of(catalog->object), "ViewerPreferences");
    if (!preferences) return false;
    const cos::Object* flag = cos::dict_get(*preferences, "DisplayDocTitle");
    if (!flag) return false;
    const cos::SharedObject resolved = cos::resolve_object(document, *flag);
    return resolved->as_bool() && *resolved->as_bool();
}

}  // namespace ts::organize
