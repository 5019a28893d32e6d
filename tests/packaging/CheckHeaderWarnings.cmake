# Compiles a file that includes <yolxx/yolxx.h> with the warnings users turn on, as errors, with
# every compiler given (COMPILERS, separated by "|"; the build's own compiler first).
string(REPLACE "|" ";" COMPILERS "${COMPILERS}")
set(flags -std=c++17 -Wall -Wextra -Wshadow -Wconversion -Werror)
file(MAKE_DIRECTORY ${WORK_DIR})
file(WRITE ${WORK_DIR}/umbrella.cpp "#include <yolxx/yolxx.h>\n\nint main() { return 0; }\n")
set(failed "")
foreach(compiler ${COMPILERS})
  execute_process(
    COMMAND ${compiler} ${flags} -I${INCLUDE_DIR} -c ${WORK_DIR}/umbrella.cpp -o ${WORK_DIR}/umbrella.o
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    list(APPEND failed "${compiler}:\n${out}${err}")
  else()
    message(STATUS "${compiler}: clean")
  endif()
endforeach()
if(failed)
  list(JOIN failed "\n" text)
  string(REPLACE ";" " " shown "${flags}")
  message(FATAL_ERROR "The public headers warn under ${shown}:\n${text}")
endif()
