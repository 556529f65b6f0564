# The NES tile canvas: codec, picking, drawing and bitmap files, without Qt.
target_sources(tolvane_maps PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/TileCanvas.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TileCanvasDrawing.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CanvasBitmap.cpp)
