# cmake -DCOMPILER=<clang++> -DPCH=<file.pch> -DMARK=<header> -P CheckPrecompiledHeader.cmake
#
# Run before every build of a precompiled header that MARK is one of the headers
# of. clang records the exact mtime of every file a precompiled header takes and
# refuses the header once any of them differs, in either direction. A package
# update brings headers with the package's own, older mtimes, so the build tool
# sees nothing newer than the precompiled header and would keep it, and every
# later compile that takes it would fail. clang's own check of the file tells a
# stale one; MARK is then rewritten, which is newer than the precompiled header
# and has it rebuilt in this same build. A fresh one leaves MARK untouched, so
# nothing else is rebuilt.
set(text "// Rewritten whenever the precompiled header it belongs to is found stale.\n")
if(NOT EXISTS "${MARK}")
  file(WRITE "${MARK}" "${text}")
endif()
if(NOT EXISTS "${PCH}")
  # The first build makes it anyway.
  return()
endif()
execute_process(COMMAND "${COMPILER}" -cc1 -x c++ -std=c++20 -verify-pch "${PCH}"
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  string(REGEX REPLACE "\n.*" "" first "${output}")
  message(STATUS "Rebuilding a stale precompiled header: ${first}")
  file(WRITE "${MARK}" "${text}")
endif()
