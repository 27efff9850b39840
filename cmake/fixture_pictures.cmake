# Fixture pictures, rendered at build time by real encoders (Pillow), into
# ${LUMBEK_FIXTURES}: the same scripts for the cross build's tests and the
# native build's.
find_program(SYSTEM_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(NOT SYSTEM_PYTHON)
  find_program(SYSTEM_PYTHON NAMES python3 REQUIRED)
endif()

# lumbek_render_fixtures(TARGET FOLDER SCRIPT): SCRIPT (under tests/) writes
# ${LUMBEK_FIXTURES}/FOLDER; TARGET is what tests depend on.
function(lumbek_render_fixtures target folder script)
  set(stamp ${LUMBEK_FIXTURES}/${folder}.stamp)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${SYSTEM_PYTHON} ${LUMBEK_SOURCE_DIR}/tests/${script} ${LUMBEK_FIXTURES}/${folder}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${LUMBEK_SOURCE_DIR}/tests/${script}
    COMMENT "Rendering fixture pictures: ${folder}")
  add_custom_target(${target} ALL DEPENDS ${stamp})
endfunction()
