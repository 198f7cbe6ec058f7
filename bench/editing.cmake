# Save and Save As of a large document beside qpdf's copy.
ts_add_benchmark(save_tab ${CMAKE_CURRENT_SOURCE_DIR}/save_tab.cpp LIBS ts_ui PkgConfig::QPDF)
# The pairing of a large form's fields after a field edit.
ts_add_benchmark(changed_fields ${CMAKE_CURRENT_SOURCE_DIR}/changed_fields.cpp LIBS ts_ui)
# Pasting 500 copied pages into another document, beside qpdf copying them.
ts_add_benchmark(page_clipboard ${CMAKE_CURRENT_SOURCE_DIR}/page_clipboard.cpp LIBS ts_ui)
