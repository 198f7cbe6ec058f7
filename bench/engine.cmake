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
