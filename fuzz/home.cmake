# The pinned-folder path rules and location labels, compiled in directly:
# they need nothing else of the interface.
ts_add_fuzzer(folder_labels ${CMAKE_CURRENT_SOURCE_DIR}/folder_labels.cpp LIBS ts_base)
target_sources(fuzz_folder_labels PRIVATE ${PROJECT_SOURCE_DIR}/ui/home/folder_path.cpp
               ${PROJECT_SOURCE_DIR}/ui/home/folder_labels.cpp ${PROJECT_SOURCE_DIR}/ui/shell/text_util.cpp)
target_include_directories(fuzz_folder_labels PRIVATE ${PROJECT_SOURCE_DIR})
