# One static library per source folder, named after the folder. Every .cpp of the folder belongs
# to it; headers are included as "folder/file.h" from src/.
function(velmor_katman ad)
  file(GLOB kaynaklar CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT kaynaklar)  # a layer that has only headers so far
    set(kaynaklar ${PROJECT_SOURCE_DIR}/cmake/bos.cpp)
  endif()
  add_library(${ad} STATIC ${kaynaklar})
  target_include_directories(${ad} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  # Decided once the folder's CMakeLists.txt has said what the layer links (a deferred call
  # reads its arguments when it runs, hence the EVAL that fixes them now).
  cmake_language(EVAL CODE "cmake_language(DEFER CALL velmor_onderleme [[${ad}]])")
endfunction()

# Every test program that is a unit test (not an end-to-end test) joins the target
# birim_testleri and its tests get the label "birim"; the threaded ones (VELMOR_ESZAMANLI_KATMANLAR)
# also join eszamanli_testleri with the label "eszamanli". The sanitizer runs of scripts/test.sh
# build and run by these.
add_custom_target(birim_testleri)
add_custom_target(eszamanli_testleri)
function(velmor_birim_testi program)
  add_dependencies(birim_testleri ${program})
  set_property(TEST ${ARGN} APPEND PROPERTY LABELS birim)
endfunction()
function(velmor_eszamanli_testi program)
  add_dependencies(eszamanli_testleri ${program})
  set_property(TEST ${ARGN} APPEND PROPERTY LABELS eszamanli)
endfunction()

# One GoogleTest program per layer: every *_test.cpp of the test folder plus the shared test main.
# It runs twice: once in the C locale and once with a Turkish process locale, which catches decimal
# commas and the dotted/dotless I in anything that formats, parses or lower-cases through libc.
function(velmor_test katman)
  file(GLOB testler CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  if(NOT testler)
    return()
  endif()
  set(ad ${katman}_testleri)
  add_executable(${ad} ${testler} ${PROJECT_SOURCE_DIR}/tests/destek/test_ana.cpp)
  target_include_directories(${ad} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${ad} PRIVATE ${katman} GTest::gtest Threads::Threads ${ARGN})
  add_test(NAME ${katman} COMMAND ${ad})
  add_test(NAME ${katman}_tr COMMAND ${ad})
  set_tests_properties(${katman}_tr PROPERTIES ENVIRONMENT "VELMOR_TEST_YEREL=tr_TR.UTF-8")
  # Until a build folder has timings of its own, CTest starts the tests with the highest COST
  # first: the programs with the most test files, so that a long one does not start last and run
  # on alone while the other cores idle.
  list(LENGTH testler test_sayisi)
  set_tests_properties(${katman} ${katman}_tr PROPERTIES COST ${test_sayisi})
  velmor_birim_testi(${ad} ${katman} ${katman}_tr)
  if(katman IN_LIST VELMOR_ESZAMANLI_KATMANLAR)
    velmor_eszamanli_testi(${ad} ${katman} ${katman}_tr)
  endif()
  if(VELMOR_SANITIZER STREQUAL "asan")
    velmor_katmanlar_once(${ad})
  endif()
  cmake_language(EVAL CODE "cmake_language(DEFER CALL velmor_onderleme [[${ad}]] [[<gtest/gtest.h>]])")
endfunction()

# In the asan tree test code compiles at -O0 and the layers at -O1, and both emit the same inline
# and template code (nlohmann's parser and serializer above all). The linker keeps the first copy
# it meets, and the test objects come first on the command line: the layers' JSON reading and
# writing then ran the tests' -O0 copies, two to four times slower under ASan. Loading the layers'
# archives whole, ahead of the objects, makes their -O1 copies the ones kept, for the tests' and
# the fake server's calls too. Every copy is the same code under the same sanitizers.
function(velmor_katmanlar_once program)
  set(katmanlar "")
  foreach(katman IN LISTS VELMOR_KATMANLAR)
    velmor_baglar_mi(${program} ${katman} bagli)
    if(bagli)
      list(APPEND katmanlar ${katman})
    endif()
  endforeach()
  list(TRANSFORM katmanlar REPLACE "(.+)" "$<TARGET_FILE:\\1>")
  target_link_options(${program} PRIVATE "LINKER:--whole-archive" ${katmanlar}
                      "LINKER:--no-whole-archive")
endfunction()

# Precompiled headers. Most of a translation unit's time here goes to parsing the same few large
# headers (GoogleTest, nlohmann/json, Dear ImGui, the standard library), so each library and test
# program precompiles the ones it can see: ImGui only where the target links the platform layer
# (headless layers never get its include path), JSON from the model layer up. This is for trees built
# with VELMOR_BIRLESIK=OFF (adding VELMOR_ONDERLEME=OFF there compiles every file alone with nothing
# precompiled, e.g. to check that every file includes what it uses). A unity build leaves it off:
# there a target is one to three batches, each parses the headers once anyway, and precompiling
# them for the target cost more than the whole batch saved (11 s of CPU for the drawing layer's
# standard headers under ASan, against 4 s for compiling the layer).
if(VELMOR_BIRLESIK)
  option(VELMOR_ONDERLEME "precompile the heavy common headers of each target" OFF)
else()
  option(VELMOR_ONDERLEME "precompile the heavy common headers of each target" ON)
endif()
set(VELMOR_ONDERLEME_STD <algorithm> <array> <chrono> <cstdint> <filesystem> <functional> <map>
    <memory> <mutex> <optional> <set> <span> <string> <string_view> <vector>)

# True in `sonuc` when `hedef` links `aranan` directly or through the project's own libraries.
function(velmor_baglar_mi hedef aranan sonuc)
  set(${sonuc} FALSE PARENT_SCOPE)
  get_target_property(baglar ${hedef} LINK_LIBRARIES)
  if(NOT baglar)
    return()
  endif()
  foreach(b IN LISTS baglar)
    if(b STREQUAL aranan)
      set(${sonuc} TRUE PARENT_SCOPE)
      return()
    endif()
    if(TARGET ${b} AND b IN_LIST VELMOR_KATMANLAR)
      velmor_baglar_mi(${b} ${aranan} alt)
      if(alt)
        set(${sonuc} TRUE PARENT_SCOPE)
        return()
      endif()
    endif()
  endforeach()
endfunction()

function(velmor_onderleme hedef)
  if(NOT VELMOR_ONDERLEME)
    return()
  endif()
  set(basliklar ${VELMOR_ONDERLEME_STD} ${ARGN})
  velmor_baglar_mi(${hedef} model json_var)
  if(json_var OR hedef STREQUAL "model")
    list(APPEND basliklar <nlohmann/json.hpp>)
  endif()
  velmor_baglar_mi(${hedef} platform imgui_var)
  if(imgui_var OR hedef STREQUAL "platform")
    list(APPEND basliklar <imgui.h> <imgui_internal.h>)
    # A file that wants ImGui's vector operators defines this before its first include, which
    # the precompiled imgui.h has already passed; so every file of the target gets it (empty,
    # the same as such a file's own #define, so that one is no redefinition).
    target_compile_definitions(${hedef} PRIVATE IMGUI_DEFINE_MATH_OPERATORS=)
  endif()
  target_precompile_headers(${hedef} PRIVATE ${basliklar})
endfunction()

find_package(GTest REQUIRED)
