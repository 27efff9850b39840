# Two thread models in one build. The plug-in runs inside a host's process:
# it must start no thread and register no process-wide handler there, and
# the POSIX model's runtime (winpthreads) registers a vectored exception
# handler as soon as it is linked. So lumbek.dll is compiled and linked on
# the toolchain's Win32 thread model, without the threads runtime. The
# builder, the demo host and the tests keep the POSIX model: they use
# std::thread, which GCC 12's Win32 model does not have.
#
# A target with the property LUMBEK_WIN32_THREADS set gets the toolchain's
# LUMBEK_WIN32_THREADS_{COMPILE,LINK}_OPTIONS, every other target its
# LUMBEK_POSIX_THREADS_{COMPILE,LINK}_OPTIONS. The plug-in's libraries are
# compiled once for each model (lumbek_win32_threads_copy), so that no
# object compiled against one runtime's headers is linked with the other.

set(lumbek_is_win32_threads "$<BOOL:$<TARGET_PROPERTY:LUMBEK_WIN32_THREADS>>")
set(lumbek_is_posix_threads "$<NOT:${lumbek_is_win32_threads}>")
foreach(model WIN32 POSIX)
  foreach(kind COMPILE LINK)
    # One argument of a generator expression: its commas and semicolons quoted.
    set(options "${LUMBEK_${model}_THREADS_${kind}_OPTIONS}")
    string(REPLACE "," "$<COMMA>" options "${options}")
    string(REPLACE ";" "$<SEMICOLON>" options "${options}")
    string(TOLOWER ${model} model_name)
    set(${kind}_${model} "$<${lumbek_is_${model_name}_threads}:${options}>")
  endforeach()
endforeach()
add_compile_options("$<$<COMPILE_LANGUAGE:C,CXX>:${COMPILE_WIN32}>" "$<$<COMPILE_LANGUAGE:C,CXX>:${COMPILE_POSIX}>")
add_link_options("${LINK_WIN32}" "${LINK_POSIX}")

# lumbek_win32_threads_copy(LIBRARY): defines LIBRARY-win32, the static
# library LIBRARY compiled from the same sources with the same settings on
# the Win32 thread model, linking the Win32 copies of the project's
# libraries that LIBRARY links.
function(lumbek_win32_threads_copy library)
  set(copy ${library}-win32)
  if(TARGET ${copy})
    return()
  endif()
  get_target_property(source_dir ${library} SOURCE_DIR)
  get_target_property(sources ${library} SOURCES)
  set(absolute_sources "")
  foreach(source IN LISTS sources)
    if(NOT IS_ABSOLUTE "${source}")
      set(source "${source_dir}/${source}")
    endif()
    list(APPEND absolute_sources "${source}")
  endforeach()
  add_library(${copy} STATIC ${absolute_sources})
  foreach(property INCLUDE_DIRECTORIES INTERFACE_INCLUDE_DIRECTORIES COMPILE_DEFINITIONS
                   INTERFACE_COMPILE_DEFINITIONS COMPILE_OPTIONS INTERFACE_COMPILE_OPTIONS
                   COMPILE_FEATURES INTERFACE_COMPILE_FEATURES)
    get_target_property(value ${library} ${property})
    if(value)
      set_property(TARGET ${copy} PROPERTY ${property} "${value}")
    endif()
  endforeach()
  get_target_property(links ${library} LINK_LIBRARIES)
  if(NOT links)
    set(links "")
  endif()
  set(copied_links "")
  foreach(link IN LISTS links)
    if(TARGET ${link})
      get_target_property(type ${link} TYPE)
      get_target_property(imported ${link} IMPORTED)
      if(type STREQUAL "STATIC_LIBRARY" AND NOT imported)
        lumbek_win32_threads_copy(${link})
        set(link ${link}-win32)
      endif()
    endif()
    list(APPEND copied_links ${link})
  endforeach()
  if(copied_links)
    target_link_libraries(${copy} PUBLIC ${copied_links})
  endif()
  set_target_properties(${copy} PROPERTIES LUMBEK_WIN32_THREADS ON)
endfunction()
