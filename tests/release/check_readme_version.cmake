# Fails unless the README names the release archive of the project's version.
#   cmake -DREADME=README.md -DARCHIVE=lumbek-X.Y.Z-win64.zip -P check_readme_version.cmake
file(READ ${README} text)
string(FIND "${text}" "${ARCHIVE}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${README} does not name ${ARCHIVE}: the README and the project version disagree")
endif()
message(STATUS "${README} names ${ARCHIVE}")
