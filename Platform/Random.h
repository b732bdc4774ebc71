#pragma once

namespace duo {

// A uniform integer from the half-open range [min, end); min when it is empty.
int RandomBetween(int min, int end);
void SeedRandom(unsigned seed);

}
