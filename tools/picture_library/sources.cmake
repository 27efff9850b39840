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
  ${CMAKE_CURRENT_LIST_DIR}/command_line/command_line.cpp
  ${CMAKE_CURRENT_LIST_DIR}/command_line/tool_commands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/commands/library_builder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/commands/library_check.cpp
  ${CMAKE_CURRENT_LIST_DIR}/commands/library_extract.cpp
  ${CMAKE_CURRENT_LIST_DIR}/commands/listing.cpp
  ${CMAKE_CURRENT_LIST_DIR}/commands/picture_inputs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pe_writer/library_image.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pe_writer/library_layout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pe_writer/resource_image.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pe_writer/version_resource.cpp
  ${CMAKE_CURRENT_LIST_DIR}/reader/file_resources.cpp
  ${CMAKE_CURRENT_LIST_DIR}/reader/library_reader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/reader/library_strokes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/reader/picture_size.cpp
  ${CMAKE_CURRENT_LIST_DIR}/reader/position_checks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/support/progress.cpp
  ${CMAKE_CURRENT_LIST_DIR}/support/utf16_text.cpp
)
