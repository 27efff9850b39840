# The version that a library's version resource states: the builder's own,
# the project's (the native build is handed it as LUMBEK_VERSION). Each
# build gives its library of these sources the definitions.
if(NOT LUMBEK_VERSION)
  set(LUMBEK_VERSION ${PROJECT_VERSION})
endif()
if(NOT LUMBEK_VERSION MATCHES "^([0-9]+)\\.([0-9]+)\\.([0-9]+)$")
  message(FATAL_ERROR "The builder's version is not MAJOR.MINOR.PATCH: \"${LUMBEK_VERSION}\"")
endif()
set(PICTURE_LIBRARY_VERSION_DEFINITIONS LIBRARY_VERSION_MAJOR=${CMAKE_MATCH_1} LIBRARY_VERSION_MINOR=${CMAKE_MATCH_2}
    LIBRARY_VERSION_PATCH=${CMAKE_MATCH_3})
# The picture-library tool's portable sources: the Windows program
# (tools/CMakeLists.txt) and the native one (native/CMakeLists.txt) both
# build them, each beside its own platform files (*_win32.cpp, *_posix.cpp).
set(PICTURE_LIBRARY_PORTABLE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/command_line.cpp
  ${CMAKE_CURRENT_LIST_DIR}/file_resources.cpp
  ${CMAKE_CURRENT_LIST_DIR}/library_builder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/library_check.cpp
  ${CMAKE_CURRENT_LIST_DIR}/library_extract.cpp
  ${CMAKE_CURRENT_LIST_DIR}/library_image.cpp
  ${CMAKE_CURRENT_LIST_DIR}/library_layout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/library_reader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/library_strokes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/listing.cpp
  ${CMAKE_CURRENT_LIST_DIR}/parallel_work.cpp
  ${CMAKE_CURRENT_LIST_DIR}/picture_inputs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/picture_size.cpp
  ${CMAKE_CURRENT_LIST_DIR}/position_checks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/progress.cpp
  ${CMAKE_CURRENT_LIST_DIR}/resource_image.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tool_commands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/utf16_text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/version_resource.cpp
)
