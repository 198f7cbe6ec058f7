# The PDF/A check of a large annotated file beside qpdf's check of the same file.
ts_add_benchmark(preflight_check ${CMAKE_CURRENT_SOURCE_DIR}/preflight_check.cpp
                 LIBS ts_preflight PkgConfig::QPDF)
# Save as PDF/A over pages inheriting a large resource dictionary.
ts_add_benchmark(pdfa_fixup_scale ${CMAKE_CURRENT_SOURCE_DIR}/pdfa_fixup_scale.cpp
                 LIBS ts_preflight)
