# Writes the release archive's README: the project README's opening
# paragraph and its whole "For a host developer" section (its subsections
# one level up), set into archive_readme.md.in. Taken from the README at
# build time, so the two cannot say different things.
#
#   cmake -DREADME=README.md -DTEMPLATE=archive_readme.md.in -DOUTPUT=... -DVERSION=x.y.z -P write_archive_readme.cmake
file(READ ${README} text)

# The opening paragraph: after the title, up to the first blank line.
string(FIND "${text}" "\n\n" title_end)
math(EXPR intro_start "${title_end} + 2")
string(SUBSTRING "${text}" ${intro_start} -1 rest)
string(FIND "${rest}" "\n\n" intro_length)
string(SUBSTRING "${rest}" 0 ${intro_length} INTRODUCTION)

set(heading "\n## For a host developer\n")
string(FIND "${text}" "${heading}" start)
if(start EQUAL -1)
  message(FATAL_ERROR "${README} has no section \"For a host developer\"")
endif()
string(LENGTH "${heading}" heading_length)
math(EXPR start "${start} + ${heading_length}")
string(SUBSTRING "${text}" ${start} -1 section)
string(FIND "${section}" "\n## " end)
if(NOT end EQUAL -1)
  string(SUBSTRING "${section}" 0 ${end} section)
endif()
string(REGEX REPLACE "\n### " "\n## " HOST_SECTION "\n${section}")
string(STRIP "${HOST_SECTION}" HOST_SECTION)

file(READ ${TEMPLATE} template)
string(CONFIGURE "${template}" readme @ONLY)
file(WRITE ${OUTPUT} "${readme}")
