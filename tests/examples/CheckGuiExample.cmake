# Runs the GUI example headless: it must play its scripted session (exit 0), say where its
# screenshot is, and leave there a PNG of the whole default screen, 1024 by 768.
#   -DPROGRAM=<the example> -DWORK_DIR=<a directory of the build tree>
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR}/home)
set(png ${WORK_DIR}/screen.png)
# Headless on the default screen, away from the user's own engine add-ons.
unset(ENV{YOLXX_DISPLAY})
unset(ENV{YOLKIT_SCREEN_SIZE})
set(ENV{HOME} ${WORK_DIR}/home)
execute_process(COMMAND ${PROGRAM} ${png}
  WORKING_DIRECTORY ${WORK_DIR}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the example exited with ${rc}:\n${out}${err}")
endif()
if(NOT out MATCHES "screenshot: ${png}\n")
  message(FATAL_ERROR "the example did not name ${png}:\n${out}${err}")
endif()
if(NOT EXISTS ${png})
  message(FATAL_ERROR "no screenshot at ${png}")
endif()
file(SIZE ${png} bytes)
# The signature, then the IHDR chunk with the width and the height (big-endian).
file(READ ${png} head LIMIT 24 HEX)
string(SUBSTRING "${head}" 0 16 signature)
string(SUBSTRING "${head}" 24 8 chunk)
string(SUBSTRING "${head}" 32 8 width)
string(SUBSTRING "${head}" 40 8 height)
if(bytes LESS 100 OR NOT signature STREQUAL "89504e470d0a1a0a" OR NOT chunk STREQUAL "49484452")
  message(FATAL_ERROR "${png} (${bytes} bytes) is not a PNG picture")
endif()
math(EXPR width "0x${width}")
math(EXPR height "0x${height}")
if(NOT width EQUAL 1024 OR NOT height EQUAL 768)
  message(FATAL_ERROR "the screenshot is ${width}x${height}, not 1024x768")
endif()
message(STATUS "${png}: ${width}x${height}, ${bytes} bytes")
