/*
 * Runs remove_xfa on small documents and checks the report, the dictionaries left behind and which
 * objects are marked deleted. form_document supplies the frame, with the catalog as object 1 and
 * the AcroForm as object 4; each test adds the objects it needs and reads the result through
 * dict_at and deleted. Two tests also save the changed document and have qpdf check it, and one of
 * them reopens it. laid_out_form gives a form with known data, for counting the values no field
 * showed.
 */
#include "xfa/remove_xfa.hpp"

#include <gtest/gtest.h>

#include <chrono>

#include "cos/full_save.hpp"
#include "cos/testing/save_oracle.hpp"
#include "xfa/form_state.hpp"
#include "xfa/removal_report.hpp"
#include "xfa/testing/xfa_documents.hpp"

namespace ts::xfa {
namespace {

using testing::form_document;
using testing::stream_body;

// Gives the dictionary of an object, that of a stream included, and an empty one for anything
// else. The static keep holds the object alive for the returned reference, which is good only
// until the next call, as that call replaces keep.
const cos::Dictionary& dict_at(const cos::Document& document, std::uint32_t number) {
    static cos::Dictionary empty;
    const cos::SharedObject object = cos::get_object(document, number);
    static cos::SharedObject keep;
    keep = object;
    if (const cos::Stream* stream = object->as_stream()) return stream->dict;
    return object->as_dict() ? *object->as_dict() : empty;
}

// An object that was rewritten also has an entry in changed_objects, so the kind has to be checked
// too.
bool deleted(const cos::Document& document, std::uint32_t number) {
    const auto found = document.changed_objects.find(number);
    return found != document.changed_objects.end() &&
           found->second.kind == cos::ChangedEntry::Kind::Deleted;
}

// An XDP root with count empty children named p0, p1 and so on.
std::string children(int count) {
    std::string xml = "<xdp:xdp xmlns:xdp=\"http://ns.adobe.com/xdp/\">";
    for (int i = 0; i < count; ++i) xml += fmt::format("<p{}/>", i);
    return xml + "</xdp:xdp>";
}

TEST(RemoveXfa, DocumentsWithoutXfaStayUnchanged) {
    // No AcroForm at all, an AcroForm without /XFA, and one that is not a dictionary. The second
    // keeps both its /NeedsRendering keys, because nothing is touched where there is no /XFA.
    const std::map<std::uint32_t, std::string> documents[] = {
        {{1, "<< /Type /Catalog >>"}},
        {{1, "<< /Type /Catalog /AcroForm 2 0 R /NeedsRendering true >>"},
         {2, "<< /Fields [] /NeedsRendering true >>"}},
        {{1, "<< /Type /Catalog /AcroForm [/XFA] >>"}},
    };
    for (const auto& objects : documents) {
        cos::Document document = testing::open_objects(objects);
        const auto report = remove_xfa(document);
        ASSERT_TRUE(report.has_value());
        EXPECT_EQ(*report, XfaRemovalReport{});
        EXPECT_TRUE(document.changed_objects.empty());
    }
    // Here the root object is an array. The one changed object comes from the set_object call
    // below, so remove_xfa added none.
    cos::Document broken = testing::open_objects({{1, "<< /Type /Catalog >>"}});
    cos::set_object(broken, 1, 0, cos::Object(cos::Array{cos::Object::name("AcroForm")}));
    const auto report = remove_xfa(broken);
    ASSERT_TRUE(report.has_value());
    EXPECT_EQ(*report, XfaRemovalReport{});
    EXPECT_EQ(broken.changed_objects.size(), 1u);
}

TEST(RemoveXfa, NamesThePacketsAndDeletesTheirObjects) {
    // names are the packet names expected in the report and deleted the object numbers that must
    // go; the other numbers checked must stay.
    struct Case {
        const char* name;
        std::string xfa;
        std::map<std::uint32_t, std::string> objects;
        std::vector<std::string> names;
        std::vector<std::uint32_t> deleted;
    };
    // The text and the comment between the children are no packets, and xfa:datasets is reported
    // without its prefix.
    const std::string xdp =
        "<?xml version=\"1.0\"?><xdp:xdp xmlns:xdp=\"http://ns.adobe.com/xdp/\"><template "
        "xmlns=\"http://www.xfa.org/schema/xfa-template/3.3/\"/>text<xfa:datasets "
        "xmlns:xfa=\"http://www.xfa.org/schema/xfa-data/1.0/\"/><!-- c --><config/></xdp:xdp>";
    // A stream that can't be split into packets, be it broken, empty, undecodable or with a
    // document type, is reported under the one name xdp and still deleted. In an array the strings
    // give the names and the references give the objects, each taken on its own: a name is
    // reported even if its object stays, and a stream without a name is deleted all the same.
    const Case cases[] = {
        {"xdp stream",
         "9 0 R",
         {{9, stream_body("", xdp)}},
         {"template", "datasets", "config"},
         {9}},
        {"40 children", "9 0 R", {{9, stream_body("", children(40))}}, {}, {9}},
        {"template root",
         "9 0 R",
         {{9, stream_body("", "<template><subform/></template>")}},
         {"template"},
         {9}},
        {"does not parse", "9 0 R", {{9, stream_body("", "<xdp:xdp><template>")}}, {"xdp"}, {9}},
        {"document type", "9 0 R", {{9, stream_body("", "<!DOCTYPE t><template/>")}}, {"xdp"}, {9}},
        {"empty stream", "9 0 R", {{9, stream_body("", "")}}, {"xdp"}, {9}},
        {"undecodable",
         "9 0 R",
         {{9, stream_body("/Filter /FlateDecode", "not flate")}},
         {"xdp"},
         {9}},
        {"array",
         "[(preamble) 10 0 R (template) 11 0 R (datasets) 12 0 R (postamble) 13 0 R]",
         {{10, stream_body("", "<xdp:xdp>")},
          {11, stream_body("", "<template/>")},
          {12, stream_body("", "<xfa:datasets/>")},
          {13, stream_body("", "</xdp:xdp>")}},
         {"preamble", "template", "datasets", "postamble"},
         {10, 11, 12, 13}},
        {"array without strings",
         "[10 0 R 11 0 R 5]",
         {{10, stream_body("", "a")}, {11, stream_body("", "b")}},
         {},
         {10, 11}},
        // Only streams are packets: the catalog, the AcroForm, a page and a
        // dictionary named there stay.
        {"array naming non-packets",
         "[(template) 1 0 R (a) 4 0 R (b) 3 0 R 12 0 R 13 0 R]",
         {{12, "<< /Kind /NotAPacket >>"}, {13, stream_body("", "<template/>")}},
         {"template", "a", "b"},
         {13}},
        {"array ending in a name",
         "[10 0 R (template)]",
         {{10, stream_body("", "a")}},
         {"template"},
         {10}},
        {"array object of its own",
         "14 0 R",
         {{14, "[(template) 10 0 R]"}, {10, stream_body("", "<template/>")}},
         {"template"},
         {10}},
        {"neither stream nor array", "(text)", {}, {}, {}},
    };
    for (const Case& c : cases) {
        std::map<std::uint32_t, std::string> objects = c.objects;
        // The frame brings objects 1, 3 and 4 along, which is how an /XFA array can name them
        // without the case listing them.
        cos::Document document = form_document("", "/Fields [] /XFA " + c.xfa, objects);
        const auto report = remove_xfa(document);
        ASSERT_TRUE(report.has_value()) << c.name;
        std::vector<std::string> names = c.names;
        // The names stop at 32 though the stream has 40 children: p0 to p31 are reported, p32 to
        // p39 are not.
        if (std::string_view(c.name) == "40 children") {
            for (int i = 0; i < 32; ++i) names.push_back(fmt::format("p{}", i));
        }
        EXPECT_EQ(report->packet_names, names) << c.name;
        // Looks at the objects that must stay as well as those that must go, so one deletion too
        // many fails like one too few.
        for (std::uint32_t number : {1u, 3u, 4u, 9u, 10u, 11u, 12u, 13u, 14u}) {
            const bool listed =
                std::find(c.deleted.begin(), c.deleted.end(), number) != c.deleted.end();
            EXPECT_EQ(deleted(document, number), listed) << c.name << " object " << number;
        }
        // The AcroForm itself stays, only without its /XFA, and xfa_form_flags no longer takes the
        // document for an XFA form.
        EXPECT_FALSE(cos::dict_contains(dict_at(document, 4), "XFA")) << c.name;
        EXPECT_EQ(xfa_form_flags(document), std::nullopt) << c.name;
    }
}

TEST(RemoveXfa, DirectStreamDeletesNothingAndGenerationsStep) {
    cos::Document direct = form_document("", "/XFA 9 0 R", {{9, stream_body("", "<template/>")}});
    // The stream written into the AcroForm itself: no object goes.
    cos::Object form = *cos::get_object(direct, 4);
    // The packet is still named in the report, but with no reference in /XFA there is no object to
    // delete, so object 9 stays.
    cos::dict_set(*form.as_dict(), "XFA", *cos::get_object(direct, 9));
    cos::set_object(direct, 4, 0, std::move(form));
    const auto report = remove_xfa(direct);
    ASSERT_TRUE(report.has_value());
    EXPECT_EQ(report->packet_names, std::vector<std::string>{"template"});
    EXPECT_FALSE(deleted(direct, 9));

    // Generation 3 steps to 4, while 65535 is the highest and stays, where a plain step would wrap
    // to 0.
    cos::Document document = form_document("", "/XFA [(a) 9 65535 R (b) 10 3 R]");
    cos::set_object(document, 9, 65535, cos::Object(cos::new_stream({}, {})));
    cos::set_object(document, 10, 3, cos::Object(cos::new_stream({}, {})));
    ASSERT_TRUE(remove_xfa(document).has_value());
    EXPECT_EQ(document.changed_objects.at(9).generation, 65535);
    EXPECT_EQ(document.changed_objects.at(10).generation, 4);
    EXPECT_TRUE(deleted(document, 9));
}

TEST(RemoveXfa, TakesTheKeysOffFormCatalogAndFields) {
    // Object 5 stands twice in /Fields and again among the kids of 7, and 8 is a kid of both 5 and
    // 7, so the walk meets repeats and a cycle. The four private field keys are spread over these
    // objects, next to keys that must stay.
    cos::Document document =
        form_document("/NeedsRendering true /Perms << /UR3 1 /DocMDP 2 >>",
                      "/XFA [] /NeedsRendering true /TSXfaLayout << /Warnings [(one) (two)] >> "
                      "/TSXfaOverrides << >> /DA (/Helv 0 Tf) /Fields [5 0 R 6 0 R 5 0 R]",
                      {{5, "<< /T (parent) /TSSom (form.a) /Kids [7 0 R 8 0 R] >>"},
                       {6, "<< /T (box) /TSSom (form.b) /TSItems [(on) (off)] /V /on >>"},
                       {7, "<< /T (button) /TSXfaClick true /Kids [8 0 R 5 0 R] >>"},
                       {8, "<< /T (picture) /TSXfaImage true /TSOn (x) >>"}});
    const auto report = remove_xfa(document);
    ASSERT_TRUE(report.has_value());
    // These come from /Warnings in /TSXfaLayout, which the form itself has lost by now.
    EXPECT_EQ(report->layout_warnings, (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(report->script_buttons, 1u);
    EXPECT_EQ(report->image_fields, 1u);
    // 5: TSSom; 6: TSSom, TSItems; 7: TSXfaClick; 8: TSXfaImage. The kid
    // listed twice and the cycle back to 5 are walked once.
    EXPECT_EQ(report->field_keys_removed, 5u);
    EXPECT_TRUE(report->usage_rights_removed);
    // An empty /XFA array holds no packets, so there is nothing to compare and the count is none,
    // not 0.
    EXPECT_EQ(report->values_not_shown, std::nullopt);

    const cos::Dictionary& form = dict_at(document, 4);
    for (const char* key : {"XFA", "NeedsRendering", "TSXfaLayout", "TSXfaOverrides"}) {
        EXPECT_FALSE(cos::dict_contains(form, key)) << key;
    }
    EXPECT_TRUE(cos::dict_contains(form, "DA"));
    EXPECT_TRUE(cos::dict_contains(form, "Fields"));
    // A copy, unlike form above: perms points into it and must not hang on what the next dict_at
    // call lets go.
    const cos::Dictionary catalog = dict_at(document, 1);
    EXPECT_FALSE(cos::dict_contains(catalog, "NeedsRendering"));
    const cos::Object* perms = cos::dict_get(catalog, "Perms");
    ASSERT_TRUE(perms && perms->as_dict());
    EXPECT_FALSE(cos::dict_contains(*perms->as_dict(), "UR3"));
    EXPECT_TRUE(cos::dict_contains(*perms->as_dict(), "DocMDP"));
    // The field keeps its value when /TSItems beside it goes.
    EXPECT_EQ(cos::dict_get_name(dict_at(document, 6), "V"), "on");
    EXPECT_FALSE(cos::dict_contains(dict_at(document, 6), "TSItems"));
    // /TSOn begins like the private keys but is not one of those removed: keys go by their exact
    // name, not by a prefix.
    EXPECT_TRUE(cos::dict_contains(dict_at(document, 8), "TSOn"));
    EXPECT_FALSE(cos::dict_contains(dict_at(document, 8), "TSXfaImage"));
}

TEST(RemoveXfa, UsageRightsAloneTakePermsAlong) {
    // The flag says whether usage rights were removed. In the first three cases they are all that
    // /Perms holds, directly or in object 9, so the whole entry goes. /DocMDP is no usage right,
    // so the last /Perms stays.
    const std::pair<const char*, bool> cases[] = {
        {"/Perms << /UR3 1 >>", true},
        {"/Perms 9 0 R", true},
        {"/Perms << /UR 1 /UR3 2 >>", true},
        {"/Perms << /DocMDP 1 >>", false},
    };
    for (const auto& [perms, removed] : cases) {
        cos::Document document = form_document(perms, "/XFA []", {{9, "<< /UR3 1 >>"}});
        const auto report = remove_xfa(document);
        ASSERT_TRUE(report.has_value());
        EXPECT_EQ(report->usage_rights_removed, removed) << perms;
        EXPECT_EQ(cos::dict_contains(dict_at(document, 1), "Perms"), !removed) << perms;
    }
}

TEST(RemoveXfa, DirectAcroFormIsRewrittenInTheCatalog) {
    // This AcroForm has no object number, so it can't be stored by itself: it must come back as a
    // direct dictionary inside object 1, with its /Fields and without its /XFA.
    cos::Document document = testing::open_objects(
        {{1, "<< /Type /Catalog /AcroForm << /XFA 2 0 R /Fields [3 0 R] >> >>"},
         {2, stream_body("", "<template/>")},
         {3, "<< /T (a) /TSSom (s) >>"}});
    const auto report = remove_xfa(document);
    ASSERT_TRUE(report.has_value());
    const cos::Object* form = cos::dict_get(dict_at(document, 1), "AcroForm");
    ASSERT_TRUE(form && form->as_dict());
    EXPECT_FALSE(cos::dict_contains(*form->as_dict(), "XFA"));
    EXPECT_TRUE(cos::dict_contains(*form->as_dict(), "Fields"));
    EXPECT_TRUE(deleted(document, 2));
    EXPECT_EQ(report->field_keys_removed, 1u);
}

TEST(RemoveXfa, SavedFormPassesQpdfAndReadsAsAnOrdinaryForm) {
    // A complete small form: object 5 is the field and also the page's annotation, so stripping
    // the field rewrites the widget too and must leave it valid.
    cos::Document document = form_document(
        "/NeedsRendering true /Perms << /UR3 << /Type /Sig >> >>",
        "/XFA [(template) 9 0 R (datasets) 10 0 R] /TSXfaLayout << /Pages 1 /Fields 1 >> "
        "/Fields [5 0 R]",
        {{3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Annots [5 0 R] >>"},
         {5,
          "<< /FT /Tx /T (name) /V (Ada) /TSSom (form.name) /Type /Annot /Subtype /Widget "
          "/Rect [10 10 100 30] /P 3 0 R >>"},
         {9, stream_body("", "<template/>")},
         {10, stream_body("", "<xfa:datasets/>")}});
    ASSERT_TRUE(remove_xfa(document).has_value());
    const auto saved = cos::save_document(document, cos::SaveOptions{});
    ASSERT_TRUE(saved.has_value()) << saved.error().message();
    EXPECT_QPDF_ACCEPTS(*saved);
    // Read back from the saved bytes, so the checks below see what was written and not the changes
    // held in memory.
    const cos::Document reopened = cos::testing::reload(*saved);
    EXPECT_EQ(xfa_form_flags(reopened), std::nullopt);
    EXPECT_FALSE(read_xfa_layout_warnings(reopened).has_value());
    // A deleted object reads as null after the save: the packet streams are gone from the file and
    // not merely unnamed.
    EXPECT_TRUE(cos::get_object(reopened, 9)->is_null());
    EXPECT_TRUE(cos::get_object(reopened, 10)->is_null());
    // The field has as many entries after the save as before it, so nothing more was lost in
    // writing.
    EXPECT_EQ(dict_at(reopened, 5).entries.size(), dict_at(document, 5).entries.size());
}

// A form laid out by this system: template with fields a, b and c, data
// a = 1, b blank, c = 3, and only a bound to an AcroForm field.
cos::Document laid_out_form(std::string_view fields, std::map<std::uint32_t, std::string> more) {
    // The unnamed subform has no step of its own in the data: form1[0].#subform[0].a[0] in the
    // template leads to a directly below form1. The XML comment after the 3 must not keep c from
    // being read as a non-blank leaf.
    const std::string xdp =
        "<xdp:xdp xmlns:xdp=\"http://ns.adobe.com/xdp/\"><template "
        "xmlns=\"http://www.xfa.org/schema/xfa-template/3.3/\"><subform name=\"form1\"><subform>"
        "<field name=\"a\"/><field name=\"b\"/><field name=\"c\"/></subform></subform></template>"
        "<xfa:datasets xmlns:xfa=\"http://www.xfa.org/schema/xfa-data/1.0/\"><xfa:data><form1>"
        "<a>1</a><b> </b><c>3<!--USD--></c></form1></xfa:data></xfa:datasets></xdp:xdp>";
    more[9] = stream_body("", xdp);
    return form_document("", fmt::format("/XFA 9 0 R /Fields [{}]", fields), std::move(more));
}

TEST(RemoveXfa, CountsTheValuesNoFieldShowed) {
    // a is shown through its /TSSom and b is blank, which leaves the 3 in c as the one unshown
    // value.
    cos::Document document = laid_out_form(
        "5 0 R", {{5, "<< /FT /Tx /T (a) /TSSom (form1[0].#subform[0].a[0]) /V (1) >>"}});
    const auto report = remove_xfa(document);
    ASSERT_TRUE(report.has_value());
    EXPECT_EQ(report->values_not_shown, 1u);
    // The packet line comes first, so the count stands at index 1.
    EXPECT_EQ(xfa_removal_report(*report).at(1),
              "1 value(s) the form's XFA data held that no field showed are gone with it");
    const auto saved = cos::save_document(document, cos::SaveOptions{});
    ASSERT_TRUE(saved.has_value()) << saved.error().message();
    EXPECT_QPDF_ACCEPTS(*saved);

    // No bound field at all: both non-blank values went unshown.
    cos::Document unbound = laid_out_form("", {});
    // The set of shown paths is empty here, so a and c both count; b is left out because it is
    // blank, not because it is shown.
    EXPECT_EQ(remove_xfa(unbound)->values_not_shown, 2u);
}

TEST(RemoveXfa, EndsAtOnceOnAKidsCycle) {
    // The field names itself as a kid twice but is queued once, and its /TSSom and /TSItems make
    // up the 2 removed keys. The unshown value is c again, as the cycle does not disturb the match
    // of a.
    cos::Document document = laid_out_form(
        "5 0 R",
        {{5, "<< /T (a) /TSSom (form1[0].#subform[0].a[0]) /TSItems [] /Kids [5 0 R 5 0 R] >>"}});
    // The time limit catches a walk that ends only at the cap on field objects and would still
    // give the right counts.
    const auto start = std::chrono::steady_clock::now();
    const auto report = remove_xfa(document);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    ASSERT_TRUE(report.has_value());
    EXPECT_EQ(report->values_not_shown, 1u);
    EXPECT_EQ(report->field_keys_removed, 2u);
}

TEST(RemoveXfa, UnreadableTemplateStillLosesTheXfa) {
    // The template has a page set but no subform, while the datasets hold a value. Without a
    // readable template no field path can be resolved, so the count is none rather than 1, and the
    // removal goes through all the same.
    cos::Document document =
        form_document("", "/XFA 9 0 R",
                      {{9, stream_body("",
                                       "<xdp><template><pageSet/></template><datasets><data><a>1</"
                                       "a></data></datasets></xdp>")}});
    const auto report = remove_xfa(document);
    ASSERT_TRUE(report.has_value());
    EXPECT_EQ(report->values_not_shown, std::nullopt);
    EXPECT_TRUE(deleted(document, 9));
}

}  // namespace
}  // namespace ts::xfa
