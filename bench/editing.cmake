# Save and Save As of a large document beside qpdf's copy.
ts_add_benchmark(save_tab ${CMAKE_CURRENT_SOURCE_DIR}/save_tab.cpp LIBS ts_ui PkgConfig::QPDF)
# Pasting 500 copied pages into another document, beside qpdf copying them.
ts_add_benchmark(page_clipboard ${CMAKE_CURRENT_SOURCE_DIR}/page_clipboard.cpp LIBS ts_ui)
