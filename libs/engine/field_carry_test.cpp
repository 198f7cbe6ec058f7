/*
 * Checks that keeping form fields across edits gives the same answer as reading them again. The
 * first test compares a loaded document with edited copies of it, in both directions, and states
 * for each edit whether the fields may be kept. The second drives a session through a page turn,
 * direct changes to its document and an undo, and holds its field lists against those of a fresh
 * open of the current bytes. Both build on one small crafted form whose object numbers the edits
 * name directly.
 */
#include "engine/field_carry.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "cos/open.hpp"
#include "engine/edit_history.hpp"
#include "engine/open_session.hpp"
#include "engine/session_refresh.hpp"
#include "inspect/testing/crafted_files.hpp"

namespace ts::engine {
namespace {

namespace crafted = inspect::testing::crafted;

// Pages 10 onwards; field "a" is its own widget, listed by the second page
// only, "b" has no widget and "c" is a check box whose widget kid names the
// first page.
cos::SharedBytes carried_form_file(std::uint32_t pages) {
    std::map<std::uint32_t, std::string> objects;
    // The two pages set below replace the plain ones made here, so this comes first.
    crafted::add_pages(objects, pages, "");
    objects[10] = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [7 0 R] >>";
    objects[11] = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [5 0 R] >>";
    // The widget has no /P, so its page shows just through a page's /Annots; that makes field "a"
    // sensitive to changes there.
    objects[5] =
        "<< /Type /Annot /Subtype /Widget /FT /Tx /T (a) /V (one) /Rect [10 10 90 30] >>";
    objects[6] = "<< /FT /Tx /T (b) /V (two) >>";
    objects[7] =
        "<< /Type /Annot /Subtype /Widget /Parent 8 0 R /Rect [10 50 30 70] /P 10 0 R >>";
    objects[8] = "<< /FT /Btn /T (c) /V /Off /Kids [7 0 R] >>";
    const std::string file =
        crafted::with_catalog(std::move(objects), "/AcroForm << /Fields [5 0 R 6 0 R 8 0 R] >>");
    return cos::share_bytes(cos::Bytes(file.begin(), file.end()));
}

cos::Document load_carried(const cos::SharedBytes& bytes) {
    auto document = cos::load_document(bytes, cos::OpenCredentials::password(std::nullopt),
                                       cos::kFullDecodeLimit);
    EXPECT_TRUE(document) << document.error().message();
    return std::move(*document);
}

// Stores `number` with `change` applied to its dictionary.
void change_dict(cos::Document& document, std::uint32_t number,
                 const std::function<void(cos::Dictionary&)>& change) {
    // Edits a copy and stores it whole under the same number. A failed assert leaves just this
    // helper, not the test that called it.
    std::optional<cos::Dictionary> dict =
        cos::resolve_dict(document, *cos::get_object(document, number));
    ASSERT_TRUE(dict);
    change(*dict);
    cos::set_object(document, number, 0, std::move(*dict));
}

void rotate(cos::Document& document, std::uint32_t page) {
    // Sets 90 outright instead of adding to the angle, so turning a page twice leaves the same
    // entry as turning it once.
    change_dict(document, page,
                [](cos::Dictionary& d) { cos::dict_set(d, "Rotate", cos::Object::integer(90)); });
}

TEST(FieldReadsUnchanged, OnlyChangesNoFieldReaderSeesCarryTheFieldsOver) {
    // The last case turns 65 pages, so the form needs at least that many; 70 gives objects 10 to
    // 79.
    const cos::SharedBytes bytes = carried_form_file(70);
    const cos::Document original = load_carried(bytes);
    struct Case {
        const char* what;
        std::function<void(cos::Document&)> edit;
        bool unchanged;
    };
    // The true cases differ from the original in /Rotate at most. The false ones change an entry
    // that counts, add an object, touch the trailer or go past the limit.
    const Case cases[] = {
        {"no change", [](cos::Document&) {}, true},
        {"a page turned", [](cos::Document& d) { rotate(d, 10); }, true},
        {"two pages turned twice",
         [](cos::Document& d) {
             rotate(d, 10);
             rotate(d, 12);
             rotate(d, 10);
         },
         true},
        {"a page turned and its box changed",
         [](cos::Document& d) {
             // Both entries change in one dictionary: the ignored /Rotate must not hide the
             // /MediaBox beside it.
             change_dict(d, 10, [](cos::Dictionary& page) {
                 cos::dict_set(page, "Rotate", cos::Object::integer(90));
                 cos::dict_set(page, "MediaBox",
                               cos::Object(cos::Array{cos::Object::integer(0),
                                                      cos::Object::integer(0),
                                                      cos::Object::integer(100),
                                                      cos::Object::integer(100)}));
             });
         },
         false},
        {"a field's value",
         [](cos::Document& d) {
             change_dict(d, 6, [](cos::Dictionary& field) {
                 cos::dict_set(field, "V", cos::Object::string("three"));
             });
         },
         false},
        {"a page's annotations",
         [](cos::Document& d) {
             change_dict(d, 11, [](cos::Dictionary& page) { cos::dict_remove(page, "Annots"); });
         },
         false},
        {"an object added", [](cos::Document& d) { cos::add_object(d, cos::Object::integer(1)); },
         false},
        {"the trailer",
         [](cos::Document& d) { cos::dict_set(d.trailer, "Info", cos::Object(cos::Reference{6, 0})); },
         false},
        {"more pages turned than are compared",
         [](cos::Document& d) {
             // Objects 10 to 74, one more than the limit of 64. Each differs in /Rotate alone, so
             // it is the count that makes the answer false.
             for (std::uint32_t page = 10; page < 10 + kMaxComparedChanges + 1; ++page)
                 rotate(d, page);
         },
         false},
    };
    for (const Case& c : cases) {
        // Each case starts from a new copy, so edits don't add up. The copy still counts as the
        // same loaded file, or the first case would fail.
        cos::Document edited = cos::copy_document(original);
        c.edit(edited);
        EXPECT_EQ(field_reads_unchanged(original, edited), c.unchanged) << c.what;
        // An edit undone compares the same way.
        EXPECT_EQ(field_reads_unchanged(edited, original), c.unchanged) << c.what << ", undone";
    }
    // Equal bytes aren't enough: fields are carried between states of one load.
    EXPECT_FALSE(field_reads_unchanged(original, load_carried(bytes)))
        << "another load of the bytes";
}

// What a fresh open of the session's current bytes lists.
void expect_fields_as_reopened(const Session& session, const std::string& step) {
    // The session's current state is written out and opened anew, with nothing to carry over,
    // which gives the list to match.
    const auto bytes = current_document_bytes(*session.document);
    ASSERT_TRUE(bytes);
    const auto reopened =
        open_session(OpenContext{}, "form.pdf", std::nullopt, *bytes, std::nullopt);
    ASSERT_TRUE(reopened) << reopened.error().message();
    EXPECT_EQ(session.structure.inspected.form_fields, reopened->structure.inspected.form_fields)
        << step;
    ASSERT_EQ(session.form_fields->size(), reopened->form_fields->size()) << step;
    for (std::size_t i = 0; i < session.form_fields->size(); ++i) {
        const forms::FormField& kept = (*session.form_fields)[i];
        const forms::FormField& fresh = (*reopened->form_fields)[i];
        EXPECT_EQ(kept.name, fresh.name) << step;
        EXPECT_EQ(kept.value, fresh.value) << step;
        EXPECT_EQ(kept.object.number, fresh.object.number) << step;
    }
}

// Points into the session's own list, so the test looks the field up again after each refresh
// instead of holding on to the pointer.
const inspect::InspectField* carried_listed(const Session& session, std::string_view name) {
    for (const inspect::InspectField& field : session.structure.inspected.form_fields)
        if (field.full_name == name) return &field;
    return nullptr;
}

TEST(FieldCarry, RefreshesKeepOrRereadTheFieldsAsAFreshOpenWouldListThem) {
    Engine engine;
    const auto id =
        open_session_guarded(engine, "form.pdf", std::nullopt, carried_form_file(3), std::nullopt);
    ASSERT_TRUE(id) << id.error().message();
    Session& session = *find_session(engine, *id);
    ASSERT_EQ(session.structure.inspected.form_fields.size(), 3u);
    ASSERT_TRUE(carried_listed(session, "a"));
    EXPECT_EQ(carried_listed(session, "a")->page_index, 1u);

    // Goes through the engine, unlike the later changes, and so is the one step the undo at the
    // end takes back.
    const auto turned = apply_to_document(engine, *id, edits::RotatePages{{0}, 90});
    ASSERT_TRUE(turned) << turned.error().message();
    expect_fields_as_reopened(session, "turned");

    // Fields carried over from before either change would still name the
    // second page, or the old value.
    change_dict(*session.document, 11,
                [](cos::Dictionary& page) { cos::dict_remove(page, "Annots"); });
    // Together with the removal above, this moves widget 5 from the second page to the first,
    // while the field's own object stays as it was.
    change_dict(*session.document, 10, [](cos::Dictionary& page) {
        cos::dict_set(page, "Annots",
                      cos::Object(cos::Array{cos::Object(cos::Reference{7, 0}),
                                             cos::Object(cos::Reference{5, 0})}));
    });
    ASSERT_TRUE(rebuild_session_views(session, true));
    EXPECT_EQ(carried_listed(session, "a")->page_index, 0u);
    expect_fields_as_reopened(session, "widget moved");
    change_dict(*session.document, 6,
                [](cos::Dictionary& field) { cos::dict_set(field, "V", cos::Object::string("3")); });
    ASSERT_TRUE(rebuild_session_views(session, true));
    EXPECT_EQ(carried_listed(session, "b")->value, "3");
    expect_fields_as_reopened(session, "value changed");

    // Back to the opened document.
    ASSERT_TRUE(undo_edit(engine, *id));
    // One undo also drops the changes made straight to the document, since it returns to the state
    // before the page turn.
    EXPECT_EQ(carried_listed(session, "a")->page_index, 1u);
    EXPECT_EQ(carried_listed(session, "b")->value, "two");
    expect_fields_as_reopened(session, "undone");
}

}  // namespace
}  // namespace ts::engine
