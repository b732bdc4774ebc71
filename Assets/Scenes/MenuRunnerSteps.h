// What the headless runner knows of the menu scene.
#pragma once

namespace duo {
class Runner;
}

namespace duochess {

// Adds the menu's lines of `dump`: the page, the theme, and each filled save
// slot with its name, or as damaged when its record cannot be opened.
void AddMenuRunnerSteps(duo::Runner& runner);

}
