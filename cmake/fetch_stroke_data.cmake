# Fetches the stroke data of the sample library, an npm package, with npm
# (from the registry or npm's cache) once, keeps its tarball, and unpacks
# it; it is never kept in the repository. The tarball must have the SHA-512
# that the build pins, so that every build renders the same pictures: a kept
# one is checked again at every unpacking, and fetched anew when it differs.
#
#   cmake -DNPM=npm -DNAME=PACKAGE -DVERSION=V -DSHA512=HEX -DDOWNLOADS=FOLDER -DDESTINATION=FOLDER
#         -P fetch_stroke_data.cmake
#
# DOWNLOADS/ keeps the tarball; FOLDER/package/ then holds the package's
# files (its licence ARPHICPL.TXT), and FOLDER/unpacked.stamp is touched
# last: the package's own files keep the tarball's times (1985), older than
# anything, so they cannot tell the build that the unpacking is done.
set(name ${NAME})
set(version ${VERSION})
set(sha512 ${SHA512})
set(tarball ${DOWNLOADS}/${name}-${version}.tgz)

if(EXISTS ${tarball})
  file(SHA512 ${tarball} kept)
  if(NOT kept STREQUAL sha512)
    message(STATUS "${tarball}: SHA-512 ${kept}, expected ${sha512}: fetching it again")
    file(REMOVE ${tarball})
  endif()
endif()
if(NOT EXISTS ${tarball})
  # Fetched into a folder of its own and renamed into place once checked.
  set(partial ${DOWNLOADS}/partial)
  file(REMOVE_RECURSE ${partial})
  file(MAKE_DIRECTORY ${partial})
  execute_process(COMMAND ${NPM} pack ${name}@${version} --pack-destination ${partial} --silent
                  RESULT_VARIABLE failed OUTPUT_QUIET ERROR_VARIABLE npm_errors)
  if(failed OR NOT EXISTS ${partial}/${name}-${version}.tgz)
    message(FATAL_ERROR "npm could not fetch ${name}@${version}:\n${npm_errors}")
  endif()
  file(SHA512 ${partial}/${name}-${version}.tgz actual)
  if(NOT actual STREQUAL sha512)
    message(FATAL_ERROR "${name}@${version} from npm: SHA-512 ${actual}, expected ${sha512}")
  endif()
  file(RENAME ${partial}/${name}-${version}.tgz ${tarball})
  file(REMOVE_RECURSE ${partial})
endif()

file(REMOVE_RECURSE ${DESTINATION})
file(MAKE_DIRECTORY ${DESTINATION})
file(ARCHIVE_EXTRACT INPUT ${tarball} DESTINATION ${DESTINATION})
if(NOT EXISTS ${DESTINATION}/package/ARPHICPL.TXT)
  message(FATAL_ERROR "${tarball} holds no licence ARPHICPL.TXT")
endif()
file(TOUCH ${DESTINATION}/unpacked.stamp)
