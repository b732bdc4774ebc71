// duochess-soak: plays many random games through the headless runner and
// checks every step against its own bookkeeping.
//   duochess-soak --games N --seed S
// The last line reads "N games, M steps, U undos, S saves, F failures".

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Platform/Log.h"
#include "Soak.h"

int main(int argc, char** argv)
{
    long games = 100;
    unsigned long seed = 1;
    bool trace = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if ((arg == "--games" || arg == "--seed") && i + 1 < argc) {
            char* end = nullptr;
            unsigned long value = std::strtoul(argv[++i], &end, 10);
            if (!end || *end) {
                std::fprintf(stderr, "duochess-soak: %s takes a number\n", arg.c_str());
                return 2;
            }
            if (arg == "--games")
                games = static_cast<long>(value);
            else
                seed = value;
        } else if (arg == "--trace") {
            trace = true;
        } else if (arg == "--help") {
            std::printf("usage: duochess-soak [--games N] [--seed S] [--trace]\n");
            return 0;
        } else {
            std::fprintf(stderr, "duochess-soak: unknown argument %s (try --help)\n", arg.c_str());
            return 2;
        }
    }
    soak::Soak run(static_cast<uint32_t>(seed), trace);
    soak::Totals totals = run.Run(games);
    for (auto& message : run.FailureMessages())
        std::fprintf(stderr, "failure: %s\n", message.c_str());
    std::printf("%ld moves, %ld promotions, %ld castles, %ld games ended by the rules, %ld games continued\n", totals.Moves,
        totals.Promotions, totals.Castles, totals.Ends, totals.Continues);
    std::printf("%ld games, %ld steps, %ld undos, %ld saves, %ld failures\n", totals.Games, totals.Steps, totals.Undos,
        totals.Saves, totals.Failures);
    return totals.Failures == 0 ? 0 : 1;
}
