# One static library per source folder, named after the folder. Every .cpp of the folder belongs
# to it; headers are included as "folder/file.h" from src/.
function(velmor_katman ad)
  file(GLOB kaynaklar CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT kaynaklar)  # a layer that has only headers so far
    set(kaynaklar ${PROJECT_SOURCE_DIR}/cmake/bos.cpp)
  endif()
  add_library(${ad} STATIC ${kaynaklar})
  target_include_directories(${ad} PUBLIC ${PROJECT_SOURCE_DIR}/src)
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
endfunction()

find_package(GTest REQUIRED)
