/*
 * Covers the store in the document and the laying of overrides onto a template. Store tests write
 * into small documents and read the maps back, from the open document and often again after a save
 * and reload, with qpdf as an outside judge of the saved bytes in two of them. Reader tests start
 * from hand-written dictionaries with odd or mistyped entries. The apply tests compare node
 * properties in the returned copy, including for paths that must not match.
 */
#include "xfa/overrides.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "cos/full_save.hpp"
#include "cos/object_dictionary.hpp"
#include "cos/testing/save_oracle.hpp"
#include "xfa/form_access.hpp"
#include "xfa/template_parser.hpp"
#include "xfa/testing/xfa_documents.hpp"

namespace ts::xfa {
namespace {

using testing::form_document;

// A failed save is recorded and gives empty bytes, so the result is never dereferenced without a
// value.
cos::Bytes saved(const cos::Document& document) {
    auto bytes = cos::save_document(document, cos::SaveOptions{});
    EXPECT_TRUE(bytes.has_value());
    return bytes ? std::move(*bytes) : cos::Bytes{};
}

// The written file read back through our own loader.
XfaOverrides reread(const cos::Document& document) {
    return read_xfa_overrides(cos::testing::reload(saved(document)));
}

// Gives an empty dictionary when there is no AcroForm, so that later lookups run on a real object
// after the failure is recorded.
cos::Dictionary acroform_of(const cos::Document& document) {
    const std::optional<AcroFormRef> form = acroform_dictionary(document);
    EXPECT_TRUE(form.has_value());
    return form ? form->dictionary : cos::Dictionary{};
}

TEST(XfaOverridesStore, WritesAndReadsBackTheSameMaps) {
    cos::Document document = form_document("", "/Fields [] /DA (x)");
    XfaOverrides overrides;
    overrides.presence["form1[0].Näme[0]"] = "hidden";
    overrides.presence["form1[0].b[1]"] = "invisible";
    // No access word matches this, yet the store must keep it as it is; only access_from_text
    // interprets words.
    overrides.access["form1[0].b[1]"] = "lecture seule é";
    ASSERT_TRUE(write_xfa_overrides(document, overrides));
    EXPECT_EQ(read_xfa_overrides(document), overrides);
    EXPECT_EQ(reread(document), overrides);

    const cos::Dictionary form = acroform_of(document);
    EXPECT_TRUE(cos::dict_contains(form, "DA"));
    const cos::Dictionary* stored = cos::dict_get(form, "TSXfaOverrides")->as_dict();
    ASSERT_NE(stored, nullptr);
    ASSERT_EQ(stored->entries.size(), 2u);
    EXPECT_EQ(stored->entries[0].key, "Presence");
    const cos::Dictionary* access = cos::dict_get(*stored, "Access")->as_dict();
    ASSERT_NE(access, nullptr);
    // These two bytes are the big-endian UTF-16 mark that a PDF text string can start with, so the
    // é is not stored as raw UTF-8.
    EXPECT_EQ(access->entries[0].value.as_string()->bytes.substr(0, 2), "\xFE\xFF");
    EXPECT_QPDF_ACCEPTS(saved(document));
}

TEST(XfaOverridesStore, QpdfSeesPresenceOnlyAfterAPresenceChange) {
    cos::Document document = form_document("", "/Fields []");
    XfaOverrides overrides;
    overrides.presence["form1[0].a[0]"] = "hidden";
    ASSERT_TRUE(write_xfa_overrides(document, overrides));
    const cos::Bytes bytes = saved(document);
    EXPECT_QPDF_ACCEPTS(bytes);
    cos::testing::TempFile file(bytes);
    const auto shown = cos::testing::run_command("qpdf --json=2 " + file.path().string());
    ASSERT_EQ(shown.exit_code, 0) << shown.output;
    // qpdf's JSON writes names with their slash and text strings with the prefix u:, so the quotes
    // make each search match a whole string.
    EXPECT_NE(shown.output.find("\"/TSXfaOverrides\""), std::string::npos) << shown.output;
    EXPECT_NE(shown.output.find("\"/Presence\""), std::string::npos) << shown.output;
    EXPECT_NE(shown.output.find("\"u:hidden\""), std::string::npos) << shown.output;
    // The access map was empty, so its key is not written at all.
    EXPECT_EQ(shown.output.find("\"/Access\""), std::string::npos) << shown.output;
}

TEST(XfaOverridesStore, EmptyOverridesRemoveTheEntryAndKeepTheRest) {
    cos::Document document =
        form_document("", "/Fields [] /DA (x) /TSXfaOverrides << /Presence << /a (hidden) >> >>");
    // Without this check the test could pass on an entry that was never readable.
    ASSERT_EQ(read_xfa_overrides(document).presence.size(), 1u);
    ASSERT_TRUE(write_xfa_overrides(document, XfaOverrides{}));
    const cos::Dictionary form = acroform_of(document);
    EXPECT_FALSE(cos::dict_contains(form, "TSXfaOverrides"));
    EXPECT_TRUE(cos::dict_contains(form, "DA"));
    EXPECT_TRUE(cos::dict_contains(form, "Fields"));
    EXPECT_TRUE(reread(document).empty());
}

TEST(XfaOverridesStore, KeepsTheFirstTenThousandKeysInByteOrder) {
    cos::Document document = form_document("", "/Fields []");
    XfaOverrides overrides;
    // One key more than the limit. Padding to five digits makes byte order equal number order, so
    // p10000 is the one left out.
    for (int i = 0; i <= 10'000; ++i) overrides.presence[fmt::format("p{:05}", i)] = "hidden";
    ASSERT_TRUE(write_xfa_overrides(document, overrides));
    const XfaOverrides back = reread(document);
    ASSERT_EQ(back.presence.size(), 10'000u);
    EXPECT_EQ(back.presence.begin()->first, "p00000");
    EXPECT_EQ(back.presence.rbegin()->first, "p09999");

    // A stored map of 10,001 entries reads back as its first 10,000.
    std::string entries;
    // The keys run down from k10000 to k0. The reader cuts in stored order, so k0 is dropped
    // although it sorts first.
    for (int i = 0; i <= 10'000; ++i) entries += fmt::format("/k{} (v) ", 10'000 - i);
    cos::Document big =
        form_document("", fmt::format("/TSXfaOverrides << /Access << {} >> >>", entries));
    const XfaOverrides read = read_xfa_overrides(big);
    EXPECT_EQ(read.access.size(), 10'000u);
    EXPECT_FALSE(read.access.contains("k0"));
}

TEST(XfaOverridesStore, ReaderFollowsReferencesAndSkipsWhatIsNotAString) {
    // The numbered strings in more are extra objects. In the second case reference 10 leads to a
    // string but is still skipped, while the first case follows references to the dictionaries. In
    // a PDF name #5B and #5D are the square brackets, so a#5B0#5D reads as a[0]; the lone byte FF
    // is not valid UTF-8 and becomes U+FFFD, which takes three bytes.
    const struct {
        const char* name;
        std::string form_entries;
        std::map<std::uint32_t, std::string> more;
        std::map<std::string, std::string> presence;
    } cases[] = {
        {"references to the dictionaries",
         "/TSXfaOverrides 10 0 R",
         {{10, "<< /Presence 11 0 R >>"}, {11, "<< /a (hidden) >>"}},
         {{"a", "hidden"}}},
        {"a name, a number and a reference as values",
         "/TSXfaOverrides << /Presence << /a /hidden /b 3 /c 10 0 R /d (shown) >> >>",
         {{10, "(hidden)"}},
         {{"d", "shown"}}},
        {"a value that is no dictionary", "/TSXfaOverrides (x)", {}, {}},
        {"a map that is no dictionary", "/TSXfaOverrides << /Presence [1 2] >>", {}, {}},
        {"an escaped name",
         "/TSXfaOverrides << /Presence << /a#5B0#5D (hidden) >> >>",
         {},
         {{"a[0]", "hidden"}}},
        {"a name of invalid UTF-8",
         "/TSXfaOverrides << /Presence << /a#FF (hidden) >> >>",
         {},
         {{"a\xEF\xBF\xBD", "hidden"}}},
    };
    for (const auto& c : cases) {
        cos::Document document = form_document("", c.form_entries, c.more);
        const XfaOverrides read = read_xfa_overrides(document);
        EXPECT_EQ(read.presence, c.presence) << c.name;
        EXPECT_TRUE(read.access.empty()) << c.name;
    }
    EXPECT_TRUE(
        read_xfa_overrides(testing::open_objects({{1, "<< /Type /Catalog /Pages 2 0 R >>"},
                                                  {2, "<< /Type /Pages /Kids [] /Count 0 >>"}}))
            .empty());
}

TEST(XfaOverridesStore, RewritesTheCatalogThatHoldsTheAcroFormDirectly) {
    // The AcroForm has no object number here, so the write goes through the catalog.
    cos::Document document = testing::open_objects(
        {{1, "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [] /DA (x) >> >>"},
         {2, "<< /Type /Pages /Kids [] /Count 0 >>"}});
    XfaOverrides overrides;
    overrides.access["f[0]"] = "readOnly";
    ASSERT_TRUE(write_xfa_overrides(document, overrides));
    const std::optional<AcroFormRef> form = acroform_dictionary(document);
    ASSERT_TRUE(form);
    EXPECT_FALSE(form->indirect);
    EXPECT_TRUE(cos::dict_contains(form->dictionary, "DA"));
    EXPECT_EQ(reread(document), overrides);

    // Without an AcroForm nothing is written and nothing fails.
    cos::Document plain = testing::open_objects(
        {{1, "<< /Type /Catalog /Pages 2 0 R >>"}, {2, "<< /Type /Pages /Kids [] /Count 0 >>"}});
    EXPECT_TRUE(write_xfa_overrides(plain, overrides));
    EXPECT_FALSE(acroform_dictionary(plain));
}

// Each part serves a path rule: p lies in a page area, which the walk does not enter; the nameless
// subform holds a nameless field; the two group members share a name and differ only by index.
constexpr std::string_view kTemplate =
    "<template xmlns=\"http://www.xfa.org/schema/xfa-template/3.3/\"><subform name=\"form1\">"
    "<pageSet><pageArea><field name=\"p\"/></pageArea></pageSet>"
    "<field name=\"a\"/><field name=\"b\"/><subform name=\"row\"><field name=\"c\"/></subform>"
    "<subform><field/></subform>"
    "<exclGroup name=\"g\"><field name=\"r\"/><field name=\"r\"/></exclGroup>"
    "</subform></template>";

XfaTemplate parsed_template() {
    auto parsed = parse_xfa_template(kTemplate);
    EXPECT_TRUE(parsed.has_value());
    return parsed ? std::move(*parsed) : XfaTemplate{};
}

// Both at and get throw on a wrong index or type, so a changed template fails the test at once.
const XfaField& field_at(const XfaSubform& subform, std::size_t i) {
    return std::get<XfaField>(subform.children.at(i).record);
}

TEST(ApplyXfaOverrides, LaysTheWordsOntoACopy) {
    const XfaTemplate form = parsed_template();
    XfaOverrides overrides;
    // The leading blank is trimmed for presence, so this still hides the field.
    overrides.presence["form1[0].a[0]"] = " hidden";
    overrides.access["form1[0].a[0]"] = "protected";
    // Access words are not trimmed, so the trailing blank makes this an unknown word and b ends up
    // Open.
    overrides.access["form1[0].b[0]"] = "readOnly ";
    // Case counts, so this is an unknown word and gives Visible.
    overrides.presence["form1[0].b[0]"] = "Hidden";
    // There is one row, at index 0, so neither this path nor the one below it matches.
    overrides.presence["form1[0].row[1]"] = "hidden";
    overrides.presence["form1[0].row[1].c[0]"] = "hidden";
    overrides.presence["#pageArea[0].p[0]"] = "hidden";
    // A nameless subform adds no step to the path, so its field is found right under form1[0]. The
    // field itself goes by the word field.
    overrides.presence["form1[0].field[0]"] = "inactive";
    overrides.presence["form1[0].g[0].r[1]"] = "invisible";
    // Has no effect: group members take presence only.
    overrides.access["form1[0].g[0].r[1]"] = "readOnly";
    overrides.presence["form1[0]"] = "invisible";
    const XfaTemplate applied = apply_xfa_overrides(form, overrides);

    const XfaSubform& root = applied.root;
    EXPECT_EQ(root.props.presence, XfaPresence::Invisible);
    EXPECT_EQ(field_at(root, 0).props.presence, XfaPresence::Hidden);
    EXPECT_EQ(field_at(root, 0).access, XfaAccess::Protected);
    EXPECT_EQ(field_at(root, 1).props.presence, XfaPresence::Visible);
    EXPECT_EQ(field_at(root, 1).access, XfaAccess::Open);
    const auto& row = std::get<XfaSubform>(root.children[2].record);
    EXPECT_EQ(row.props.presence, XfaPresence::Visible);
    EXPECT_EQ(field_at(row, 0).props.presence, XfaPresence::Visible);
    const auto& unnamed = std::get<XfaSubform>(root.children[3].record);
    EXPECT_EQ(field_at(unnamed, 0).props.presence, XfaPresence::Inactive);
    const auto& group = std::get<XfaExclGroup>(root.children[4].record);
    EXPECT_EQ(group.fields[0].props.presence, XfaPresence::Visible);
    EXPECT_EQ(group.fields[1].props.presence, XfaPresence::Invisible);
    EXPECT_EQ(group.fields[1].access, XfaAccess::Open);
    const auto& page_field = std::get<XfaField>((*root.page_set)[0].children[0].record);
    EXPECT_EQ(page_field.props.presence, XfaPresence::Visible);

    // The input is left as it was.
    EXPECT_EQ(field_at(form.root, 0).props.presence, XfaPresence::Visible);
    EXPECT_EQ(form.root.props.presence, XfaPresence::Visible);
}

TEST(ApplyXfaOverrides, StopsBelowSixtyFourLevels) {
    // Built by hand: the parser itself keeps no more levels than this.
    XfaSubform chain_top;
    for (int i = 0; i < 70; ++i) {
        XfaSubform outer;
        outer.props.name = "s";
        // Each pass wraps what was built so far in a new parent, so the last of the 70 becomes the
        // root and the first lies at depth 69.
        if (i > 0) outer.children.push_back(XfaNode{std::move(chain_top)});
        chain_top = std::move(outer);
    }
    chain_top.props.name = "form1";
    const auto parsed = std::optional<XfaTemplate>(XfaTemplate{std::move(chain_top), {}, {}});
    XfaOverrides overrides;
    std::string path = "form1[0]";
    // The root is depth 0, so 64 further steps name the node at depth 64.
    for (int i = 0; i < 64; ++i) path += ".s[0]";
    overrides.presence[path] = "hidden";            // depth 64: reached
    overrides.presence[path + ".s[0]"] = "hidden";  // depth 65: not reached
    const XfaTemplate applied = apply_xfa_overrides(*parsed, overrides);
    std::vector<const XfaSubform*> chain{&applied.root};
    // An index in chain equals the node's depth; 66 entries reach depth 65.
    while (chain.size() < 66) {
        const XfaSubform& last = *chain.back();
        ASSERT_FALSE(last.children.empty()) << chain.size();
        const auto* next = std::get_if<XfaSubform>(&last.children[0].record);
        ASSERT_NE(next, nullptr);
        chain.push_back(next);
    }
    EXPECT_EQ(chain[64]->props.presence, XfaPresence::Hidden);
    EXPECT_EQ(chain[65]->props.presence, XfaPresence::Visible);
}

}  // namespace
}  // namespace ts::xfa
