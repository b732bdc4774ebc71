#pragma once

namespace duo::Random {

// A uniform integer from the half-open range [min, max); min when it is empty.
int Range(int min, int max);
void Seed(unsigned seed);

}
