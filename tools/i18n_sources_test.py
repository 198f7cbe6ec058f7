#!/usr/bin/env python3
"""Tests of how i18n_sources.py reads the sources: a lookup's choice between
two literals, a table's rows and a function's returned texts."""
import os
import sys
import unittest

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import i18n_sources  # noqa: E402


def call_texts(code, name="tr"):
    scanner = i18n_sources.Scanner(code)
    open_paren = scanner.text.index(name + "(") + len(name)
    return [scanner.choices(span) for span in scanner.arguments(open_paren)]


class Choices(unittest.TestCase):
    def test_a_literal_and_a_choice_between_literals(self):
        cases = [
            ('tr("Open link")', [["Open link"]]),
            ('tr(email ? "Open email app" : "Open link")', [["Open email app", "Open link"]]),
            ('tr(a ? "A" : b ? "B" : "C")', [["A", "B", "C"]]),
            ('tr(ns::pick(x) ? "A" "a" : "B")', [["Aa", "B"]]),
            # A choice with a branch that is no literal gives nothing.
            ('tr(email ? "Open email app" : label)', [[]]),
            ('tr(label)', [[]]),
        ]
        for code, expected in cases:
            with self.subTest(code=code):
                self.assertEqual(call_texts(code), expected)

    def test_a_literal_with_a_colon_or_question_mark_is_one_text(self):
        self.assertEqual(call_texts('tr("Show: what? this")'), [["Show: what? this"]])


class Tables(unittest.TestCase):
    def test_the_rows_of_nested_braces(self):
        scanner = i18n_sources.Scanner(
            'constexpr std::array<P, 2> kRows = {{\n  {"a ", "A {name}"},\n  {"b ", "B {name}"},\n}};'
        )
        rows = i18n_sources.literal_rows(scanner, scanner.text.index("{"))
        self.assertEqual(rows, [["a ", "A {name}"], ["b ", "B {name}"]])

    def test_the_returned_texts_of_the_listed_functions(self):
        found = i18n_sources.scan_arrays()
        for context, source, where in [
            ("", "Mobile", "libs/optimize/settings.cpp"),
            ("", "Standard", "libs/optimize/settings.cpp"),
            ("field type", "Signature", "ui/panels/fields_tab.cpp"),
            ("", "Import {name}", "ui/i18n/composed_labels.cpp"),
        ]:
            with self.subTest(source=source):
                self.assertIn((context, source, where), found)


if __name__ == "__main__":
    unittest.main()
