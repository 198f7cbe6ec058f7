# Whole-file saves through a temporary file and rename, beside the plain
# open, write, fsync and rename they are built on.
ts_add_benchmark(atomic_write ${CMAKE_CURRENT_SOURCE_DIR}/atomic_write.cpp LIBS ts_base)
