# Shared by both scenes; the chess scene's and the menu's own sources are
# listed in Chess.cmake and Menu.cmake.
set(DUOCHESS_GAME_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/Game.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Scenes/KeyFocusLook.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Scenes/PieceSet.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Scenes/Style.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Scenes/Themes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Scripts/GameSounds.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Scripts/KeptGame.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Scripts/Notice.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Scripts/PositionRecord.cpp
)
include(${CMAKE_CURRENT_LIST_DIR}/Chess.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/Menu.cmake)
list(APPEND DUOCHESS_GAME_SOURCES ${DUOCHESS_CHESS_SOURCES} ${DUOCHESS_MENU_SOURCES})
