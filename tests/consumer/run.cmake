# cmake -DMODE=installed|subdirectory -DSOURCE=<lxpack source> -DBUILD=<lxpack build>
#       -DWORK=<scratch dir> [-DQT=1] -P run.cmake
# Builds the consumer project against lxpack and runs it on the build's default dictionary:
# installed: installs the build into WORK/prefix and finds it with find_package;
# subdirectory: adds lxpack's source tree to the consumer's own build.
file(REMOVE_RECURSE ${WORK})
set(consumer_build ${WORK}/build)
set(args -S ${SOURCE}/tests/consumer -B ${consumer_build} -DCMAKE_BUILD_TYPE=Release
         -DLXPACK_README=${SOURCE}/README.md)
if(CCACHE)
  list(APPEND args -DCMAKE_CXX_COMPILER_LAUNCHER=${CCACHE})
endif()
if(MODE STREQUAL "installed")
  execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${WORK}/prefix
                  OUTPUT_QUIET RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "cmake --install failed")
  endif()
  list(APPEND args -DCMAKE_PREFIX_PATH=${WORK}/prefix)
  set(dictionary ${WORK}/prefix/share/lxpack/english.dct)
  # The README's program finds the installed data among the system's data folders.
  set(data_env XDG_DATA_DIRS=${WORK}/prefix/share)
else()
  list(APPEND args -DLXPACK_SOURCE_DIR=${SOURCE})
  set(dictionary ${BUILD}/data/english.dct)
  set(data_env LXPACK_DATA_DIR=${BUILD}/data)
endif()
foreach(step IN ITEMS configure build)
  if(step STREQUAL "configure")
    execute_process(COMMAND ${CMAKE_COMMAND} ${args} RESULT_VARIABLE failed OUTPUT_VARIABLE out ERROR_VARIABLE out)
  else()
    execute_process(COMMAND ${CMAKE_COMMAND} --build ${consumer_build} -j2 RESULT_VARIABLE failed
                    OUTPUT_VARIABLE out ERROR_VARIABLE out)
  endif()
  if(failed)
    message(FATAL_ERROR "consumer ${step} (${MODE}) failed:\n${out}")
  endif()
endforeach()
execute_process(COMMAND ${consumer_build}/consumer ${dictionary} RESULT_VARIABLE failed OUTPUT_VARIABLE out
                ERROR_VARIABLE out)
message("${out}")
if(failed)
  message(FATAL_ERROR "consumer (${MODE}) failed")
endif()

# The README's Qt program (lxpack built with Qt: -DQT=1), on Qt's offscreen platform with
# a configuration folder of its own.
if(QT AND NOT EXISTS ${consumer_build}/readme_program)
  message(FATAL_ERROR "the README's Qt program (${MODE}) was not built")
endif()
if(QT)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME=${WORK}/config ${data_env}
                          ${consumer_build}/readme_program
                  RESULT_VARIABLE failed OUTPUT_VARIABLE out ERROR_VARIABLE out)
  message("${out}")
  if(failed)
    message(FATAL_ERROR "the README's Qt program (${MODE}) failed")
  endif()
endif()
