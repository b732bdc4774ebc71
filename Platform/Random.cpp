/*
 * Draws random integers from one shared generator, which seeds itself on first use and can be
 * reseeded.
 */
#include "Random.h"

#include <random>

namespace duo {

namespace {
std::mt19937& Engine()
{
    static std::mt19937 engine {std::random_device {}()};
    return engine;
}
}

int RandomBetween(int min, int end)
{
    if (end <= min)
        return min;
    return std::uniform_int_distribution<int>(min, end - 1)(Engine());
}

void SeedRandom(unsigned seed) { Engine().seed(seed); }

}
