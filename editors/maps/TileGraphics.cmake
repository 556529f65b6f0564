# The NES tile canvas: codec, picking, drawing and bitmap files, without Qt.
target_sources(tolvane_maps PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/TileCanvas.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TileCanvasDrawing.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CanvasBitmap.cpp
    ${CMAKE_CURRENT_LIST_DIR}/BattlePictureRules.cpp)

if(NOT TOLVANE_FUZZ)
  # The dialogs: the colour and battle palette pickers, the custom tool and tint dialogs, the tile
  # and backdrop editors, and the bitmap commands.
  find_package(Qt6 REQUIRED COMPONENTS Widgets Gui Core)
  add_library(tolvane_maps_ui STATIC
      ${CMAKE_CURRENT_LIST_DIR}/DialogPicture.cpp
      ${CMAKE_CURRENT_LIST_DIR}/CanvasDialog.cpp
      ${CMAKE_CURRENT_LIST_DIR}/CanvasBitmapCommands.cpp
      ${CMAKE_CURRENT_LIST_DIR}/NESPalette.cpp
      ${CMAKE_CURRENT_LIST_DIR}/BattlePalettes.cpp
      ${CMAKE_CURRENT_LIST_DIR}/Tint.cpp
      ${CMAKE_CURRENT_LIST_DIR}/CustomTool.cpp
      ${CMAKE_CURRENT_LIST_DIR}/Backdrop.cpp
      ${CMAKE_CURRENT_LIST_DIR}/TileEdit.cpp
      ${CMAKE_CURRENT_LIST_DIR}/WepMagGraphic.cpp
      ${CMAKE_CURRENT_LIST_DIR}/Mapman.cpp
      ${CMAKE_CURRENT_LIST_DIR}/BattlePic.cpp
      ${CMAKE_CURRENT_LIST_DIR}/BattlePatternTables.cpp)
  target_link_libraries(tolvane_maps_ui PUBLIC tolvane_maps tolvane_ui tolvane_uiplatform)
endif()
