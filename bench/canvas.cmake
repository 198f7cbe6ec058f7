ts_add_benchmark(document_view ${CMAKE_CURRENT_SOURCE_DIR}/document_view.cpp LIBS ts_ui)
ts_add_benchmark(find ${CMAKE_CURRENT_SOURCE_DIR}/find.cpp LIBS ts_ui ts_mupdf_static)
ts_add_benchmark(page_overlays ${CMAKE_CURRENT_SOURCE_DIR}/page_overlays.cpp LIBS ts_ui)
ts_add_benchmark(comment_layer ${CMAKE_CURRENT_SOURCE_DIR}/comment_layer.cpp LIBS ts_ui ts_mupdf_static)
