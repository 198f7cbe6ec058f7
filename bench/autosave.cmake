# One autosave snapshot (document and metadata, each replaced atomically)
# beside the plain durable write of the same bytes.
ts_add_benchmark(autosave ${CMAKE_CURRENT_SOURCE_DIR}/autosave.cpp LIBS ts_ui)
