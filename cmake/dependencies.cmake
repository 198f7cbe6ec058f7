# Every third-party library comes from a Debian package that scripts/setup installs.
find_package(PkgConfig REQUIRED)
find_package(GTest REQUIRED)
find_package(Threads REQUIRED)
# g++ 12's standard library has no <format>; fmt serves instead.
find_package(fmt REQUIRED)

pkg_check_modules(ZLIB REQUIRED IMPORTED_TARGET zlib)
# libdeflate compresses whole buffers faster and smaller than zlib; zlib
# still inflates (streaming, under a cap) and compresses small inputs.
pkg_check_modules(LIBDEFLATE REQUIRED IMPORTED_TARGET libdeflate)
pkg_check_modules(LIBCRYPTO REQUIRED IMPORTED_TARGET libcrypto)
pkg_check_modules(ICU REQUIRED IMPORTED_TARGET icu-uc icu-i18n)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(HARFBUZZ REQUIRED IMPORTED_TARGET harfbuzz harfbuzz-subset)
pkg_check_modules(QPDF REQUIRED IMPORTED_TARGET libqpdf)
# XML: pugixml reads the packets that tests check; editing XMP is done as text.
pkg_check_modules(PUGIXML REQUIRED IMPORTED_TARGET pugixml)
# expat reads every XFA packet: namespace URIs and byte ranges of elements.
pkg_check_modules(EXPAT REQUIRED IMPORTED_TARGET expat)

# The engine and the interface.
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
pkg_check_modules(GIO REQUIRED IMPORTED_TARGET gio-2.0)
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
pkg_check_modules(GLFW REQUIRED IMPORTED_TARGET glfw3)
# The window manager's move and resize requests of the window's own frame.
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
pkg_check_modules(GL REQUIRED IMPORTED_TARGET gl)
pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)
# Image files made into PDFs: TIFF pages and GIF frames.
pkg_check_modules(TIFF REQUIRED IMPORTED_TARGET libtiff-4)
pkg_check_modules(GIF REQUIRED IMPORTED_TARGET libgif)
# libjpeg-turbo: the optimizer decodes and re-encodes image samples.
pkg_check_modules(JPEG REQUIRED IMPORTED_TARGET libjpeg)
# TurboJPEG's own API, the JPEG encoder's peer in the optimizer benchmark.
pkg_check_modules(TURBOJPEG REQUIRED IMPORTED_TARGET libturbojpeg)
find_package(nlohmann_json REQUIRED)
# cmark-gfm reads the assistant's Markdown answers; its extensions (tables,
# strikethrough, task lists) ship without a pkg-config file.
pkg_check_modules(CMARK_GFM REQUIRED IMPORTED_TARGET libcmark-gfm)
find_library(CMARK_GFM_EXTENSIONS_LIBRARY NAMES cmark-gfm-extensions REQUIRED)
