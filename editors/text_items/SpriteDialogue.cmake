# The sprite dialogue editor. The marker vocabulary, the handler checks, the operand texts and the
# two storage roads link without Qt (tolvane_sprite_dialogue).
add_library(tolvane_sprite_dialogue STATIC
    ${CMAKE_CURRENT_LIST_DIR}/HardcodedValueText.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ProjectTalkLabels.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TalkElementValues.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HandlerChecks.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TalkAsmStore.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SpriteDialogueModel.cpp)
target_include_directories(tolvane_sprite_dialogue PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(tolvane_sprite_dialogue PUBLIC tolvane_labels tolvane_editor_settings tolvane_project tolvane_core)

find_package(Qt6 REQUIRED COMPONENTS Widgets Gui Core)
add_library(tolvane_sprite_dialogue_ui STATIC ${CMAKE_CURRENT_LIST_DIR}/SpriteDialogue2.cpp)
target_link_libraries(tolvane_sprite_dialogue_ui PUBLIC tolvane_sprite_dialogue tolvane_labels_ui tolvane_ui tolvane_uiplatform)
