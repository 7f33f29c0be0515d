# Helpers shared by every folder of the project.
#
# vendrel_precompiled_headers(<target> core|widgets)
#   Gives target cmake/pch_<kind>.h precompiled. Each kind is made once, by the
#   first target that asks for it, and reused by the later ones: making one costs
#   as much as compiling several files with it. The first is the library lowest
#   in the chain, with the fewest compile definitions, and that matters: a
#   compiler takes a precompiled header only where every macro it was made with
#   is defined alike.
#
#   In the sanitizer build the widget code (kind widgets) is compiled at -O0, as
#   the test code is: it compiles in a third to half the time, and the tests that drive
#   it spend their time in the sanitizers' bookkeeping, not in its own code. The
#   core (kind core), which the fuzz targets run as many times a second as they
#   can, keeps the build's flags. A precompiled header is taken only where it was
#   made at the same level, so the whole kind shares it.
function(vendrel_precompiled_headers target kind)
  if(kind STREQUAL "widgets" AND VENDREL_SANITIZE)
    target_compile_options(${target} PRIVATE -O0)
  endif()
  get_property(owner GLOBAL PROPERTY VENDREL_PCH_${kind})
  if(owner)
    target_precompile_headers(${target} REUSE_FROM ${owner})
  else()
    target_precompile_headers(${target} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch_${kind}.h)
    set_property(GLOBAL PROPERTY VENDREL_PCH_${kind} ${target})
  endif()
endfunction()

# vendrel_library(<folder> [WIDGETS] DEPS <targets...>)
#   Builds every .cpp/.h of src/<folder> (sub-folders included, except a
#   sub-folder named "widgets") into the static library vendrel_<folder>.
#   Files of src/<folder>/widgets, when present, become vendrel_<folder>_widgets,
#   which links vendrel_<folder> and Qt Widgets.
function(vendrel_library folder)
  cmake_parse_arguments(VL "" "" "DEPS;WIDGET_DEPS" ${ARGN})
  set(dir ${PROJECT_SOURCE_DIR}/src/${folder})
  file(GLOB_RECURSE all CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h ${dir}/*.qrc)
  set(core "")
  set(widgets "")
  foreach(f IN LISTS all)
    file(RELATIVE_PATH rel ${dir} ${f})
    if(rel MATCHES "^widgets/")
      list(APPEND widgets ${f})
    else()
      list(APPEND core ${f})
    endif()
  endforeach()
  if(core)
    add_library(vendrel_${folder} STATIC ${core})
    target_include_directories(vendrel_${folder} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(vendrel_${folder} PUBLIC ${VL_DEPS})
    if(folder MATCHES "^(platform|app|model)$")
      vendrel_precompiled_headers(vendrel_${folder} core)
    else()
      vendrel_precompiled_headers(vendrel_${folder} widgets)
    endif()
  else()
    # A folder with no code yet still takes its place in the chain.
    add_library(vendrel_${folder} INTERFACE)
    target_include_directories(vendrel_${folder} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(vendrel_${folder} INTERFACE ${VL_DEPS})
  endif()
  if(widgets)
    add_library(vendrel_${folder}_widgets STATIC ${widgets})
    target_link_libraries(vendrel_${folder}_widgets PUBLIC vendrel_${folder} Qt6::Widgets ${VL_WIDGET_DEPS})
    vendrel_precompiled_headers(vendrel_${folder}_widgets widgets)
  endif()
endfunction()

# vendrel_tests(<folder> [NO_WIDGETS] LIBS <targets...>)
#   Every tests/<folder>/tst_*.cpp becomes one QtTest executable registered with
#   CTest. Shared test code (tests/support; without its widget part when
#   NO_WIDGETS) is linked in, and so are the folder's
#   own fixture headers (tests/<folder>/*.h) as <folder>_fixtures. GUI tests run
#   offscreen. Each is registered as <folder>/<name> by vendrel_add_test, in
#   shares where VENDREL_TEST_SHARES says so.
function(vendrel_tests folder)
  cmake_parse_arguments(VT "NO_WIDGETS" "" "LIBS" ${ARGN})
  get_property(deferred DIRECTORY PROPERTY VENDREL_FULL_STACKS_DEFERRED)
  if(NOT deferred)
    set_property(DIRECTORY PROPERTY VENDREL_FULL_STACKS_DEFERRED ON)
    cmake_language(DEFER CALL vendrel_full_stack_tests)
  endif()
  file(GLOB tests CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${folder}/tst_*.cpp)
  file(GLOB fixtures CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${folder}/*.h)
  file(GLOB resources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${folder}/*.qrc)
  if(VT_NO_WIDGETS)
    set(support vendrel_testsupport)
  else()
    set(support vendrel_testsupport_widgets)
  endif()
  set(common ${VT_LIBS} ${support} Qt6::Test)
  set(defines VENDREL_SOURCE_DIR="${PROJECT_SOURCE_DIR}" VENDREL_BINARY_DIR="${PROJECT_BINARY_DIR}")
  if(fixtures)
    # The folder's shared fixtures, with their moc code, are compiled once for all
    # of its tests rather than once in each. The generated file that includes
    # them gives the library a C++ source of its own, without which it would get
    # no precompiled headers.
    set(includes "")
    foreach(h IN LISTS fixtures)
      string(APPEND includes "#include \"${h}\"\n")
    endforeach()
    file(CONFIGURE OUTPUT ${folder}_fixtures.cpp CONTENT "${includes}")
    add_library(${folder}_fixtures STATIC ${fixtures} ${CMAKE_CURRENT_BINARY_DIR}/${folder}_fixtures.cpp)
    target_link_libraries(${folder}_fixtures PUBLIC ${common})
    target_compile_definitions(${folder}_fixtures PRIVATE ${defines})
    target_precompile_headers(${folder}_fixtures REUSE_FROM ${support})
    set(common ${folder}_fixtures)
  endif()
  set(executables "")
  foreach(t IN LISTS tests)
    get_filename_component(name ${t} NAME_WE)
    set(target ${folder}_${name})
    # A test's own moc code, which its .cpp includes, is made by moc directly: CMake's
    # automatic moc would add a step of its own to every test, and an empty file to compile.
    set(moc_dir ${CMAKE_CURRENT_BINARY_DIR}/${target}_moc)
    set(moc_file ${moc_dir}/${name}.moc)
    add_custom_command(OUTPUT ${moc_file}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${moc_dir}
      COMMAND Qt6::moc "-I$<JOIN:$<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>,;-I>" ${t} -o ${moc_file}
      DEPENDS ${t} Qt6::moc
      COMMAND_EXPAND_LISTS VERBATIM)
    set_source_files_properties(${moc_file} PROPERTIES HEADER_FILE_ONLY ON)
    add_executable(${target} ${t} ${resources} ${moc_file})
    set_target_properties(${target} PROPERTIES AUTOMOC OFF)
    target_include_directories(${target} PRIVATE ${moc_dir})
    target_link_libraries(${target} PRIVATE ${common})
    target_precompile_headers(${target} REUSE_FROM ${support})
    target_compile_definitions(${target} PRIVATE ${defines})
    # Exported symbols let the captured call stacks name the test's own functions.
    set_target_properties(${target} PROPERTIES ENABLE_EXPORTS ON)
    vendrel_add_test(${folder}/${name} ${target} REGISTERED registered)
    # The longest window tests drive the real editor for minutes under the sanitizers
    # on a loaded two-core machine; a hung test still ends well inside CI's time.
    set_tests_properties(${registered} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_LOGGING_RULES=qt.multimedia*=false;${VENDREL_SANITIZER_ENV}"
      TIMEOUT 900)
    list(APPEND executables $<TARGET_FILE:${target}>)
  endforeach()
  if(VT_NO_WIDGETS)
    # Keeps the layering honest: nothing these tests link may pull in widgets.
    add_test(NAME ${folder}/linksNoWidgets
             COMMAND sh -c "for f; do if ldd \"$f\" | grep -E 'libQt6(Widgets|PrintSupport)'; then echo \"$f\"; exit 1; fi; done"
                     sh ${executables})
  endif()
endfunction()

# vendrel_add_test(<name> <target> [WRAPPER <command...>] REGISTERED <variable>)
#   Registers the QtTest executable <target> as the CTest test <name>, run through
#   the wrapper command when one is given (scripts/with-xvfb and its arguments), and
#   sets <variable> to the names registered. A test listed in VENDREL_TEST_SHARES as
#   <name>=<seconds>[/<n>] is one of the longest, taking that many seconds on two
#   cores: CTest starts the longest first (COST: on a fresh build it has no times of
#   earlier runs to order by), so that short tests fill in at the end. With n above 1
#   it is registered as n tests, <name>.<i>of<n>, each running a share of its
#   functions and data rows (tests/support/run-share) and costing <seconds>/<n>,
#   that CTest runs side by side; <name>.shares checks that together they run each
#   function and row once.
function(vendrel_add_test name target)
  cmake_parse_arguments(VA "" "REGISTERED" "WRAPPER" ${ARGN})
  set(seconds 0)
  set(shares 1)
  foreach(entry IN LISTS VENDREL_TEST_SHARES)
    if(entry MATCHES "^([^=]+)=([0-9]+)(/([0-9]+))?$" AND CMAKE_MATCH_1 STREQUAL name)
      set(seconds ${CMAKE_MATCH_2})
      if(CMAKE_MATCH_4)
        set(shares ${CMAKE_MATCH_4})
      endif()
    endif()
  endforeach()
  # A test that keeps a core busy yields it to the waiting tests beside it, which need
  # little of it but at once (a sound server's next buffer, a timer's tick): it runs
  # at a lower priority, which costs it nothing while nothing else wants the core.
  set(command ${VA_WRAPPER})
  vendrel_listed_test(${name} VENDREL_WAITING_TESTS waiting)
  if(NOT waiting)
    set(command nice -n 10 ${VA_WRAPPER})
  endif()
  set(registered "")
  if(shares GREATER 1)
    foreach(i RANGE 1 ${shares})
      add_test(NAME ${name}.${i}of${shares}
               COMMAND ${command} ${PROJECT_SOURCE_DIR}/tests/support/run-share ${i} ${shares} $<TARGET_FILE:${target}>)
      list(APPEND registered ${name}.${i}of${shares})
    endforeach()
  else()
    add_test(NAME ${name} COMMAND ${command} $<TARGET_FILE:${target}>)
    set(registered ${name})
  endif()
  if(seconds GREATER 0)
    # In seconds, as CTest's own times of earlier runs, which take its place from then on.
    math(EXPR whole "${seconds} / ${shares}")
    math(EXPR tenths "${seconds} * 10 / ${shares} % 10")
    set_tests_properties(${registered} PROPERTIES COST ${whole}.${tenths})
  endif()
  if(shares GREATER 1)
    # The shares are listed as they run, through the same wrapper.
    add_test(NAME ${name}.shares
             COMMAND ${VA_WRAPPER} ${PROJECT_SOURCE_DIR}/tests/support/check-shares ${shares} $<TARGET_FILE:${target}>)
    list(APPEND registered ${name}.shares)
  endif()
  set(${VA_REGISTERED} ${registered} PARENT_SCOPE)
endfunction()

# vendrel_listed_test(<test> <list> <variable>)
#   Sets <variable> to whether <test> is an entry of the list named <list>
#   (VENDREL_WAITING_TESTS, VENDREL_HALF_BUSY_TESTS: tests/CMakeLists.txt), or one
#   of its shares or other runs.
function(vendrel_listed_test test list variable)
  set(found FALSE)
  foreach(entry IN LISTS ${list})
    if(test STREQUAL entry OR test MATCHES "^${entry}[._]")
      set(found TRUE)
      break()
    endif()
  endforeach()
  set(${variable} ${found} PARENT_SCOPE)
endfunction()

# vendrel_full_stack_tests()
#   Run at the end of the folder that calls vendrel_tests, on every test there whose
#   name is an entry of a list, or begins with one followed by "." or "_" (its
#   shares, its other runs): those of VENDREL_FULL_STACK_TESTS record whole
#   allocation stacks in the sanitizer build (VENDREL_FULL_STACK_ASAN_OPTIONS,
#   CMakeLists.txt); those of VENDREL_WAITING_TESTS take one slot of the "waits"
#   resource that scripts/test gives CTest, those of VENDREL_HALF_BUSY_TESTS one of
#   "cores", and every other test two of "cores" (RESOURCE_GROUPS, tests/CMakeLists.txt).
function(vendrel_full_stack_tests)
  get_property(tests DIRECTORY PROPERTY TESTS)
  foreach(test IN LISTS tests)
    foreach(entry IN LISTS VENDREL_FULL_STACK_TESTS)
      if(VENDREL_FULL_STACK_ASAN_OPTIONS AND (test STREQUAL entry OR test MATCHES "^${entry}[._]"))
        set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT "${VENDREL_FULL_STACK_ASAN_OPTIONS}")
        break()
      endif()
    endforeach()
    vendrel_listed_test(${test} VENDREL_WAITING_TESTS waiting)
    vendrel_listed_test(${test} VENDREL_HALF_BUSY_TESTS half_busy)
    if(waiting)
      set_property(TEST ${test} PROPERTY RESOURCE_GROUPS "waits:1")
    elseif(half_busy)
      set_property(TEST ${test} PROPERTY RESOURCE_GROUPS "cores:1")
    else()
      set_property(TEST ${test} PROPERTY RESOURCE_GROUPS "cores:2")
    endif()
  endforeach()
endfunction()

# vendrel_windows_library(FOLDERS <folders...> DEPS <targets...>)
#   The windows open each other in every direction, so the window folders build
#   as one static library, vendrel_windows: every .cpp/.h of each src/<folder>
#   (sub-folders included). A folder with no files yet adds nothing; a new
#   window only adds its files.
function(vendrel_windows_library)
  cmake_parse_arguments(VW "" "" "FOLDERS;DEPS" ${ARGN})
  set(all "")
  foreach(folder IN LISTS VW_FOLDERS)
    set(dir ${PROJECT_SOURCE_DIR}/src/${folder})
    file(GLOB_RECURSE files CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h ${dir}/*.qrc)
    list(APPEND all ${files})
  endforeach()
  add_library(vendrel_windows STATIC ${all})
  target_include_directories(vendrel_windows PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(vendrel_windows PUBLIC ${VW_DEPS})
  vendrel_precompiled_headers(vendrel_windows widgets)
endfunction()
