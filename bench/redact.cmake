# The sensitive-text finders over a large page text, beside ICU regular
# expressions for two of the same patterns.
ts_add_benchmark(redact_patterns ${CMAKE_CURRENT_SOURCE_DIR}/redact_patterns.cpp
                 LIBS ts_redact PkgConfig::ICU)
# The redaction interpreter on a page of 10,000 text runs, beside MuPDF's own
# page redaction with the same mark.
ts_add_benchmark(redact_interpreter ${CMAKE_CURRENT_SOURCE_DIR}/redact_interpreter.cpp
                 LIBS ts_redact ts_mupdf_static)
# Image redaction beside MuPDF's pixel method, and the shared-resource
# clean-up over 10,000 pages.
ts_add_benchmark(redact_images ${CMAKE_CURRENT_SOURCE_DIR}/redact_images.cpp
                 LIBS ts_redact ts_mupdf_static)
# Applying one mark on each of 200 pages and saving the whole file, beside
# MuPDF's page redaction of every page and its garbage-collecting save.
ts_add_benchmark(redact_apply ${CMAKE_CURRENT_SOURCE_DIR}/redact_apply.cpp
                 LIBS ts_redact ts_xfa ts_mupdf_static)
# Taking stock of hidden information in 1,000 text pages, beside MuPDF's
# sanitizing content filter over the same pages.
ts_add_benchmark(redact_inventory ${CMAKE_CURRENT_SOURCE_DIR}/redact_inventory.cpp
                 LIBS ts_redact ts_mupdf_static)
# Apply Redactions over a page of many widgets and Sanitize over a page tree
# listing one page many times, beside MuPDF on the same files.
ts_add_benchmark(redact_scale ${CMAKE_CURRENT_SOURCE_DIR}/redact_scale.cpp
                 LIBS ts_redact ts_xfa ts_mupdf_static)
