# Corvalind.exe must be a GUI program that needs no DLL of the compiler's runtime,
# which is linked into it, and that imports the engine's DLL, installed beside it.
# The engine's DLL is corvalind_engine.dll from MSVC and libcorvalind_engine.dll from
# mingw-w64; the other imports are Windows' own DLLs and, in a build with a Windows
# Qt, Qt's.
execute_process(COMMAND ${OBJDUMP} -p ${PROGRAM} OUTPUT_VARIABLE headers RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${OBJDUMP} could not read ${PROGRAM}")
endif()
if(NOT headers MATCHES "Subsystem[ \t]+00000002")
  message(FATAL_ERROR "${PROGRAM} is not built for the Windows GUI subsystem")
endif()
string(REGEX MATCHALL "DLL Name: [^\r\n]+" imports "${headers}")
set(found_engine FALSE)
foreach(import IN LISTS imports)
  string(REPLACE "DLL Name: " "" dll "${import}")
  string(TOLOWER "${dll}" dll)
  if(dll MATCHES "^(libstdc\\+\\+|libgcc_s|libwinpthread|libssp|libatomic|libgomp)[-_.].*dll$")
    message(FATAL_ERROR "${PROGRAM} needs the compiler runtime DLL ${dll}")
  endif()
  if(dll MATCHES "^(lib)?corvalind_engine\\.dll$")
    set(found_engine TRUE)
  endif()
  message(STATUS "imports ${dll}")
endforeach()
if(NOT found_engine)
  message(FATAL_ERROR "${PROGRAM} does not import the engine DLL")
endif()
