# Install step, run last: SHA256SUMS at the top of the installed tree, one
# line "<sha-256>  <path>" for every other file, as `sha256sum -c` reads it.
set(top "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${top}" "${top}/*")
list(REMOVE_ITEM files SHA256SUMS)
list(SORT files)
set(sums "")
foreach(file IN LISTS files)
  file(SHA256 "${top}/${file}" sum)
  string(APPEND sums "${sum}  ${file}\n")
endforeach()
file(WRITE "${top}/SHA256SUMS" "${sums}")
list(LENGTH files count)
message(STATUS "Checksums: ${top}/SHA256SUMS (${count} files)")
