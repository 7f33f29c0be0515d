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
    vendrel_own_precompiled_header(${target} ${PROJECT_SOURCE_DIR}/cmake/pch_${kind}.h)
    set_property(GLOBAL PROPERTY VENDREL_PCH_${kind} ${target})
  endif()
endfunction()

# vendrel_own_precompiled_header(<target> <header>)
#   Gives target <header> precompiled, for itself and the targets that reuse it.
#   With clang, every build first checks that the precompiled header still
#   matches the files it took (cmake/CheckPrecompiledHeader.cmake): clang refuses
#   one whose inputs' mtimes changed in either direction, and a package update
#   dates its headers older than the precompiled header, which the build tool
#   would then keep. A stale one has a small header of its own rewritten, which
#   rebuilds it in the same build. gcc records no mtimes and takes its .gch as
#   it is, so there is nothing to check.
function(vendrel_own_precompiled_header target header)
  set(headers ${header})
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    set(dir ${CMAKE_CURRENT_BINARY_DIR}/CMakeFiles/${target}.dir)
    set(mark ${dir}/pch_checked.h)
    # A target of its own, which runs in every build and waits for nothing; the
    # mark is rewritten only when the check fails, so a fresh precompiled header
    # is kept.
    add_custom_target(${target}_pch_check BYPRODUCTS ${mark}
      COMMAND ${CMAKE_COMMAND} -DCOMPILER=${CMAKE_CXX_COMPILER} -DPCH=${dir}/cmake_pch.hxx.pch -DMARK=${mark}
              -P ${PROJECT_SOURCE_DIR}/cmake/CheckPrecompiledHeader.cmake
      COMMENT "Checking the precompiled header of ${target}" VERBATIM)
    add_dependencies(${target} ${target}_pch_check)
    set_source_files_properties(${mark} PROPERTIES GENERATED ON SKIP_AUTOGEN ON)
    target_sources(${target} PRIVATE ${mark})
    # A declared input of the precompiled header, and not only one its last build
    # found: CMake dates its cmake_pch.hxx as the first header, so a build folder
    # that had no mark yet would not see the precompiled header's list change.
    set_source_files_properties(${dir}/cmake_pch.hxx.cxx PROPERTIES OBJECT_DEPENDS ${mark})
    list(APPEND headers ${mark})
  endif()
  target_precompile_headers(${target} PRIVATE ${headers})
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
#   offscreen. Each is registered as <folder>/<name> by vendrel_add_test, as its
#   file's first line declares it (Test declarations, below).
function(vendrel_tests folder)
  cmake_parse_arguments(VT "NO_WIDGETS" "" "LIBS" ${ARGN})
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
    vendrel_read_test_declaration(${t} declaration)
    set_target_properties(${target} PROPERTIES VENDREL_DECLARATION "${declaration}")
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
    # ldd computes throughout, one executable after another.
    vendrel_declare_test(${folder}/linksNoWidgets busy)
  endif()
endfunction()

# Test declarations
#   Each test file's first line, and only that line, says what the test is; the
#   configure reads it (each test file is a configure dependency, so a changed line
#   counts from the next build):
#
#     // ctest: waits | half-busy | busy [cost <seconds>] [shares <n>] [full-stacks]
#
#   the words in any order, each at most once, the class always among them.
#     waits        it waits for most of its time: one slot of "waits", at the
#                  normal priority
#     half-busy    it computes for half to two thirds of its time: one slot of
#                  "cores", at nice 10
#     busy         it computes for most of its time: two slots of "cores", at nice 10
#     cost <s>     one of the longest: the seconds it takes alone on two cores (COST)
#     shares <n>   cut into n shares that run side by side, the cost spread over them
#     full-stacks  its sanitizer runs record whole allocation stacks
#                  (VENDREL_FULL_STACK_ASAN_OPTIONS, CMakeLists.txt)
#   tests/CMakeLists.txt's header says what each is for. The slots are CTest's
#   RESOURCE_GROUPS, the cost its COST, the whole stacks an ENVIRONMENT entry; the
#   lower priority is the nice that vendrel_add_test puts before the command.
#
#   Every test CTest runs is declared by its own name, so that no test is given a
#   class that nobody chose: the run of a test file as its first line says; a run
#   that vendrel_add_test registers beside it (an _x11 run) with the same words
#   after CTEST, or else as its file; a test registered by plain add_test
#   (vendrel_function_runs too, and python scripts) by vendrel_declare_test where it
#   is registered, whose command stays as add_test gives it. A test file whose
#   first line is no declaration, a word the declarations do not know, a declared
#   name that no test has, a test that nothing declares or one declared twice fails
#   the configure.

# vendrel_test_declaration(<where> <variable> <words...>)
#   Sets <variable> to the declaration the words make, as the list
#   <class>;<cost>;<shares>;<full-stacks>; a fault in them fails the configure,
#   naming <where>.
function(vendrel_test_declaration where variable)
  cmake_parse_arguments(D "waits;half-busy;busy;full-stacks" "cost;shares" "" ${ARGN})
  if(D_UNPARSED_ARGUMENTS)
    list(GET D_UNPARSED_ARGUMENTS 0 word)
    message(FATAL_ERROR "${where}: unknown word \"${word}\" in the test's declaration; its words are "
                        "waits, half-busy, busy, cost <seconds>, shares <n> and full-stacks")
  endif()
  set(seen "")
  foreach(word IN LISTS ARGN)
    if(word MATCHES "^(waits|half-busy|busy|cost|shares|full-stacks)$" AND word IN_LIST seen)
      message(FATAL_ERROR "${where}: \"${word}\" is declared twice")
    endif()
    list(APPEND seen ${word})
  endforeach()
  foreach(word IN ITEMS cost shares)
    if(word IN_LIST D_KEYWORDS_MISSING_VALUES OR (DEFINED D_${word} AND NOT D_${word} MATCHES "^[1-9][0-9]*$"))
      message(FATAL_ERROR "${where}: \"${word}\" takes a whole number after it")
    endif()
  endforeach()
  set(class "")
  foreach(word IN ITEMS waits half-busy busy)
    if(D_${word})
      list(APPEND class ${word})
    endif()
  endforeach()
  list(LENGTH class classes)
  if(classes EQUAL 0)
    message(FATAL_ERROR "${where}: the test's declaration names no class: waits, half-busy or busy")
  elseif(classes GREATER 1)
    string(REPLACE ";" "\" and \"" class "${class}")
    message(FATAL_ERROR "${where}: the test is declared both \"${class}\"")
  endif()
  if(NOT DEFINED D_cost)
    set(D_cost 0)
  endif()
  if(NOT DEFINED D_shares)
    set(D_shares 1)
  endif()
  set(${variable} ${class} ${D_cost} ${D_shares} ${D_full-stacks} PARENT_SCOPE)
endfunction()

# vendrel_read_test_declaration(<file> <variable>)
#   Sets <variable> to the declaration of the test file <file>: its first line,
#   "// ctest: ...".
function(vendrel_read_test_declaration file variable)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
  set_property(DIRECTORY APPEND PROPERTY VENDREL_TEST_FILES ${file})
  file(STRINGS ${file} first LIMIT_COUNT 1 ENCODING UTF-8)
  if(NOT first MATCHES "^// ctest:(.*)$")
    message(FATAL_ERROR "${file}:1: a test file's first line declares the test, such as \"// ctest: busy\" "
                        "(Test declarations, cmake/Vendrel.cmake)")
  endif()
  string(REGEX MATCHALL "[^ \t]+" words "${CMAKE_MATCH_1}")
  vendrel_test_declaration("${file}:1" declaration ${words})
  set(${variable} ${declaration} PARENT_SCOPE)
endfunction()

# vendrel_add_test(<name> <target> [WRAPPER <command...>] [CTEST <words...>] REGISTERED <variable>)
#   Registers the QtTest executable <target> as the CTest test <name>, run through
#   the wrapper command when one is given (scripts/with-xvfb and its arguments), as
#   the words after CTEST declare it, or else as its file does (Test declarations,
#   above), and sets <variable> to the names registered. A test that declares a cost
#   is one of the longest: CTest starts the longest first (COST: on a fresh build it
#   has no times of earlier runs to order by), so that short tests fill in at the
#   end. One declared in n shares is registered as n tests, <name>.<i>of<n>, each
#   running a share of its functions and data rows (tests/support/run-share) and
#   costing <seconds>/<n>, that CTest runs side by side; <name>.shares checks that
#   together they run each function and row once. Each is declared as <name> is.
function(vendrel_add_test name target)
  cmake_parse_arguments(VA "" "REGISTERED" "WRAPPER;CTEST" ${ARGN})
  if("CTEST" IN_LIST VA_KEYWORDS_MISSING_VALUES)
    message(FATAL_ERROR "vendrel_add_test(${name}): CTEST takes the run's declaration after it")
  elseif(DEFINED VA_CTEST)
    vendrel_test_declaration("vendrel_add_test(${name})" declaration ${VA_CTEST})
  else()
    get_target_property(declaration ${target} VENDREL_DECLARATION)
    if(NOT declaration)
      vendrel_test_declaration("vendrel_add_test(${name})" declaration)
    endif()
  endif()
  list(GET declaration 0 class)
  list(GET declaration 1 seconds)
  list(GET declaration 2 shares)
  # A test that keeps a core busy yields it to the waiting tests beside it, which need
  # little of it but at once (a sound server's next buffer, a timer's tick): it runs
  # at a lower priority, which costs it nothing while nothing else wants the core.
  set(command ${VA_WRAPPER})
  if(NOT class STREQUAL "waits")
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
  foreach(test IN LISTS registered)
    vendrel_record_test_declaration(${test} "${declaration}")
  endforeach()
  set(${VA_REGISTERED} ${registered} PARENT_SCOPE)
endfunction()

# vendrel_declare_test(<name> <words...>)
#   Declares the test that plain add_test registers as <name> with the words of a
#   test file's declaration; a cost or shares are only for what vendrel_add_test
#   registers.
function(vendrel_declare_test name)
  vendrel_test_declaration("vendrel_declare_test(${name})" declaration ${ARGN})
  list(GET declaration 1 seconds)
  list(GET declaration 2 shares)
  if(seconds GREATER 0 OR shares GREATER 1)
    message(FATAL_ERROR "vendrel_declare_test(${name}): a cost or shares are declared where vendrel_add_test "
                        "registers the test")
  endif()
  vendrel_record_test_declaration(${name} "${declaration}")
endfunction()

# vendrel_record_test_declaration(<name> <declaration>)
#   Keeps the declaration of the test <name> for vendrel_apply_test_declarations,
#   which runs once, at the end of the calling folder.
function(vendrel_record_test_declaration name declaration)
  get_property(known DIRECTORY PROPERTY "VENDREL_DECLARATION_${name}" SET)
  if(known)
    message(FATAL_ERROR "The test ${name} is declared twice")
  endif()
  set_property(DIRECTORY PROPERTY "VENDREL_DECLARATION_${name}" "${declaration}")
  get_property(names DIRECTORY PROPERTY VENDREL_DECLARED_TESTS)
  if(NOT names)
    cmake_language(DEFER CALL vendrel_apply_test_declarations)
  endif()
  set_property(DIRECTORY APPEND PROPERTY VENDREL_DECLARED_TESTS ${name})
endfunction()

# vendrel_apply_test_declarations()
#   Gives every test of the folder what its declaration says (Test declarations,
#   above): a waiting test one slot of the "waits" resource that scripts/test gives
#   CTest, a half-busy one one of "cores", a busy one two of "cores"
#   (RESOURCE_GROUPS); one declared full-stacks records whole allocation stacks in
#   the sanitizer build. A test that nothing declares, a declared name that no test
#   has, or a test file that no folder's vendrel_tests registers fails the
#   configure.
function(vendrel_apply_test_declarations)
  get_property(tests DIRECTORY PROPERTY TESTS)
  foreach(test IN LISTS tests)
    get_property(declaration DIRECTORY PROPERTY "VENDREL_DECLARATION_${test}")
    if(NOT declaration)
      message(FATAL_ERROR "${CMAKE_CURRENT_SOURCE_DIR}/CMakeLists.txt: the test ${test} is declared nowhere; "
                          "vendrel_declare_test(${test} <words>) beside its add_test says what it is "
                          "(Test declarations, cmake/Vendrel.cmake)")
    endif()
    list(GET declaration 0 class)
    list(GET declaration 3 full_stacks)
    if(full_stacks AND VENDREL_FULL_STACK_ASAN_OPTIONS)
      set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT "${VENDREL_FULL_STACK_ASAN_OPTIONS}")
    endif()
    if(class STREQUAL "waits")
      set_property(TEST ${test} PROPERTY RESOURCE_GROUPS "waits:1")
    elseif(class STREQUAL "half-busy")
      set_property(TEST ${test} PROPERTY RESOURCE_GROUPS "cores:1")
    else()
      set_property(TEST ${test} PROPERTY RESOURCE_GROUPS "cores:2")
    endif()
  endforeach()
  get_property(names DIRECTORY PROPERTY VENDREL_DECLARED_TESTS)
  foreach(name IN LISTS names)
    if(NOT name IN_LIST tests)
      message(FATAL_ERROR "vendrel_declare_test(${name}): no test has that name")
    endif()
  endforeach()
  get_property(read DIRECTORY PROPERTY VENDREL_TEST_FILES)
  file(GLOB_RECURSE files ${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp)
  foreach(file IN LISTS files)
    if(NOT file IN_LIST read)
      message(FATAL_ERROR "${file}:1: no folder's vendrel_tests registers this test file")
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
