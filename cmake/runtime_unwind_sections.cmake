# The static C++ runtime with unwind data that lld keeps.
#
# In Debian's mingw-w64 libstdc++ the .pdata$F and .xdata$F sections of most
# template and inline functions (std::wstring's _M_replace, _M_mutate and
# _M_create among them) are COMDAT sections without a section-definition
# symbol. GNU ld pairs them with .text$F by name; lld reads a COMDAT only
# through its definition and drops them without a warning. The image then
# lacks those functions' RUNTIME_FUNCTIONs, and an exception that unwinds
# through them restores registers from stale stack slots: a crash, a skipped
# clean-up or std::terminate, on Windows as under Wine.
#
# A toolchain that links with lld sets LUMBEK_REPAIRED_RUNTIME_ARCHIVES (the
# archives to repair) and LUMBEK_WIN32_RUNTIME (the runtime folder of the
# thread model that every target is built on). The build then writes a copy
# of each archive, with every such section tied to its function
# (cmake/associate_unwind_sections.py), into <build>/runtime/win32/, and links every target with that folder searched
# before the system's. A target with the property LUMBEK_SYSTEM_RUNTIME set
# links the system's archives as they are (the unwind check's own test).
# Include this before cmake/thread_model.cmake, whose -L options must come
# after these.
#
#   lumbek_link_repaired_runtime()  at the end: every target that links
#                                   waits for the copies and relinks on a change.

if(NOT LUMBEK_REPAIRED_RUNTIME_ARCHIVES)
  function(lumbek_link_repaired_runtime)
  endfunction()
  return()
endif()

find_program(SYSTEM_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(NOT SYSTEM_PYTHON)
  find_program(SYSTEM_PYTHON NAMES python3 REQUIRED)
endif()
set(lumbek_repair_tool ${CMAKE_SOURCE_DIR}/cmake/associate_unwind_sections.py)
set(LUMBEK_REPAIRED_RUNTIME_FILES "")
set(repaired_runtime "$<NOT:$<BOOL:$<TARGET_PROPERTY:LUMBEK_SYSTEM_RUNTIME>>>")
# The folder named relative to the one each link runs in (the target's own
# with Makefiles, the build folder with Ninja): the PDB records the path of
# every archive linked, and an absolute one would put the build folder
# there, so that no two build folders gave the same bytes. lld makes it
# absolute under -pdbsourcepath instead, as it does for the objects.
if(CMAKE_GENERATOR MATCHES "Ninja")
  set(link_folder ${CMAKE_BINARY_DIR})
else()
  set(link_folder "$<TARGET_PROPERTY:BINARY_DIR>")
endif()
foreach(model win32)
  string(TOUPPER ${model} MODEL)
  set(folder ${CMAKE_BINARY_DIR}/runtime/${model})
  foreach(archive IN LISTS LUMBEK_REPAIRED_RUNTIME_ARCHIVES)
    set(system ${LUMBEK_${MODEL}_RUNTIME}/${archive})
    if(NOT EXISTS ${system})
      continue()
    endif()
    add_custom_command(
      OUTPUT ${folder}/${archive}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
      COMMAND ${SYSTEM_PYTHON} ${lumbek_repair_tool} ${system} ${folder}/${archive}
      DEPENDS ${system} ${lumbek_repair_tool}
      COMMENT "Tying the unwind sections of ${model}'s ${archive} to their functions"
      VERBATIM)
    list(APPEND LUMBEK_REPAIRED_RUNTIME_FILES ${folder}/${archive})
  endforeach()
  add_link_options("$<${repaired_runtime}:-L$<PATH:RELATIVE_PATH,${folder},${link_folder}>>")
endforeach()
add_custom_target(repaired_runtime DEPENDS ${LUMBEK_REPAIRED_RUNTIME_FILES})

function(lumbek_link_repaired_runtime_in directory)
  get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(EXECUTABLE|SHARED_LIBRARY|MODULE_LIBRARY)$")
      add_dependencies(${target} repaired_runtime)
      set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${LUMBEK_REPAIRED_RUNTIME_FILES})
    endif()
  endforeach()
  get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
  foreach(subdirectory IN LISTS subdirectories)
    lumbek_link_repaired_runtime_in(${subdirectory})
  endforeach()
endfunction()

function(lumbek_link_repaired_runtime)
  lumbek_link_repaired_runtime_in(${CMAKE_SOURCE_DIR})
endfunction()
