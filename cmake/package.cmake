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
set(spdx ${release}/lumbek-${PROJECT_VERSION}.spdx)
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
  COMMAND ${LUMBEK_PYTHON} ${CMAKE_SOURCE_DIR}/cmake/pe_checksum.py ${release}/mirta.dll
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
# The commit the archive was built from, which each binary's version
# resource also names.
file(CONFIGURE OUTPUT ${release}/SOURCE-COMMIT.txt
     CONTENT "lumbek ${PROJECT_VERSION} is built from the commit @LUMBEK_SOURCE_COMMIT@\n" @ONLY)
# The host developer's README, with this version.
set(VERSION ${PROJECT_VERSION})
configure_file(${CMAKE_SOURCE_DIR}/sdk/README.md.in ${release}/README.md @ONLY)
# The import library, made by LLVM's dlltool from the plug-in's .def: the
# short import format, which GNU ld and MSVC-style linkers read alike (the
# bytes are those of the import library lld writes), so the archive has one.
find_program(LUMBEK_LLVM_DLLTOOL NAMES llvm-dlltool-16 llvm-dlltool REQUIRED)
add_custom_command(
  OUTPUT ${release}/lumbek.lib
  COMMAND ${CMAKE_COMMAND} -E make_directory ${release}
  COMMAND ${LUMBEK_LLVM_DLLTOOL} -m i386:x86-64 -d ${CMAKE_SOURCE_DIR}/app/lumbek.def -l ${release}/lumbek.lib
  DEPENDS ${CMAKE_SOURCE_DIR}/app/lumbek.def
  COMMENT "Making the import library lumbek.lib"
  VERBATIM)
# The CMake package: lumbek::lumbek and lumbek::headers, for 64-bit hosts
# of this major version.
include(CMakePackageConfigHelpers)
configure_file(${CMAKE_SOURCE_DIR}/sdk/lumbekConfig.cmake.in ${release}/lumbekConfig.cmake @ONLY)
write_basic_package_version_file(${release}/lumbekConfigVersion.cmake COMPATIBILITY SameMajorVersion)
add_custom_target(release_files DEPENDS ${release}/mirta.dll ${release}/COMMANDS.txt ${release}/lumbek.lib
                                        ${spdx} ${release}/NOTICES.md)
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
set(STROKE_DATA_VERSION ${LUMBEK_STROKE_DATA_VERSION})
set(STROKE_DATA_SHA512 ${LUMBEK_STROKE_DATA_SHA512})
configure_file(${CMAKE_SOURCE_DIR}/cmake/archive_sources.md.in ${release}/SOURCES.md @ONLY)
# Beside the sample library: where its data comes from, its licence, and
# the programs that make it.
configure_file(${CMAKE_SOURCE_DIR}/sdk/mirta.dll.md.in ${release}/mirta.dll.md @ONLY)
# The bill of materials (an SPDX document) and the notices of the runtime
# linked into each binary, both from the binaries' link records (their
# PDBs' module lists): every object, its Debian package and version, its
# licence (cmake/bill_of_materials.py). The archive check compares them
# with the archive's PDBs.
find_program(LUMBEK_PDBUTIL NAMES llvm-pdbutil-16 llvm-pdbutil REQUIRED)
find_program(LUMBEK_DWARFDUMP NAMES llvm-dwarfdump-16 llvm-dwarfdump REQUIRED)
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(release_epoch $ENV{SOURCE_DATE_EPOCH})
else()
  execute_process(COMMAND git -C ${CMAKE_SOURCE_DIR} log -1 --format=%ct
                  OUTPUT_VARIABLE release_epoch OUTPUT_STRIP_TRAILING_WHITESPACE)
endif()
set(bom_files
    plugin/lumbek.dll=$<TARGET_FILE:lumbek>=$<TARGET_FILE_DIR:lumbek>/lumbek.pdb
    demo/plugin/lumbek.dll=$<TARGET_FILE:lumbek>=$<TARGET_FILE_DIR:lumbek>/lumbek.pdb
    tools/lumbek-pictures.exe=$<TARGET_FILE:lumbek-pictures>=$<TARGET_FILE_DIR:lumbek-pictures>/lumbek-pictures.pdb
    demo/lumbek-demo.exe=$<TARGET_FILE:lumbek-demo>=$<TARGET_FILE_DIR:lumbek-demo>/lumbek-demo.pdb)
add_custom_command(
  OUTPUT ${spdx} ${release}/NOTICES.md
  COMMAND ${LUMBEK_PYTHON} ${CMAKE_SOURCE_DIR}/cmake/bill_of_materials.py --version ${PROJECT_VERSION}
          --commit ${LUMBEK_SOURCE_COMMIT} --epoch ${release_epoch}
          --pdbutil ${LUMBEK_PDBUTIL} --dwarfdump ${LUMBEK_DWARFDUMP}
          --runtime posix=${LUMBEK_POSIX_RUNTIME} --runtime win32=${LUMBEK_WIN32_RUNTIME}
          --spdx ${spdx} --notices ${release}/NOTICES.md
          --data demo/plugin/mirta.dll=${release}/mirta.dll=Arphic-1999 ${bom_files}
  DEPENDS lumbek lumbek-pictures lumbek-demo ${release}/mirta.dll ${CMAKE_SOURCE_DIR}/cmake/bill_of_materials.py
  COMMENT "Writing the bill of materials and the notices from the binaries' link records"
  VERBATIM)

# The layout (the archive's README lists it).
install(FILES ${release}/README.md ${CMAKE_SOURCE_DIR}/LICENSE ${release}/NOTICES.md ${CMAKE_SOURCE_DIR}/CHANGELOG.md
              ${release}/SOURCE-COMMIT.txt ${spdx}
        DESTINATION .)
install(FILES ${CMAKE_BINARY_DIR}/include/lumbek.h DESTINATION include)
install(FILES ${release}/lumbek.lib ${CMAKE_SOURCE_DIR}/app/lumbek.def DESTINATION lib)
install(FILES ${release}/lumbekConfig.cmake ${release}/lumbekConfigVersion.cmake DESTINATION lib/cmake/lumbek)
install(FILES ${CMAKE_SOURCE_DIR}/sdk/sample_host/sample_host.c ${CMAKE_SOURCE_DIR}/sdk/sample_host/CMakeLists.txt
        DESTINATION sample)
install(FILES $<TARGET_FILE:lumbek> DESTINATION plugin)
install(PROGRAMS $<TARGET_FILE:lumbek-pictures> DESTINATION tools)
install(FILES ${release}/COMMANDS.txt DESTINATION tools)
install(PROGRAMS $<TARGET_FILE:lumbek-demo> DESTINATION demo)
install(FILES ${LUMBEK_CHAR_DATA} DESTINATION demo)
install(FILES $<TARGET_FILE:lumbek> ${release}/mirta.dll ${release}/mirta.dll.md ${LUMBEK_STROKE_DATA}/ARPHICPL.TXT
        DESTINATION demo/plugin)
install(FILES ${CMAKE_SOURCE_DIR}/tools/sample_library/render_pictures.py
              ${CMAKE_SOURCE_DIR}/tools/sample_library/render_strokes.py
              ${CMAKE_SOURCE_DIR}/tools/sample_library/stroke_files.py
        DESTINATION tools/sample_library)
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
# The GPL that GCC's runtime exception (quoted in NOTICES.md) refers to.
install(FILES /usr/share/common-licenses/GPL-3 DESTINATION licenses)
# Last: the checksums of everything installed before.
install(SCRIPT ${CMAKE_SOURCE_DIR}/cmake/write_checksums.cmake)
