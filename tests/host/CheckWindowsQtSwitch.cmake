# The preset windows-qt takes the build with the real engine: on a machine without a
# Windows Qt its configuration must stop, naming the Qt it needs and where it looked,
# rather than fall back to the build against the test engine.
#   cmake -DSOURCE=<source folder> -DWORK=<scratch folder> -P CheckWindowsQtSwitch.cmake
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/empty-prefix")
foreach(prefix IN ITEMS "${WORK}/no-such-prefix" "${WORK}/empty-prefix")
  execute_process(
    COMMAND ${CMAKE_COMMAND} --preset windows-qt -S "${SOURCE}" -B "${WORK}/build"
            "-DCORVALIND_WINDOWS_QT_PREFIX=${prefix}"
    RESULT_VARIABLE result
    OUTPUT_VARIABLE output
    ERROR_VARIABLE errors)
  file(REMOVE_RECURSE "${WORK}/build")
  # CMake wraps long messages; compare the words only.
  string(REGEX REPLACE "[ \t\r\n]+" " " errors "${errors}")
  if(result EQUAL 0)
    message(FATAL_ERROR "windows-qt configured without a Windows Qt under ${prefix}")
  endif()
  if(NOT errors MATCHES "No Windows Qt: " OR NOT errors MATCHES "Qt 6\\.4 or later" OR
     NOT errors MATCHES "\"${prefix}\"")
    message(FATAL_ERROR "windows-qt stopped for ${prefix}, but not for want of the Windows Qt:\n${errors}")
  endif()
  message(STATUS "${prefix}: stopped for want of the Windows Qt")
endforeach()
file(REMOVE_RECURSE "${WORK}")
