# The "Menu" scene and its components.
set(DUOCHESS_MENU_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/Scenes/MenuScene.cpp
)
