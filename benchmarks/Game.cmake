# The game's figures: frames, presses, the kings' watch and opening a record
# (Google Benchmark), and the move listing of many positions in one headless
# process (list_moves, run by scripts/bench-listing.sh next to chess.js).
add_executable(bench_game GameBench.cpp)
target_link_libraries(bench_game PRIVATE duo_game duo_platform benchmark::benchmark_main duochess_warnings)

add_executable(list_moves ListMoves.cpp)
target_link_libraries(list_moves PRIVATE duo_game duo_platform duochess_warnings)
