/*
 * Exercises the code that lists signature fields from a form tree, reads their values, fills an
 * existing field and adds a new one. A test builds a small document in memory through Form:
 * objects are added, referred to by number through ref(), and set_acroform ties the form to the
 * catalog. The functions that sign or add change that document in place, so their tests resolve
 * the objects again afterwards and compare what was written. Object numbers are handed out in call
 * order, and some tests depend on this to refer to objects before they exist.
 */
#include "sign/signature_fields.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "cos/open.hpp"
#include "forms/field_tree.hpp"

namespace ts::sign {
namespace {

// The generation is fixed at 0, the same generation the tests pass to set_object.
cos::Object ref(std::uint32_t n) { return cos::Object(cos::Reference{n, 0}); }
cos::Object str(std::string_view s) { return cos::Object::string(s); }

// The elements of an initializer_list are const, so each value is copied into the dictionary
// rather than moved.
cos::Dictionary dict(std::initializer_list<std::pair<std::string_view, cos::Object>> entries) {
    cos::Dictionary d;
    for (const auto& [key, value] : entries) cos::dict_set(d, key, value);
    return d;
}

// An empty document whose catalog (object 2) gets the given AcroForm.
struct Form {
    cos::Document document = cos::new_document();
    cos::Reference catalog{2, 0};

    // Works on a copy of the catalog and stores it back under number 2, so the other catalog
    // entries survive. The form may be a direct dictionary or a reference, and the tests use both.
    void set_acroform(cos::Object form) {
        cos::Dictionary cat = *cos::resolve_dict(document, ref(2));
        cos::dict_set(cat, "AcroForm", std::move(form));
        cos::set_object(document, 2, 0, std::move(cat));
    }
    // Returns the number of the new object, to be wrapped in ref(). It takes dictionaries only; a
    // test that needs a string or an array as an object adds an empty dictionary and overwrites it
    // with set_object.
    std::uint32_t add(cos::Dictionary d) { return cos::add_object(document, std::move(d)); }
};

// Keeps the order of the list, so a comparison checks the order of traversal as well as the names.
std::vector<std::string> names(const std::vector<SignatureField>& fields) {
    std::vector<std::string> out;
    for (const SignatureField& f : fields) out.push_back(f.name);
    return out;
}

TEST(ListSignatureFields, NamesInheritanceAndCycles) {
    Form form;
    // form (5) has kids sig (6) and a nameless kid (7) that inherits /FT Sig;
    // other (8) has /FT Sig inherited from form2 (9); 6 lists 5 again.
    form.document.next_number = 5;
    // The calls from here on create objects 5 to 10 in this order, which is why /Kids can name 6
    // and 7 before they are added. Inserting another add in between would shift every reference
    // below.
    form.add(dict({{"T", str("form")},
                   {"FT", cos::name_object("Sig")},
                   {"Kids", cos::Object(cos::Array{ref(6), ref(7)})}}));
    // Has no /FT of its own, and its only kid is its own parent. The walk must stop there instead
    // of going from 5 to 6 and back for ever.
    form.add(dict({{"T", str("sig")}, {"Kids", cos::Object(cos::Array{ref(5)})}}));
    form.add(dict({{"Subtype", cos::name_object("Widget")}}));
    form.add(dict({{"T", str("other")}, {"Subtype", cos::name_object("Widget")}}));
    form.add(dict({{"T", str("form2")},
                   {"FT", cos::name_object("Sig")},
                   {"Kids", cos::Object(cos::Array{ref(8)})}}));
    // Object 10 is a text field listed next to the others; it must not turn up in the result.
    form.add(dict({{"FT", cos::name_object("Tx")}, {"T", str("text")}}));
    // Object 5 is listed twice, yet "form" is expected once.
    form.set_acroform(
        cos::Object(dict({{"Fields", cos::Object(cos::Array{ref(5), ref(9), ref(10), ref(5)})}})));

    const std::vector<SignatureField> fields = list_signature_fields(form.document);
    // A parent comes before its kids, and partial names are joined with a dot: "form" and "sig"
    // give "form.sig".
    EXPECT_EQ(names(fields),
              (std::vector<std::string>{"form", "form.sig", "form2", "form2.other"}));
    // The nameless kid is a widget of form, not a field; other is its own widget.
    ASSERT_EQ(fields[0].widgets.size(), 1u);
    EXPECT_EQ(fields[0].widgets[0].id.number, 7u);
    ASSERT_EQ(fields[3].widgets.size(), 1u);
    EXPECT_EQ(fields[3].widgets[0].id.number, 8u);
    // A document on which no form was set gives an empty list, not a failure.
    EXPECT_TRUE(list_signature_fields(cos::new_document()).empty());
}

TEST(ListSignatureFields, AChainOfFieldsIsReadAsDeepAsTheFormReaderGoes) {
    // 50,000 signature fields, each the only kid of the one before: the
    // full names alone would need gigabytes.
    Form form;
    // The nth field's full name has n letters and n - 1 dots, 2n - 1 bytes. Summed over 50,000
    // fields that is 50,000 squared, or 2.5 billion bytes.
    constexpr std::uint32_t kDepth = 50'000;
    form.document.next_number = 5;
    for (std::uint32_t i = 0; i < kDepth; ++i) {
        cos::Dictionary field = dict({{"T", str("s")}, {"FT", cos::name_object("Sig")}});
        // Field i is object 5 + i, so its kid is 6 + i. The last field gets no /Kids, since there
        // is no object after it.
        if (i + 1 < kDepth) cos::dict_set(field, "Kids", cos::Object(cos::Array{ref(6 + i)}));
        form.add(std::move(field));
    }
    form.set_acroform(cos::Object(dict({{"Fields", cos::Object(cos::Array{ref(5)})}})));
    const std::vector<SignatureField> fields = list_signature_fields(form.document);
    // Depth counts from 0 and the limit itself is still read, hence one field more than the limit.
    // With a limit of 2 there would be three fields, the last named "s.s.s": 5 bytes, or 2 * 2 +
    // 1.
    ASSERT_EQ(fields.size(), forms::kMaxFieldDepth + 1);
    EXPECT_EQ(fields.back().name.size(), 2 * forms::kMaxFieldDepth + 1);
}

TEST(UnusedSignatureName, SmallestFreeNumber) {
    // The gap at 2 is filled rather than counting on from the highest number.
    EXPECT_EQ(unused_signature_name({"Signature1", "Signature3"}), "Signature2");
    EXPECT_EQ(unused_signature_name({}), "Signature1");
}

TEST(FieldValues, TextNumbersAndValues) {
    Form form;
    const std::uint32_t sig = form.add(dict({{"Type", cos::name_object("Sig")}}));
    // Added as a dictionary to obtain a number, then replaced by a string, so that /C below
    // reaches its text through a reference.
    const std::uint32_t text = form.add(dict({}));
    cos::set_object(form.document, text, 0, str("  indirect\n"));
    // The length 10 is given explicitly because the text starts with a zero byte, where a plain C
    // string would end.
    const cos::Dictionary d = dict({{"A", str(std::string("\0 padded \0", 10))},
                                    {"B", cos::name_object("N\xFF")},
                                    {"C", ref(text)},
                                    {"D", str("   ")},
                                    {"E", cos::Object::integer(4)},
                                    {"R", cos::Object(cos::Array{cos::Object::integer(1), str("x"),
                                                                 cos::Object::real(2.5)})}});
    // Zero bytes and spaces are trimmed at both ends.
    EXPECT_EQ(dict_text_value(form.document, d, "A"), "padded");
    // The byte FF is not valid UTF-8 and comes out as U+FFFD, which is EF BF BD in UTF-8.
    EXPECT_EQ(dict_text_value(form.document, d, "B"), "N\xEF\xBF\xBD");
    EXPECT_EQ(dict_text_value(form.document, d, "C"), "indirect");
    // Text with nothing left after trimming counts as no value, not as an empty string.
    EXPECT_EQ(dict_text_value(form.document, d, "D"), std::nullopt);
    EXPECT_EQ(dict_text_value(form.document, d, "E"), std::nullopt);
    // An element that is not a number is skipped and does not spoil the array; the integer 1 is
    // widened to double.
    EXPECT_EQ(dict_number_array(form.document, d, "R"), (std::vector<double>{1, 2.5}));
    // A value that is not an array gives nothing, as distinct from an empty list.
    EXPECT_EQ(dict_number_array(form.document, d, "E"), std::nullopt);

    struct Case {
        cos::Object value;
        bool dictionary, other;
    };
    // The two answers are not opposites: null and a reference to an object that does not exist are
    // neither a signature dictionary nor another value, so such a field counts as empty.
    const Case cases[] = {{ref(sig), true, false},
                          {cos::Object::null(), false, false},
                          {str("x"), false, true},
                          {ref(999), false, false}};
    for (const Case& c : cases) {
        const cos::Dictionary field = dict({{"V", c.value}});
        EXPECT_EQ(field_value_dictionary(form.document, field).has_value(), c.dictionary);
        EXPECT_EQ(has_non_signature_value(form.document, field), c.other);
    }
}

TEST(NormalizedRect, OrdersCornersAndSkipsNaN) {
    // Each axis is sorted by itself: 300 and 100 become left 100 and right 300, 50 and 10 become
    // bottom 10 and top 50.
    EXPECT_EQ(normalized_rect({300, 50, 100, 10}), (Rect{100, 10, 300, 50}));
    // With NaN ignored, the x axis has only 7 left, which serves as both edges; y sorts 5 and 1 as
    // usual. The result has no width but holds no NaN.
    const Rect r = normalized_rect({std::nan(""), 5, 7, 1});
    EXPECT_EQ(r, (Rect{7, 1, 7, 5}));
}

TEST(SignExistingField, FillsTheFieldAndMarksTheForm) {
    Form form;
    const std::uint32_t acro = form.add(dict({}));
    // Field and widget in one dictionary, with the /Rect corners in reverse order to show that the
    // returned rectangle is normalized.
    const std::uint32_t field = form.add(dict(
        {{"FT", cos::name_object("Sig")},
         {"T", str("s")},
         {"Subtype", cos::name_object("Widget")},
         {"Rect", cos::Object(cos::Array{cos::Object::integer(300), cos::Object::integer(50),
                                         cos::Object::integer(100), cos::Object::integer(10)})}}));
    cos::set_object(form.document, acro, 0,
                    dict({{"Fields", cos::Object(cos::Array{ref(field)})}}));
    // The form is an object of its own, so /SigFlags has to be written to that object and not into
    // the catalog.
    form.set_acroform(ref(acro));
    const std::uint32_t signature = form.add(dict({{"Type", cos::name_object("Sig")}}));

    SignResult<SignatureTarget> target =
        sign_existing_field(form.document, "s", form.catalog, signature);
    ASSERT_TRUE(target) << target.error().message();
    EXPECT_EQ(target->widget.number, field);
    EXPECT_EQ(target->rect, (Rect{100, 10, 300, 50}));
    // 3 is SignaturesExist (1) plus AppendOnly (2).
    EXPECT_EQ(cos::dict_get_int(*cos::resolve_dict(form.document, ref(acro)), "SigFlags"), 3);
    EXPECT_EQ(cos::dict_get_ref(*cos::resolve_dict(form.document, ref(field)), "V"),
              (cos::Reference{signature, 0}));

    struct Case {
        std::string name;
        std::string text;
    };
    // The first case depends on the successful call above: it wrote /V into the field, so the same
    // name is now refused.
    const Case cases[] = {{"s", "the field s is already signed"},
                          {"t", "there is no signature field t"}};
    for (const Case& c : cases) {
        SignResult<SignatureTarget> refused =
            sign_existing_field(form.document, c.name, form.catalog, signature);
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.error(), SignError::signing(c.text));
    }
}

TEST(SignExistingField, RefusesOtherValuesDirectFieldsAndFieldsWithoutWidgets) {
    Form form;
    // The /V here is a string, which is neither empty nor a signature dictionary.
    const std::uint32_t valued =
        form.add(dict({{"FT", cos::name_object("Sig")}, {"T", str("v")}, {"V", str("x")}}));
    // Without a widget subtype or kids, this field has no place on a page.
    const std::uint32_t bare = form.add(dict({{"FT", cos::name_object("Sig")}, {"T", str("w")}}));
    // The third field sits directly in the /Fields array, so it has no object number under which
    // it could be rewritten.
    form.set_acroform(cos::Object(
        dict({{"Fields", cos::Object(cos::Array{ref(valued), ref(bare),
                                                cos::Object(dict({{"FT", cos::name_object("Sig")},
                                                                  {"T", str("d")}}))})}})));
    struct Case {
        std::string name;
        std::string text;
    };
    const Case cases[] = {{"v", "the value of the field v is not a signature"},
                          {"w", "the field has no widget"},
                          {"d", "the field is not an indirect object"}};
    for (const Case& c : cases) {
        // No signature object is created; 40 only fills the parameter, as a refusal is expected in
        // each case.
        SignResult<SignatureTarget> refused =
            sign_existing_field(form.document, c.name, form.catalog, 40);
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.error(), SignError::signing(c.text));
    }
}

TEST(AddSignatureField, AnnotsAndAcroFormForms) {
    struct Case {
        std::string label;
        std::optional<cos::Object> annots;  // none: missing
        bool annots_array_object;
        int acroform;  // 0 none, 1 direct, 2 indirect
    };
    const Case cases[] = {
        {"missing annots, no form", std::nullopt, false, 0},
        {"annots in an object, direct form", std::nullopt, true, 1},
        {"annots an integer, indirect form", cos::Object::integer(5), false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Form form;
        // The page starts without /Annots; the case then leaves it so, points it at an array
        // object or gives it a value of the wrong type.
        const std::uint32_t page = form.add(dict({{"Type", cos::name_object("Page")}}));
        cos::Dictionary page_dict = *cos::resolve_dict(form.document, ref(page));
        std::uint32_t list = 0;
        if (c.annots_array_object) {
            list = form.add(dict({}));
            // No object 77 is added here. The entry must stay in place all the same, ahead of the
            // new widget.
            cos::set_object(form.document, list, 0, cos::Object(cos::Array{ref(77)}));
            cos::dict_set(page_dict, "Annots", ref(list));
        } else if (c.annots) {
            cos::dict_set(page_dict, "Annots", *c.annots);
        }
        cos::set_object(form.document, page, 0, page_dict);
        std::uint32_t acro = 0;
        // This form has no /Fields, so the array has to be created in it.
        if (c.acroform == 1) form.set_acroform(cos::Object(dict({{"DA", str("x")}})));
        if (c.acroform == 2) {
            acro = form.add(dict({{"Fields", cos::Object(cos::Array{ref(78)})}}));
            form.set_acroform(ref(acro));
        }

        // Without a name, the first free one is chosen, here "Signature1".
        SignResult<SignatureTarget> target = add_signature_field(
            form.document, std::nullopt, form.catalog, {page, 0}, {1, 2, 3, 4}, 50);
        ASSERT_TRUE(target) << target.error().message();
        const cos::Dictionary field = *cos::resolve_dict(form.document, ref(target->widget.number));
        EXPECT_EQ(dict_text_value(form.document, field, "T"), "Signature1");
        // 132 is the annotation flags Print (4) plus Locked (128).
        EXPECT_EQ(cos::dict_get_int(field, "F"), 132);
        EXPECT_EQ(cos::dict_get_ref(field, "P"), (cos::Reference{page, 0}));
        const cos::Object field_ref = ref(target->widget.number);

        if (c.annots_array_object) {
            // The new widget is appended to the array object itself, behind the existing entry.
            EXPECT_TRUE(cos::objects_equal(*cos::get_object(form.document, list),
                                           cos::Object(cos::Array{ref(77), field_ref})));
        } else {
            const cos::Dictionary p = *cos::resolve_dict(form.document, ref(page));
            // A missing /Annots and the integer 5 end the same way: an array holding just the new
            // widget.
            EXPECT_TRUE(cos::objects_equal(*cos::dict_get(p, "Annots"),
                                           cos::Object(cos::Array{field_ref})));
        }
        const cos::Dictionary catalog = *cos::resolve_dict(form.document, ref(2));
        const cos::Object* entry = cos::dict_get(catalog, "AcroForm");
        ASSERT_NE(entry, nullptr);
        // An indirect form stays indirect and a direct one stays direct; a form created from
        // nothing is put directly into the catalog.
        EXPECT_EQ(entry->as_ref() != nullptr, c.acroform == 2);
        const cos::Dictionary acroform = *cos::resolve_dict(form.document, *entry);
        EXPECT_EQ(cos::dict_get_int(acroform, "SigFlags"), 3);
        const cos::Array expected =
            c.acroform == 2 ? cos::Array{ref(78), field_ref} : cos::Array{field_ref};
        EXPECT_TRUE(cos::objects_equal(*cos::dict_get(acroform, "Fields"), cos::Object(expected)));
    }
}

}  // namespace
}  // namespace ts::sign
