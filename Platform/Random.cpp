#include "Random.h"

#include <random>

namespace duo::Random {

namespace {
std::mt19937& Engine()
{
    static std::mt19937 engine {std::random_device {}()};
    return engine;
}
}

int Range(int min, int max)
{
    if (max <= min)
        return min;
    return std::uniform_int_distribution<int>(min, max - 1)(Engine());
}

void Seed(unsigned seed) { Engine().seed(seed); }

}
