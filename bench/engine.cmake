ts_add_benchmark(engine_open ${CMAKE_CURRENT_SOURCE_DIR}/engine_open.cpp LIBS ts_engine)
ts_add_benchmark(engine_queries ${CMAKE_CURRENT_SOURCE_DIR}/engine_queries.cpp LIBS ts_engine)
ts_add_benchmark(engine_apply ${CMAKE_CURRENT_SOURCE_DIR}/engine_apply.cpp LIBS ts_engine)
ts_add_benchmark(engine_refresh ${CMAKE_CURRENT_SOURCE_DIR}/engine_refresh.cpp LIBS ts_engine)
ts_add_benchmark(engine_steps ${CMAKE_CURRENT_SOURCE_DIR}/engine_steps.cpp LIBS ts_engine)
# 2000 calculate scripts in one batch beside the same requests sent bare.
ts_add_benchmark(xfa_batch ${CMAKE_CURRENT_SOURCE_DIR}/xfa_batch.cpp LIBS ts_engine)
# The landing of a one-page rotate, a save and comment and form edits, and of
# their undo, on a 5,000-page document.
ts_add_benchmark(edit_landing ${CMAKE_CURRENT_SOURCE_DIR}/edit_landing.cpp LIBS ts_engine)
# From the bytes of small files of slow shapes to their first page drawn by the
# session's render pool, beside MuPDF's open and draw of the same bytes.
ts_add_benchmark(first_page_small_files ${CMAKE_CURRENT_SOURCE_DIR}/first_page_small_files.cpp LIBS ts_engine)
# Starting a program that links the engine, beside qpdf and mutool.
add_executable(bench_start_up_program ${CMAKE_CURRENT_SOURCE_DIR}/start_up_program.cpp)
target_link_libraries(bench_start_up_program PRIVATE ts_engine)
ts_strip_debug_info(bench_start_up_program)
ts_add_benchmark(start_up ${CMAKE_CURRENT_SOURCE_DIR}/start_up.cpp LIBS)
target_compile_definitions(bench_start_up PRIVATE
                           TS_START_UP_PROGRAM="$<TARGET_FILE:bench_start_up_program>")
add_dependencies(bench_start_up bench_start_up_program)
# A new comment on a page of 32,852 links, its save and its undo, beside
# MuPDF adding the same comment to the same bytes.
ts_add_benchmark(many_links_comment ${CMAKE_CURRENT_SOURCE_DIR}/many_links_comment.cpp
                 LIBS ts_engine)
# The same comment as the window makes it: the edit and the frames after it.
ts_add_benchmark(many_links_window ${CMAKE_CURRENT_SOURCE_DIR}/many_links_window.cpp
                 LIBS ts_ui)
