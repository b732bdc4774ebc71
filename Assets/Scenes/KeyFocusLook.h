// The frame that shows the key focus (the keyboard's cursor on a square or a
// button), the same in both scenes.
#pragma once

namespace duo {
class SceneObject;
}

namespace duochess {

// Adds the frame (an accent line with a dark one inside it) as the last
// children of `canvas`, so it is drawn over the rest.
duo::SceneObject& AddKeyFocusRing(duo::SceneObject& canvas);

}
