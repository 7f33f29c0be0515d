# Helpers shared by every folder of the project.
#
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
      target_precompile_headers(vendrel_${folder} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch_core.h)
    else()
      target_precompile_headers(vendrel_${folder} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch_widgets.h)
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
    target_precompile_headers(vendrel_${folder}_widgets PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch_widgets.h)
  endif()
endfunction()

# vendrel_tests(<folder> LIBS <targets...>)
#   Every tests/<folder>/tst_*.cpp becomes one QtTest executable registered with
#   CTest. Shared test code (tests/support) is linked in. GUI tests run offscreen.
function(vendrel_tests folder)
  cmake_parse_arguments(VT "" "" "LIBS" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${folder}/tst_*.cpp)
  file(GLOB extra CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${folder}/*.h
                                     ${PROJECT_SOURCE_DIR}/tests/${folder}/*.qrc)
  foreach(t IN LISTS tests)
    get_filename_component(name ${t} NAME_WE)
    set(target ${folder}_${name})
    add_executable(${target} ${t} ${extra})
    target_link_libraries(${target} PRIVATE ${VT_LIBS} vendrel_testsupport Qt6::Test)
    target_precompile_headers(${target} REUSE_FROM vendrel_testsupport)
    target_compile_definitions(${target} PRIVATE
      VENDREL_SOURCE_DIR="${PROJECT_SOURCE_DIR}" VENDREL_BINARY_DIR="${PROJECT_BINARY_DIR}")
    # Exported symbols let the captured call stacks name the test's own functions.
    set_target_properties(${target} PROPERTIES ENABLE_EXPORTS ON)
    add_test(NAME ${folder}/${name} COMMAND ${target})
    set_tests_properties(${folder}/${name} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_LOGGING_RULES=qt.multimedia*=false"
      TIMEOUT 300)
  endforeach()
endfunction()
