# The native Linux build (native/) as a part of this cross build: built
# with the host compiler of the cross compiler's family (g++ beside
# mingw-w64 GCC, clang++ beside clang), in <build>/native, and its tests
# run by this build's ctest.
include(ExternalProject)

if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  set(LUMBEK_NATIVE_CC clang CACHE STRING "The native build's C compiler")
  set(LUMBEK_NATIVE_CXX clang++ CACHE STRING "The native build's C++ compiler")
else()
  set(LUMBEK_NATIVE_CC gcc CACHE STRING "The native build's C compiler")
  set(LUMBEK_NATIVE_CXX g++ CACHE STRING "The native build's C++ compiler")
endif()

set(LUMBEK_NATIVE_BINARY_DIR ${CMAKE_BINARY_DIR}/native)
ExternalProject_Add(native
  SOURCE_DIR ${CMAKE_SOURCE_DIR}/native
  BINARY_DIR ${LUMBEK_NATIVE_BINARY_DIR}
  CMAKE_ARGS
    -DCMAKE_C_COMPILER=${LUMBEK_NATIVE_CC}
    -DCMAKE_CXX_COMPILER=${LUMBEK_NATIVE_CXX}
    -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE}
    -DCMAKE_EXPORT_COMPILE_COMMANDS=ON
    -DBUILD_TESTING=${BUILD_TESTING}
    -DLUMBEK_FIXTURES=${CMAKE_BINARY_DIR}/fixtures
    -DLUMBEK_VERSION=${PROJECT_VERSION}
    -DLUMBEK_CROSS_BIN=${CMAKE_BINARY_DIR}/bin
    -DLUMBEK_STROKE_DATA=${LUMBEK_STROKE_DATA}
  INSTALL_COMMAND ""
  # Its own build decides what is out of date.
  BUILD_ALWAYS ON)

# ctest reads the native build's tests as if they were this build's.
if(BUILD_TESTING)
  file(WRITE ${CMAKE_BINARY_DIR}/native_tests.cmake "subdirs(\"${LUMBEK_NATIVE_BINARY_DIR}\")\n")
  set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY TEST_INCLUDE_FILES ${CMAKE_BINARY_DIR}/native_tests.cmake)
endif()
