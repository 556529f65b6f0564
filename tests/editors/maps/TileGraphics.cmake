# The tile canvas without windows: picking, painting, the codec, drawing and bitmaps.
tolvane_add_test(test_tile_canvas
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tile_canvas_test.cpp ${CMAKE_CURRENT_LIST_DIR}/canvas_drawing_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/canvas_bitmap_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/battle_picture_rules_test.cpp
    LIBS tolvane_maps)

# The codec against the fixture generator's ROM and manifest.
tolvane_add_test(test_tile_oracle
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tile_oracle_test.cpp ${CMAKE_CURRENT_LIST_DIR}/tile_fixture.cpp
    LIBS tolvane_maps tolvane_os)
tolvane_use_fixturegen(test_tile_oracle)

# The dialogs offscreen over both demo projects (the assembly one with tidewell.so).
tolvane_add_test(test_tile_dialogs
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/pickers_test.cpp ${CMAKE_CURRENT_LIST_DIR}/tile_editors_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/qt_bitmaps_test.cpp ${CMAKE_CURRENT_LIST_DIR}/write_case_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/wepmag_graphic_test.cpp ${CMAKE_CURRENT_LIST_DIR}/mapman_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/battle_pic_test.cpp ${CMAKE_CURRENT_LIST_DIR}/battle_pattern_tables_test.cpp
            ${CMAKE_CURRENT_LIST_DIR}/dialog_fixture.cpp ${CMAKE_CURRENT_LIST_DIR}/tile_fixture.cpp
    LIBS tolvane_maps_ui tolvane_os tolvane_testsupport_app)
tolvane_use_fixturegen(test_tile_dialogs)
add_dependencies(test_tile_dialogs tidewell)
