/*
 * One random draw decides each call; 0 percent never succeeds.
 */
#include "Assets/Scripts/RandomChance.h"

#include "Platform/Random.h"

namespace duochess {

bool RandomChance::Percent(int percent) { return duo::RandomBetween(1, 101) <= percent; }

}
