# Runs before CPack packs the staged files: strips the programs as Debian's dh_strip does,
# also dropping the compiler's .comment notes that a plain strip keeps.
file(GLOB programy "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr/bin/*")
foreach(program IN LISTS programy)
  execute_process(COMMAND strip --remove-section=.comment --remove-section=.note ${program}
    RESULT_VARIABLE vysledek)
  if(NOT vysledek EQUAL 0)
    message(FATAL_ERROR "strip ${program} failed")
  endif()
endforeach()
