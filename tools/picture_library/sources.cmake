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
  ${CMAKE_CURRENT_LIST_DIR}/picture_inputs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/picture_size.cpp
  ${CMAKE_CURRENT_LIST_DIR}/position_checks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/progress.cpp
  ${CMAKE_CURRENT_LIST_DIR}/resource_image.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tool_commands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/utf16_text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/version_resource.cpp
)
