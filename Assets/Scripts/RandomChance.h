// A percentage test for general use.
#pragma once

namespace duochess {

class RandomChance {
public:
    // True with probability percent / 100: a draw from 1 to 100 is at most `percent`.
    static bool Percent(int percent);
};

}
