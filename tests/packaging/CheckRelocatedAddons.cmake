# Installs the built library into two scratch prefixes, neither of them the configured one, puts
# the test add-on into each library directory, and runs one client against each installed
# library: each must find the add-on directory beside the library it was loaded from and load the
# add-on from there.
include(${CMAKE_CURRENT_LIST_DIR}/Run.cmake)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})

get_filename_component(addon_name ${ADDON} NAME)
foreach(name first second)
  set(prefix ${WORK_DIR}/${name})
  run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})
  file(COPY ${ADDON} DESTINATION ${prefix}/${LIBDIR})
  # Add-ons load only from trees nobody else may write, whatever the umask.
  run(chmod -R go-w ${prefix})
endforeach()

# Built once against the first prefix, without a run path: the loader picks the library.
run(${CXX} -std=c++17 ${SOURCE_DIR}/addon_client/addon_client.cpp -o ${WORK_DIR}/addon-client
  -I${WORK_DIR}/first/include -L${WORK_DIR}/first/${LIBDIR} -lyolxx)

foreach(name first second)
  file(REAL_PATH ${WORK_DIR}/${name}/${LIBDIR} libdir)
  run(${CMAKE_COMMAND} -E env LD_LIBRARY_PATH=${libdir} ${WORK_DIR}/addon-client ${addon_name})
  if(NOT last_output STREQUAL "addons ${libdir}\nanswer 42\n")
    message(FATAL_ERROR "The ${name} install did not load its own add-on:\n${last_output}")
  endif()
  message(STATUS "${name}: ${last_output}")
endforeach()
file(REMOVE_RECURSE ${WORK_DIR})
