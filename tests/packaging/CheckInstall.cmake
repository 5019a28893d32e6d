# Installs the built library into a scratch prefix, then builds and runs a client against it,
# once through find_package(yolxx) and once through pkg-config.
set(prefix ${WORK_DIR}/prefix)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})

include(${CMAKE_CURRENT_LIST_DIR}/Run.cmake)

run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})

# CMake package.
run(${CMAKE_COMMAND} -S ${SOURCE_DIR}/client -B ${WORK_DIR}/cmake-client -DCMAKE_PREFIX_PATH=${prefix})
run(${CMAKE_COMMAND} --build ${WORK_DIR}/cmake-client)
run(${CMAKE_COMMAND} -E env LD_LIBRARY_PATH=${prefix}/lib ${WORK_DIR}/cmake-client/client)
if(NOT last_output MATCHES "yolxx 0\\.")
  message(FATAL_ERROR "Unexpected client output: ${last_output}")
endif()

# pkg-config.
file(GLOB pcdir ${prefix}/lib*/pkgconfig)
execute_process(COMMAND ${CMAKE_COMMAND} -E env PKG_CONFIG_PATH=${pcdir} pkg-config --cflags --libs yolxx
  OUTPUT_VARIABLE flags RESULT_VARIABLE rc OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "pkg-config does not know yolxx")
endif()
separate_arguments(flags UNIX_COMMAND "${flags}")
run(c++ -std=c++17 ${SOURCE_DIR}/client/client.cpp -o ${WORK_DIR}/pc-client ${flags})
run(${CMAKE_COMMAND} -E env LD_LIBRARY_PATH=${pcdir}/.. ${WORK_DIR}/pc-client)
if(NOT last_output MATCHES "yolxx 0\\.")
  message(FATAL_ERROR "Unexpected client output: ${last_output}")
endif()
