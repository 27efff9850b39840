# The release archive, lumbek-<version>-win64.zip (scripts/package.sh): the
# install rules below lay it out, cmake/pack_archive.py packs it (a zip of
# the same bytes from every build, which CPack's ZIP writer cannot give: it
# stores each file's access and change times).
#
# Two of its files are made by running the built Windows programs under
# Wine: the sample picture library (from the stroke-order animations and
# the stroke files, tools/demo_host/CMakeLists.txt) and the builder's list
# of commands.
# Running them needs the build's Wine prefix and a display, so they are the
# target release_files, outside "all", which scripts/package.sh builds
# before packing.

if(NOT LUMBEK_CHAR_DATA OR NOT LUMBEK_SAMPLE_PICTURES)
  message(WARNING "No release archive: the demo's data needs Debian's unicode-data and fonts-wqy-zenhei "
                  "(scripts/install-deps.sh)")
  return()
endif()

set(release ${CMAKE_BINARY_DIR}/release)
set(run_windows ${CMAKE_COMMAND} -E env WINEPREFIX=${CMAKE_BINARY_DIR}/wineprefix ${CMAKE_SOURCE_DIR}/tests/wine/run.sh)
# Wine's drive Z: is the Linux root.
function(lumbek_windows_path out path)
  string(REPLACE "/" "\\" path "${path}")
  set(${out} "Z:${path}" PARENT_SCOPE)
endfunction()
lumbek_windows_path(sample_library ${release}/mirta.dll)
lumbek_windows_path(sample_pictures ${LUMBEK_SAMPLE_PICTURES}/library)
lumbek_windows_path(sample_strokes ${LUMBEK_SAMPLE_PICTURES}/strokes)

add_custom_command(
  OUTPUT ${release}/mirta.dll
  COMMAND ${CMAKE_COMMAND} -E make_directory ${release}
  COMMAND ${run_windows} $<TARGET_FILE:lumbek-pictures> build ${sample_library} ${sample_pictures} ${sample_strokes}
  DEPENDS lumbek-pictures ${LUMBEK_SAMPLE_PICTURES}/library.stamp
  COMMENT "Building the sample picture library with the builder, under Wine"
  VERBATIM)
add_custom_command(
  OUTPUT ${release}/COMMANDS.txt
  COMMAND ${CMAKE_COMMAND} -E env WINEPREFIX=${CMAKE_BINARY_DIR}/wineprefix
          ${CMAKE_SOURCE_DIR}/cmake/builder_commands.sh ${CMAKE_SOURCE_DIR}/tests/wine/run.sh
          $<TARGET_FILE:lumbek-pictures> ${release}/COMMANDS.txt
  DEPENDS lumbek-pictures ${CMAKE_SOURCE_DIR}/cmake/builder_commands.sh
  COMMENT "Asking the builder for its commands, under Wine"
  VERBATIM)
# The host developer's README, with this version.
set(VERSION ${PROJECT_VERSION})
configure_file(${CMAKE_SOURCE_DIR}/sdk/README.md.in ${release}/README.md @ONLY)
# The import library for MSVC-style linkers, made by LLVM's dlltool from
# the plug-in's .def; the GNU one is the linker's own (TARGET_LINKER_FILE).
find_program(LUMBEK_LLVM_DLLTOOL NAMES llvm-dlltool-14 llvm-dlltool REQUIRED)
add_custom_command(
  OUTPUT ${release}/lumbek.lib
  COMMAND ${CMAKE_COMMAND} -E make_directory ${release}
  COMMAND ${LUMBEK_LLVM_DLLTOOL} -m i386:x86-64 -d ${CMAKE_SOURCE_DIR}/app/lumbek.def -l ${release}/lumbek.lib
  DEPENDS ${CMAKE_SOURCE_DIR}/app/lumbek.def
  COMMENT "Making the MSVC-style import library lumbek.lib"
  VERBATIM)
# The CMake package: lumbek::lumbek and lumbek::headers, for 64-bit hosts
# of this major version.
include(CMakePackageConfigHelpers)
configure_file(${CMAKE_SOURCE_DIR}/sdk/lumbekConfig.cmake.in ${release}/lumbekConfig.cmake @ONLY)
write_basic_package_version_file(${release}/lumbekConfigVersion.cmake COMPATIBILITY SameMajorVersion)
add_custom_target(release_files DEPENDS ${release}/mirta.dll ${release}/COMMANDS.txt ${release}/lumbek.lib)
# Everything the archive takes from the build, so that this one target
# readies the archive; packing does not build "all" (the test programs).
add_dependencies(release_files lumbek lumbek-pictures lumbek-demo demo_char_data sample_pictures sample_library)
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

# Where the data the archive carries comes from: the Debian packages, with
# the versions this build used.
function(lumbek_package_version out package)
  execute_process(COMMAND dpkg-query -W -f=\${Version} ${package}
                  OUTPUT_VARIABLE version RESULT_VARIABLE failed ERROR_QUIET)
  if(failed)
    set(version "(not installed)")
  endif()
  set(${out} "${version}" PARENT_SCOPE)
endfunction()
lumbek_package_version(UNICODE_DATA_VERSION unicode-data)
lumbek_package_version(FONT_VERSION fonts-wqy-zenhei)
set(STROKE_DATA_VERSION ${LUMBEK_STROKE_DATA_VERSION})
configure_file(${CMAKE_SOURCE_DIR}/cmake/archive_sources.md.in ${release}/SOURCES.md @ONLY)
# The notices of the runtime linked into each binary, and the packages it
# comes from; the archive check compares them with what the PDBs say was linked.
lumbek_package_version(GXX_WIN32_VERSION g++-mingw-w64-x86-64-win32)
lumbek_package_version(GCC_WIN32_VERSION gcc-mingw-w64-x86-64-win32)
lumbek_package_version(MINGW_VERSION mingw-w64-x86-64-dev)
configure_file(${CMAKE_SOURCE_DIR}/cmake/archive_notices.md.in ${release}/NOTICES.md @ONLY)

# The layout (the archive's README lists it).
install(FILES ${release}/README.md ${CMAKE_SOURCE_DIR}/LICENSE ${release}/NOTICES.md ${CMAKE_SOURCE_DIR}/CHANGELOG.md
        DESTINATION .)
install(FILES ${CMAKE_BINARY_DIR}/include/lumbek.h DESTINATION include)
install(FILES $<TARGET_LINKER_FILE:lumbek> ${release}/lumbek.lib ${CMAKE_SOURCE_DIR}/app/lumbek.def DESTINATION lib)
install(FILES ${release}/lumbekConfig.cmake ${release}/lumbekConfigVersion.cmake DESTINATION lib/cmake/lumbek)
install(FILES ${CMAKE_SOURCE_DIR}/sdk/sample_host/sample_host.c ${CMAKE_SOURCE_DIR}/sdk/sample_host/CMakeLists.txt
        DESTINATION sample)
install(FILES $<TARGET_FILE:lumbek> DESTINATION plugin)
install(PROGRAMS $<TARGET_FILE:lumbek-pictures> DESTINATION tools)
install(FILES ${release}/COMMANDS.txt DESTINATION tools)
install(PROGRAMS $<TARGET_FILE:lumbek-demo> DESTINATION demo)
install(FILES ${LUMBEK_CHAR_DATA} DESTINATION demo)
install(FILES $<TARGET_FILE:lumbek> ${release}/mirta.dll DESTINATION demo/plugin)
install(FILES ${LUMBEK_SAMPLE_PICTURES}/blank.gif DESTINATION demo/plugin/compose)
if(LUMBEK_PDB_LINK_OPTIONS)
  # Each PDB beside its binary, where a debugger looks first.
  install(FILES $<TARGET_FILE_DIR:lumbek>/lumbek.pdb DESTINATION plugin)
  install(FILES $<TARGET_FILE_DIR:lumbek>/lumbek.pdb DESTINATION demo/plugin)
  install(FILES $<TARGET_FILE_DIR:lumbek-pictures>/lumbek-pictures.pdb DESTINATION tools)
  install(FILES $<TARGET_FILE_DIR:lumbek-demo>/lumbek-demo.pdb DESTINATION demo)
endif()
install(FILES ${release}/SOURCES.md DESTINATION licenses)
install(FILES /usr/share/doc/unicode-data/copyright DESTINATION licenses/unicode-data)
install(FILES /usr/share/doc/fonts-wqy-zenhei/copyright /usr/share/common-licenses/GPL-2
        DESTINATION licenses/fonts-wqy-zenhei)
install(FILES ${LUMBEK_STROKE_DATA}/ARPHICPL.TXT DESTINATION licenses/hanzi-writer-data)
install(FILES /usr/share/doc/gcc-mingw-w64-base/copyright /usr/share/common-licenses/GPL-3
        DESTINATION licenses/gcc-mingw-w64-base)
install(FILES /usr/share/doc/mingw-w64-x86-64-dev/copyright DESTINATION licenses/mingw-w64-x86-64-dev)
# Last: the checksums of everything installed before.
install(SCRIPT ${CMAKE_SOURCE_DIR}/cmake/write_checksums.cmake)
