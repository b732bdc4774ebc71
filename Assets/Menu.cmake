# The "Menu" scene and its components.
set(DUOCHESS_MENU_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/Scenes/MenuRunnerSteps.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Scenes/MenuScene.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Scripts/BoardSquares.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Scripts/ButtonPressAnimation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Scripts/ClockChoice.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Scripts/FUN.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Scripts/MenuUI.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Scripts/PageSwipe.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Scripts/RandomChance.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Scripts/SavedBoard.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Scripts/SavedBoardsManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Scripts/Settings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Scripts/SoundToggle.cpp
)
