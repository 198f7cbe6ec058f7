# PDFs through the PDF/A check, conversion and save, and XMP packets and dates of the
# PDF/A identification.
ts_add_fuzzer(pdfa ${CMAKE_CURRENT_SOURCE_DIR}/pdfa.cpp LIBS ts_preflight)
