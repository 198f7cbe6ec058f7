// Shared Field Properties over real forms: what the state shows for the
// selected fields, the change sets OK sends for the ticked rows only, and
// the refusals when the fields can't be edited together.
#include "ui/forms/shared_field_properties.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/testing/session_fixtures.hpp"
#include "forms/testing/page_form.hpp"

namespace ts::ui {
namespace {

using forms::testing::merged_widget;

// One widget-and-field object per entry, numbered from 10, all on the page.
// `unplaced` lists fields kept out of the page's /Annots.
std::string form_of(const std::vector<std::pair<std::string, std::string>>& fields,
                    std::vector<std::string> unplaced = {}) {
    forms::testing::PageForm form;
    // Both resource names lead to the same font object, so a test that tells them apart does so by
    // name and not by the font behind them.
    form.acroform_extra = "/DR << /Font << /Helv 30 0 R /F1 30 0 R >> >>";
    std::uint32_t number = 10;
    for (const auto& [name, entries] : fields) {
        // The trailing space keeps the references apart when they are joined into one array.
        const std::string reference = fmt::format("{} 0 R ", number);
        form.fields += reference;
        // An unplaced field stays in the form's field list, so it can be found by name but has no
        // place on the page.
        if (std::ranges::find(unplaced, name) == unplaced.end()) form.annots += reference;
        // Rows are 15 high and 20 apart: object 10 gets "20 180 120 195" and object 11 "20 160 120
        // 175". Ten fields are the most that fit, since the tenth sits at 0 and object 20 is taken
        // below.
        const std::string rect =
            fmt::format("20 {} 120 {}", 180 - (number - 10) * 20, 195 - (number - 10) * 20);
        form.objects.push_back({number++, merged_widget(name, rect, entries)});
    }
    form.objects.push_back({30, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"});
    forms::testing::FormPdf pdf = form.pdf();
    // The empty form that the check box and radio states use as their appearance. Its number is
    // fixed because the field entries refer to it as "20 0 R".
    pdf.stream(20, "/Type /XObject /Subtype /Form /BBox [0 0 14 14]", "");
    return pdf.finish();
}

constexpr const char* kSharedText = "/FT /Tx /DA (/Helv 12 Tf 0 g)";
// Both states have an appearance, and the box starts as Off.
constexpr const char* kSharedCheck =
    "/FT /Btn /V /Off /AS /Off /DA (/ZaDb 0 Tf 0 g) /AP << /N << /Yes 20 0 R /Off 20 0 R >> >>";

// A document opened in an engine of its own, so that tests and cases do not share edits. The
// session is looked up by id at each call and must exist, as the result is dereferenced unchecked.
struct SharedForm {
    engine::Engine engine;
    engine::DocumentId id = 0;
    explicit SharedForm(const std::string& pdf) {
        id = engine::testing::open_in(engine, engine::testing::shared(pdf));
    }
    engine::Session& session() { return *engine::find_session(engine, id); }
    std::expected<BulkFieldProperties, std::string> build(std::vector<std::string> names) {
        return build_shared_field_properties(session(), names);
    }
    // The change sets by field name.
    std::map<std::string, forms::FieldPropertyChanges> apply(const BulkFieldProperties& state) {
        std::map<std::string, forms::FieldPropertyChanges> changes;
        auto list = apply_shared_field_properties(state, session());
        // The streamed text is evaluated on failure alone, so error() is not called on a
        // successful result.
        EXPECT_TRUE(list) << list.error();
        if (!list) return changes;
        for (engine::DocumentEdit& edit : *list) {
            auto* set = std::get_if<engine::edits::SetFieldProperties>(&edit.kind);
            EXPECT_TRUE(set);
            // Keyed by field name: two edits for one field would end up as a single entry, the
            // later one winning.
            if (set) changes[set->name] = set->changes;
        }
        return changes;
    }
};

// Each case selects all fields of its form and compares the kind flags and the flag rows, whose
// order counts too. The drop-downs and list boxes differ in /Ff 131072, the combo bit; a selection
// of both keeps just the rows they have in common. The radio group's 49152 is 32768, the radio
// bit, plus 16384, which forbids switching the chosen button off.
TEST(SharedFieldProperties, KindsChooseTheGroupsAndTheFlagRows) {
    const struct {
        const char* why;
        std::vector<std::pair<std::string, std::string>> fields;
        bool all_text, all_choice, all_check, all_font;
        std::vector<std::string> flag_labels;
    } cases[] = {
        {"text fields",
         {{"a", kSharedText}, {"b", kSharedText}},
         true,
         false,
         false,
         true,
         {"Scroll long text", "Check spelling", "Password", "Comb of characters",
          "Field is used for file selection"}},
        {"a text field and a check box",
         {{"a", kSharedText}, {"c", kSharedCheck}},
         false,
         false,
         false,
         false,
         {}},
        {"drop-downs",
         {{"d", "/FT /Ch /Ff 131072 /Opt [(x)] /DA (/Helv 10 Tf 0 g)"},
          {"e", "/FT /Ch /Ff 131072 /Opt [(y)] /DA (/Helv 10 Tf 0 g)"}},
         false,
         true,
         false,
         true,
         {"Sort items", "Commit selected value immediately", "Allow user to enter custom text"}},
        {"list boxes",
         {{"l", "/FT /Ch /Opt [(x)] /DA (/Helv 10 Tf 0 g)"},
          {"m", "/FT /Ch /Opt [(y)] /DA (/Helv 10 Tf 0 g)"}},
         false,
         true,
         false,
         true,
         {"Sort items", "Commit selected value immediately", "Multiple selection"}},
        {"a drop-down and a list box",
         {{"d", "/FT /Ch /Ff 131072 /Opt [(x)] /DA (/Helv 10 Tf 0 g)"},
          {"l", "/FT /Ch /Opt [(y)] /DA (/Helv 10 Tf 0 g)"}},
         false,
         true,
         false,
         true,
         {"Sort items", "Commit selected value immediately"}},
        {"check boxes and a radio group",
         {{"c", kSharedCheck},
          {"r", "/FT /Btn /Ff 49152 /V /Off /AS /Off /AP << /N << /A 20 0 R /Off 20 0 R >> >>"}},
         false,
         false,
         true,
         false,
         {}},
    };
    for (const auto& c : cases) {
        SharedForm form(form_of(c.fields));
        std::vector<std::string> names;
        for (const auto& field : c.fields) names.push_back(field.first);
        const auto state = form.build(names);
        ASSERT_TRUE(state) << c.why << ": " << state.error();
        EXPECT_EQ(state->all_text, c.all_text) << c.why;
        EXPECT_EQ(state->all_choice, c.all_choice) << c.why;
        EXPECT_EQ(state->all_check, c.all_check) << c.why;
        EXPECT_EQ(state->all_font, c.all_font) << c.why;
        std::vector<std::string> labels;
        for (const SharedFlag& row : state->flags) labels.push_back(row.label);
        EXPECT_EQ(labels, c.flag_labels) << c.why;
        // The names come back in the order they were selected, with the first as the primary.
        EXPECT_EQ(state->names, names);
        EXPECT_EQ(state->tab, SharedTab::General);
        EXPECT_EQ(state->document, form.id);
    }
}

// The two fields agree on /Ff, /MaxLen and the font, and differ in tooltip, alignment and fill.
// The first field is the one without a fill, so the value shown is no colour while the row still
// counts as mixed.
TEST(SharedFieldProperties, ValuesComeFromTheFirstFieldAndMixedWhereTheyDiffer) {
    SharedForm form(form_of({
        {"a", "/FT /Tx /TU (Your name) /Ff 1 /MaxLen 8 /Q 1 /DA (/Helv 12 Tf 0 g)"},
        {"b", "/FT /Tx /Ff 1 /MaxLen 8 /Q 2 /DA (/Helv 12 Tf 0 g) /MK << /BG [1 1 0] >>"},
    }));
    const auto state = form.build({"a", "b"});
    ASSERT_TRUE(state) << state.error();
    EXPECT_EQ(state->tooltip.value, "Your name");
    EXPECT_TRUE(state->tooltip.mixed) << "a field without a tooltip holds the empty text";
    EXPECT_TRUE(state->read_only.value);
    EXPECT_FALSE(state->read_only.mixed);
    EXPECT_EQ(state->max_len.value, 8u);
    EXPECT_FALSE(state->max_len.mixed);
    // The value is the first field's /Q; the second field's 2 shows up just as `mixed`.
    EXPECT_EQ(state->alignment.value, 1);
    EXPECT_TRUE(state->alignment.mixed);
    EXPECT_EQ(state->font_size.value, 12);
    EXPECT_FALSE(state->font_size.mixed);
    EXPECT_FALSE(state->fill_colour.value);
    EXPECT_TRUE(state->fill_colour.mixed) << "no colour and a colour differ";
    EXPECT_EQ(state->font_label, "Helvetica");
    EXPECT_FALSE(state->font.mixed);
    for (const bool checked : {state->tooltip.checked, state->read_only.checked,
                               state->fill_colour.checked, state->font.checked})
        EXPECT_FALSE(checked) << "nothing is ticked at first";
}

// The label goes by the resource name in /DA. /F1 is "Custom font" although its object is
// Helvetica, and /Helv with /Helvetica counts as mixed. Different sizes, as in 10 and 12, do not
// make the font mixed.
TEST(SharedFieldProperties, TheFontLabelNamesTheSharedResource) {
    const struct {
        const char* first;
        const char* second;
        const char* label;
        bool mixed;
    } cases[] = {
        {"/Helv 10 Tf 0 g", "/Helv 12 Tf 0 g", "Helvetica", false},
        {"/Helv 10 Tf 0 g", "/Helvetica 10 Tf 0 g", "Mixed", true},
        {"/F1 10 Tf 0 g", "/F1 11 Tf 0 g", "Custom font", false},
        {"/Cour 10 Tf 0 g", "/Cour 10 Tf 0 g", "Courier", false},
    };
    for (const auto& c : cases) {
        SharedForm form(form_of({{"a", fmt::format("/FT /Tx /DA ({})", c.first)},
                                 {"b", fmt::format("/FT /Tx /DA ({})", c.second)}}));
        const auto state = form.build({"a", "b"});
        ASSERT_TRUE(state) << state.error();
        EXPECT_EQ(state->font_label, c.label) << c.first << " / " << c.second;
        EXPECT_EQ(state->font.mixed, c.mixed) << c.first << " / " << c.second;
    }
}

// The form holds three text fields, with "off" left out of the page. A shared edit needs at least
// two fields, so one name or none gives the same message as an unknown name.
TEST(SharedFieldProperties, SelectionsThatCantBeEditedTogetherAreRefused) {
    const std::string pdf =
        form_of({{"a", kSharedText}, {"b", kSharedText}, {"off", kSharedText}}, {"off"});
    const struct {
        const char* why;
        std::vector<std::string> names;
        bool view_only;
        const char* message;
    } cases[] = {
        {"a name not in the form", {"a", "gone"}, false, kSharedFieldsNotFound},
        {"one field", {"a"}, false, kSharedFieldsNotFound},
        {"no names", {}, false, kSharedFieldsNotFound},
        {"a field with no widget on a page", {"a", "off"}, false, kSharedFieldWithoutWidget},
        {"a view-only document", {"a", "b"}, true, kSharedFieldWithoutWidget},
    };
    for (const auto& c : cases) {
        SharedForm form(pdf);
        // Drops the session's document while the names stay valid, so the refusal comes from the
        // missing document alone.
        if (c.view_only) form.session().document.reset();
        const auto state = form.build(c.names);
        ASSERT_FALSE(state) << c.why;
        EXPECT_EQ(state.error(), c.message) << c.why;
    }
}

// Starts from two read-only fields. The first also has the bit 0x800000, since 8388609 is 8388608
// + 1, which makes "Scroll long text" No for it and Yes for the second: the row is inverted, so a
// set bit means No.
TEST(SharedFieldProperties, OnlyTickedRowsThatChangeAFieldBecomeEdits) {
    SharedForm form(form_of({
        {"a", "/FT /Tx /TU (Your name) /Ff 8388609 /MaxLen 8 /DA (/Helv 12 Tf 0 g)"},
        {"b", "/FT /Tx /Ff 1 /MaxLen 4 /DA (/Helv 12 Tf 0 g)"},
    }));
    auto built = form.build({"a", "b"});
    ASSERT_TRUE(built) << built.error();
    BulkFieldProperties state = *built;
    EXPECT_TRUE(form.apply(state).empty()) << "nothing ticked, nothing sent";

    // The value read from the first field is already true, so ticking the row asks for what both
    // fields have.
    state.read_only.checked = true;  // both already read-only
    EXPECT_TRUE(form.apply(state).empty()) << "a ticked row that changes nothing";

    state.tooltip.checked = true;
    state.tooltip.value.clear();
    state.max_len.checked = true;
    // 0 in the dialog stands for no limit. In the change set that is a filled outer optional with
    // an empty inner one; an empty outer one would mean the limit is left alone.
    state.max_len.value = 0;
    SharedFlag& scroll = state.flags.front();
    ASSERT_EQ(scroll.label, "Scroll long text");
    EXPECT_FALSE(scroll.value) << "the first field does not scroll";
    EXPECT_TRUE(scroll.mixed);
    scroll.checked = true;
    // Yes on the inverted row means clearing the bit, so the first field gets {0x800000, false}
    // and the second, where it is clear already, gets no flag change.
    scroll.value = true;
    // Unticked rows send nothing, whatever their value.
    state.required.value = true;
    state.border_width.value = 3;

    auto changes = form.apply(state);
    ASSERT_EQ(changes.size(), 2u);
    const forms::FieldPropertyChanges& a = changes["a"];
    // An optional holding the empty text, unlike the second field's, which holds nothing because
    // there was no tooltip to remove.
    EXPECT_EQ(a.tooltip, "") << "removes the tooltip";
    EXPECT_EQ(a.max_len, std::optional<std::optional<std::uint64_t>>(std::in_place, std::nullopt));
    EXPECT_EQ(a.flag_changes, (std::vector<forms::FlagChange>{{0x800000, false}}));
    EXPECT_FALSE(a.required);
    EXPECT_FALSE(a.appearance_patch);
    const forms::FieldPropertyChanges& b = changes["b"];
    EXPECT_FALSE(b.tooltip) << "it had none";
    EXPECT_EQ(b.max_len, std::optional<std::optional<std::uint64_t>>(std::in_place, std::nullopt));
    EXPECT_TRUE(b.flag_changes.empty()) << "it scrolls already";

    // Starts again from the state as built, which drops the earlier ticks and values. `scroll`
    // refers into the old flags and is not used after this.
    state = *built;
    state.border_colour.checked = true;
    // A ticked colour row without a colour asks for removal.
    state.border_colour.value.reset();
    state.font.checked = true;
    state.font.value = forms::FieldFont::Courier;
    changes = form.apply(state);
    ASSERT_EQ(changes.size(), 2u);
    for (auto& [name, change] : changes) {
        ASSERT_TRUE(change.appearance_patch) << name;
        EXPECT_EQ(change.appearance_patch->border_colour,
                  forms::PatchColour{forms::ColourRemoved{}});
        // The row was not ticked, so the patch says unchanged; that is a separate case from
        // removed, which would take the fill away.
        EXPECT_EQ(change.appearance_patch->fill_colour,
                  forms::PatchColour{forms::ColourUnchanged{}});
        EXPECT_EQ(change.appearance_patch->font, forms::FieldFont::Courier);
        EXPECT_FALSE(change.appearance_patch->border_width);
    }
}

// Each case spoils one thing between building the state and pressing OK. The first two are caught
// by comparing the document id and edit count; in the third both still match, so the lookup of the
// added name is what fails, and the message names that field.
TEST(SharedFieldProperties, OkRefusesADocumentThatMovedOnOrLostAField) {
    SharedForm form(form_of({{"a", kSharedText}, {"b", kSharedText}}));
    auto built = form.build({"a", "b"});
    ASSERT_TRUE(built) << built.error();
    const struct {
        const char* why;
        std::function<void(BulkFieldProperties&, engine::Session&)> change;
        std::string message;
    } cases[] = {
        {"another document", [](auto& state, auto&) { state.document += 1; },
         kSharedDocumentChanged},
        {"an edit since opening", [](auto&, auto& session) { session.edit_count += 1; },
         kSharedDocumentChanged},
        {"a field gone", [](auto& state, auto&) { state.names.push_back("gone"); },
         "The field gone no longer exists."},
    };
    for (const auto& c : cases) {
        BulkFieldProperties state = *built;
        // The fields are not read-only yet, so this row would give real edits if the refusal did
        // not come first.
        state.read_only.checked = true;
        state.read_only.value = true;
        const std::uint64_t count = form.session().edit_count;
        c.change(state, form.session());
        const auto list = apply_shared_field_properties(state, form.session());
        ASSERT_FALSE(list) << c.why;
        EXPECT_EQ(list.error(), c.message) << c.why;
        // The session is shared by the cases, so its edit count is put back; otherwise the next
        // case would be refused for the count instead of its own reason.
        form.session().edit_count = count;
    }
}

// An empty list gives no value at all, as opposed to a default one. With looks, the third has no
// border colour, so the result keeps red from the first and turns mixed, though the second agrees.
TEST(SharedFieldProperties, CommonValuesOfNoFieldsAreNothing) {
    EXPECT_FALSE(common_text_colour({}));
    EXPECT_FALSE(common_fill_colour({}));
    EXPECT_FALSE(common_border_colour({}));
    EXPECT_FALSE(common_multiline({}));
    forms::FieldAppearance red;
    red.border_colour = forms::Rgb{1, 0, 0};
    const std::vector<forms::FieldAppearance> looks{red, red, forms::FieldAppearance{}};
    const auto border = common_border_colour(looks);
    ASSERT_TRUE(border);
    EXPECT_EQ(border->value, (forms::Rgb{1, 0, 0}));
    EXPECT_TRUE(border->mixed);
    // The three looks share the default text colour, so a difference in the border does not make
    // this one mixed.
    EXPECT_FALSE(common_text_colour(looks)->mixed);
}

}  // namespace
}  // namespace ts::ui
