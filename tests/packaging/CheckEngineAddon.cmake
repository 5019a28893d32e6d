# Installs the library into a scratch prefix, builds the example engine add-on and a loader
# against it, puts the add-on into the user's graphics add-on directory and checks that an
# application with graphics takes it.
set(prefix ${WORK_DIR}/prefix)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "Failed: ${ARGN}\n${out}\n${err}")
  endif()
  set(last_output "${out}" PARENT_SCOPE)
endfunction()

run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})
run(${CMAKE_COMMAND} -S ${EXAMPLE_DIR} -B ${WORK_DIR}/addon -DCMAKE_PREFIX_PATH=${prefix})
run(${CMAKE_COMMAND} --build ${WORK_DIR}/addon)
run(${CMAKE_COMMAND} -S ${SOURCE_DIR}/engine_loader -B ${WORK_DIR}/loader -DCMAKE_PREFIX_PATH=${prefix})
run(${CMAKE_COMMAND} --build ${WORK_DIR}/loader)

set(home ${WORK_DIR}/home)
file(MAKE_DIRECTORY ${home}/.local/lib/yolxx/graphics)
file(COPY ${WORK_DIR}/addon/null_engine.so DESTINATION ${home}/.local/lib/yolxx/graphics
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
file(GLOB libdir ${prefix}/lib*)
run(${CMAKE_COMMAND} -E env HOME=${home} LD_LIBRARY_PATH=${libdir} ${WORK_DIR}/loader/engine_loader)
if(NOT last_output MATCHES "null engine: started" OR NOT last_output MATCHES "engine taken"
    OR NOT last_output MATCHES "null engine: cancelled")
  message(FATAL_ERROR "The engine add-on was not taken:\n${last_output}")
endif()
