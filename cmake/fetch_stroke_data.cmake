# Fetches the stroke data of the sample library, an npm package, with npm
# (from the registry or npm's cache) and unpacks it; it is never kept in the
# repository. The archive must have the SHA-512 that the build pins, so
# that every build renders the same pictures.
#
#   cmake -DNPM=npm -DNAME=PACKAGE -DVERSION=V -DSHA512=HEX -DDESTINATION=FOLDER
#         -P fetch_stroke_data.cmake
#
# FOLDER/package/ then holds the package's files (its licence ARPHICPL.TXT).
set(name ${NAME})
set(version ${VERSION})
set(sha512 ${SHA512})
set(tarball ${DESTINATION}/${name}-${version}.tgz)

file(REMOVE_RECURSE ${DESTINATION})
file(MAKE_DIRECTORY ${DESTINATION})
execute_process(COMMAND ${NPM} pack ${name}@${version} --pack-destination ${DESTINATION} --silent
                RESULT_VARIABLE failed OUTPUT_QUIET ERROR_VARIABLE npm_errors)
if(failed OR NOT EXISTS ${tarball})
  message(FATAL_ERROR "npm could not fetch ${name}@${version}:\n${npm_errors}")
endif()
file(SHA512 ${tarball} actual)
if(NOT actual STREQUAL sha512)
  message(FATAL_ERROR "${tarball}: SHA-512 ${actual}, expected ${sha512}")
endif()
file(ARCHIVE_EXTRACT INPUT ${tarball} DESTINATION ${DESTINATION})
if(NOT EXISTS ${DESTINATION}/package/ARPHICPL.TXT)
  message(FATAL_ERROR "${tarball} holds no licence ARPHICPL.TXT")
endif()
file(REMOVE ${tarball})
