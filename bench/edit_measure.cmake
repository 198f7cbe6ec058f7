# Measuring replacement text for editing: shaped paragraphs beside HarfBuzz
# alone, and wrapping of long lines.
ts_add_benchmark(edit_measure ${CMAKE_CURRENT_SOURCE_DIR}/edit_measure.cpp
                 LIBS ts_edit PkgConfig::HARFBUZZ)
