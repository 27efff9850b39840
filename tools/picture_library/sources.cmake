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
  ${CMAKE_CURRENT_LIST_DIR}/support/parallel_work.cpp
  ${CMAKE_CURRENT_LIST_DIR}/support/progress.cpp
  ${CMAKE_CURRENT_LIST_DIR}/support/utf16_text.cpp
)
