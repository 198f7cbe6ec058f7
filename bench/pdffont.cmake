# The PDF font model: per-glyph code splitting and widths, loading, and
# embedding of whole font programs.
ts_add_benchmark(pdf_font ${CMAKE_CURRENT_SOURCE_DIR}/pdf_font.cpp LIBS ts_fonts GTest::gtest)
