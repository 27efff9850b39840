# What every binary that the release carries gets: a VERSIONINFO resource
# from the project's one version, a PDB where the toolchain writes one, and
# no DWARF sections.
#
#   lumbek_release_binary(TARGET "File description")

set(LUMBEK_COPYRIGHT_HOLDER "The lumbek developers")
set(LUMBEK_COPYRIGHT "Copyright © 2026 ${LUMBEK_COPYRIGHT_HOLDER}")

# The static runtime libraries (libstdc++, libgcc, mingw's CRT) come with
# DWARF, about 600 KB that no Windows debugger reads; lld keeps it even when
# it writes a PDB, so it is stripped after the link, whichever the linker
# (the toolchain may name its own LUMBEK_STRIP).
find_program(LUMBEK_STRIP NAMES x86_64-w64-mingw32-strip REQUIRED)

function(lumbek_release_binary target description)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "SHARED_LIBRARY")
    set(lumbek_file_type VFT_DLL)
  elseif(type STREQUAL "EXECUTABLE")
    set(lumbek_file_type VFT_APP)
  else()
    message(FATAL_ERROR "lumbek_release_binary: ${target} is neither a DLL nor a program")
  endif()
  set(lumbek_description "${description}")
  set(lumbek_internal_name ${target})
  get_target_property(prefix ${target} PREFIX)
  if(NOT prefix)
    set(prefix "")
  endif()
  if(type STREQUAL "SHARED_LIBRARY")
    set(lumbek_file_name "${prefix}${target}${CMAKE_SHARED_LIBRARY_SUFFIX}")
  else()
    set(lumbek_file_name "${target}${CMAKE_EXECUTABLE_SUFFIX}")
  endif()
  set(rc ${CMAKE_BINARY_DIR}/version_info/${target}.rc)
  configure_file(${LUMBEK_SOURCE_DIR}/cmake/version_info.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})

  if(LUMBEK_PDB_LINK_OPTIONS)
    target_link_options(${target} PRIVATE ${LUMBEK_PDB_LINK_OPTIONS})
  endif()
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${LUMBEK_STRIP} --strip-debug $<TARGET_FILE:${target}>
    VERBATIM)
endfunction()
