# The memcheck preset (GYR_VALGRIND) runs every test program under valgrind
# memcheck, and with it every program those tests start, the demo's runs
# included; the system's own programs (/usr/bin, /usr/sbin, /sbin) run as they are
# (/bin/sh, through which the tests start the demo, is traced). Each process
# writes its report to <build>/valgrind/<pid>.log: zero errors and zero definite
# or indirect leaks, or the process exits with 99 and its test fails. Errors of
# the system's own libraries are suppressed in GYRValgrind.supp.
option(GYR_VALGRIND "Run the tests under valgrind memcheck" OFF)
if(GYR_VALGRIND)
  set(GYR_VALGRIND_LOGS ${CMAKE_BINARY_DIR}/valgrind)
  file(MAKE_DIRECTORY ${GYR_VALGRIND_LOGS})
  set(CMAKE_CROSSCOMPILING_EMULATOR valgrind --error-exitcode=99 --leak-check=full
      --errors-for-leak-kinds=definite,indirect --show-leak-kinds=definite,indirect --quiet
      --trace-children=yes --trace-children-skip=/usr/bin/*,/usr/sbin/*,/usr/local/bin/*,/sbin/*
      --suppressions=${CMAKE_CURRENT_LIST_DIR}/GYRValgrind.supp --log-file=${GYR_VALGRIND_LOGS}/%p.log)
endif()
