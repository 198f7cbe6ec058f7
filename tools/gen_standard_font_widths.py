#!/usr/bin/env python3
"""Writes libs/fonts/standard_font_widths.cpp, the advance widths of the 14
standard fonts by byte code, from the AFM files of Debian's fonts-urw-base35
(metric-compatible with the standard 14).

Run by hand after a change, and commit the output:
    tools/gen_standard_font_widths.py [afm folder] > libs/fonts/standard_font_widths.cpp
"""
import os
import sys

AFM_DIR = "/usr/share/fonts/type1/urw-base35"

# Standard font (in the order of the StandardFont enumeration) and its
# metric-compatible URW face.
FONTS = [
    ("Helvetica", "NimbusSans-Regular"),
    ("Helvetica-Bold", "NimbusSans-Bold"),
    ("Helvetica-Oblique", "NimbusSans-Italic"),
    ("Helvetica-BoldOblique", "NimbusSans-BoldItalic"),
    ("Times-Roman", "NimbusRoman-Regular"),
    ("Times-Bold", "NimbusRoman-Bold"),
    ("Times-Italic", "NimbusRoman-Italic"),
    ("Times-BoldItalic", "NimbusRoman-BoldItalic"),
    ("Courier", "NimbusMonoPS-Regular"),
    ("Courier-Bold", "NimbusMonoPS-Bold"),
    ("Courier-Oblique", "NimbusMonoPS-Italic"),
    ("Courier-BoldOblique", "NimbusMonoPS-BoldItalic"),
    ("Symbol", "StandardSymbolsPS"),
    ("ZapfDingbats", "D050000L"),
]

ASCII_NAMES = (
    "space exclam quotedbl numbersign dollar percent ampersand quotesingle "
    "parenleft parenright asterisk plus comma hyphen period slash "
    "zero one two three four five six seven eight nine colon semicolon less equal greater question "
    "at A B C D E F G H I J K L M N O P Q R S T U V W X Y Z "
    "bracketleft backslash bracketright asciicircum underscore grave "
    "a b c d e f g h i j k l m n o p q r s t u v w x y z "
    "braceleft bar braceright asciitilde"
).split()

HIGH_NAMES = {
    128: "Euro", 130: "quotesinglbase", 131: "florin", 132: "quotedblbase", 133: "ellipsis",
    134: "dagger", 135: "daggerdbl", 136: "circumflex", 137: "perthousand", 138: "Scaron",
    139: "guilsinglleft", 140: "OE", 142: "Zcaron", 145: "quoteleft", 146: "quoteright",
    147: "quotedblleft", 148: "quotedblright", 149: "bullet", 150: "endash", 151: "emdash",
    152: "tilde", 153: "trademark", 154: "scaron", 155: "guilsinglright", 156: "oe",
    158: "zcaron", 159: "Ydieresis",
    # The no-break space and the soft hyphen take the widths of space and hyphen.
    160: "space", 173: "hyphen",
}

LATIN1_NAMES = (
    "exclamdown cent sterling currency yen brokenbar section dieresis copyright ordfeminine "
    "guillemotleft logicalnot hyphen registered macron degree plusminus twosuperior "
    "threesuperior acute mu paragraph periodcentered cedilla onesuperior ordmasculine "
    "guillemotright onequarter onehalf threequarters questiondown "
    "Agrave Aacute Acircumflex Atilde Adieresis Aring AE Ccedilla Egrave Eacute Ecircumflex "
    "Edieresis Igrave Iacute Icircumflex Idieresis Eth Ntilde Ograve Oacute Ocircumflex Otilde "
    "Odieresis multiply Oslash Ugrave Uacute Ucircumflex Udieresis Yacute Thorn germandbls "
    "agrave aacute acircumflex atilde adieresis aring ae ccedilla egrave eacute ecircumflex "
    "edieresis igrave iacute icircumflex idieresis eth ntilde ograve oacute ocircumflex otilde "
    "odieresis divide oslash ugrave uacute ucircumflex udieresis yacute thorn ydieresis"
).split()


URW_ONLY_GLYPHS = {"apple"}


def win_ansi_names():
    names = {32 + i: n for i, n in enumerate(ASCII_NAMES)}
    names.update({161 + i: n for i, n in enumerate(LATIN1_NAMES)})
    names.update(HIGH_NAMES)
    return names


def read_afm(path):
    """Returns ({glyph name: width}, {code: width}) from the char metrics."""
    by_name, by_code = {}, {}
    # URW's Symbol adds an Apple logo at 128 that the standard Symbol lacks.
    with open(path, encoding="latin-1") as f:
        in_metrics = False
        for line in f:
            if line.startswith("StartCharMetrics"):
                in_metrics = True
                continue
            if line.startswith("EndCharMetrics"):
                break
            if not in_metrics:
                continue
            fields = {}
            for part in line.split(";"):
                words = part.split()
                if words:
                    fields[words[0]] = words[1:]
            code, width, name = int(fields["C"][0]), int(fields["WX"][0]), fields["N"][0]
            by_name[name] = width
            if 0 <= code <= 255 and name not in URW_ONLY_GLYPHS:
                by_code[code] = width
    return by_name, by_code


def text_font_table(by_name):
    table = [0] * 256
    for code, name in win_ansi_names().items():
        table[code] = by_name[name]  # a missing glyph is an error in the metrics
    return table


def builtin_table(by_code):
    table = [0] * 256
    for code, width in by_code.items():
        table[code] = width
    return table


def expected_empty(font):
    low = set(range(32))
    if font == "Symbol":
        return low | set(range(127, 160)) | {240, 255}
    if font == "ZapfDingbats":
        return low | {127} | set(range(142, 161)) | {240, 255}
    return low | {127, 129, 141, 143, 144, 157}


# Widths the font-metric facts fix; the generated tables must agree.
CHECKS = {
    "Helvetica": {32: 278, 39: 191, 65: 667, 87: 944, 97: 556, 149: 350, 128: 556},
    "Helvetica-Bold": {33: 333, 39: 238, 65: 722, 128: 556},
    "Times-Roman": {32: 250, 39: 180, 65: 722, 97: 444, 128: 500},
    "Times-Bold": {37: 1000},
    "Symbol": {32: 250, 34: 713},
    "ZapfDingbats": {32: 278, 33: 974, 128: 390},
}


def check(font, table):
    empty = {c for c in range(256) if table[c] == 0}
    if empty != expected_empty(font):
        sys.exit(f"{font}: codes without glyph {sorted(empty ^ expected_empty(font))} differ")
    for code, width in CHECKS.get(font, {}).items():
        if table[code] != width:
            sys.exit(f"{font}: code {code} is {table[code]}, expected {width}")
    if font.startswith(("Helvetica", "Times")):
        euro = 556 if font.startswith("Helvetica") else 500
        if table[128] != euro:
            sys.exit(f"{font}: Euro is {table[128]}, expected {euro}")
    if font.startswith("Courier") and any(w not in (0, 600) for w in table):
        sys.exit(f"{font}: a width other than 600")
    if font not in ("Symbol", "ZapfDingbats"):
        if table[160] != table[32] or table[173] != table[45]:
            sys.exit(f"{font}: codes 160 and 173 must match space and hyphen")


def main():
    afm_dir = sys.argv[1] if len(sys.argv) > 1 else AFM_DIR
    out = [
        "// Generated by tools/gen_standard_font_widths.py from the AFM files of",
        "// fonts-urw-base35; do not edit by hand.",
        '#include "fonts/standard_font_widths.hpp"',
        "",
        "namespace ts::fonts {",
        "",
        "const std::array<std::array<std::uint16_t, 256>, 14> kStandardFontWidths = {{",
    ]
    for font, face in FONTS:
        by_name, by_code = read_afm(os.path.join(afm_dir, face + ".afm"))
        if font in ("Symbol", "ZapfDingbats"):
            table = builtin_table(by_code)
        else:
            table = text_font_table(by_name)
        check(font, table)
        out.append(f"    // {font} ({face})")
        out.append("    {{")
        for row in range(0, 256, 16):
            out.append("        " + ", ".join(str(w) for w in table[row:row + 16]) + ",")
        out.append("    }},")
    out += ["}};", "", "}  // namespace ts::fonts", ""]
    sys.stdout.write("\n".join(out))


if __name__ == "__main__":
    main()
