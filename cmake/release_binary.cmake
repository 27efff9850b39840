# What every binary that the release carries gets: a VERSIONINFO resource
# from the project's one version, naming the source commit in its comments,
# a PDB where the toolchain writes one, no DWARF sections, and a valid PE
# checksum.
#
#   lumbek_release_binary(TARGET "File description")

set(LUMBEK_COPYRIGHT_HOLDER "The lumbek developers")
set(LUMBEK_COPYRIGHT "Copyright © 2026 ${LUMBEK_COPYRIGHT_HOLDER}")

# The static runtime libraries (libstdc++, libgcc, mingw's CRT) come with
# DWARF, about 600 KB that no Windows debugger reads; lld keeps it even when
# it writes a PDB, so it is stripped after the link, whichever the linker
# (the toolchain may name its own LUMBEK_STRIP).
find_program(LUMBEK_STRIP NAMES x86_64-w64-mingw32-strip REQUIRED)
find_program(LUMBEK_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
find_program(LUMBEK_PYTHON NAMES python3 REQUIRED)

# The commit the sources come from, as the configure step finds it (the
# release is configured afresh each time, scripts/package.sh), marked when
# the checkout has changes of its own; "unknown" outside a git checkout.
execute_process(COMMAND git -C ${CMAKE_SOURCE_DIR} rev-parse HEAD
                OUTPUT_VARIABLE LUMBEK_SOURCE_COMMIT OUTPUT_STRIP_TRAILING_WHITESPACE
                RESULT_VARIABLE failed ERROR_QUIET)
if(failed)
  set(LUMBEK_SOURCE_COMMIT unknown)
else()
  execute_process(COMMAND git -C ${CMAKE_SOURCE_DIR} status --porcelain --untracked-files=no
                  OUTPUT_VARIABLE changes OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(changes)
    string(APPEND LUMBEK_SOURCE_COMMIT "+changes")
  endif()
endif()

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
  # The checksum last: it covers every byte.
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${LUMBEK_STRIP} --strip-debug $<TARGET_FILE:${target}>
    COMMAND ${LUMBEK_PYTHON} ${LUMBEK_SOURCE_DIR}/cmake/pe_checksum.py $<TARGET_FILE:${target}>
    VERBATIM)
endfunction()
