# The "Chess" scene and its components.
set(DUOCHESS_CHESS_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/Scenes/ChessScene.cpp
)
