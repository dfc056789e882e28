# The canvas under Xvfb, through a test program of its own that shows only the canvas: a stroke
# drawn with xdotool becomes a pen item with the drawn points, and its anti-aliased edge on
# screen is not darker than the ink. Included from this folder's CMakeLists.txt, after the
# target pencere_kapat.
add_executable(tuval_penceresi ${CMAKE_CURRENT_LIST_DIR}/tuval_penceresi.cpp)
target_link_libraries(tuval_penceresi PRIVATE tuval)

add_test(NAME uctan_uca_tuval_cizimi
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/tuval_cizim_testi.sh $<TARGET_FILE:tuval_penceresi>
          $<TARGET_FILE:pencere_kapat>)
set_tests_properties(uctan_uca_tuval_cizimi PROPERTIES
  SKIP_RETURN_CODE 77 TIMEOUT 120 RUN_SERIAL TRUE LABELS uctan_uca)
