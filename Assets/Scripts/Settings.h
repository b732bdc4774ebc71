// One colour-theme choice of the settings panel. The choices are children of
// one list object whose child 0 holds no choice, so the choice at child index
// k stands for theme k - 1; a child named "Selected" marks the chosen one.
#pragma once

#include "Platform/Button.h"
#include "Platform/Component.h"
#include "Platform/Image.h"
#include "Platform/Math.h"
#include "Platform/Outline.h"

namespace duochess {

class Settings : public duo::Component {
public:
    DUO_COMPONENT(Settings)

    duo::Ref<duo::SceneObject> Selected;
    duo::Ref<duo::Button> Select;

    // The edge of the chosen choice and of the others.
    duo::Color SelectedEdge {0, 1, 0, 1};
    duo::Vec2 SelectedEdgeOffset {6, -6};
    duo::Color IdleEdge {0, 0, 0, 1};
    duo::Vec2 IdleEdgeOffset {4, -4};
    // The choice's face, set in the scene (it may be left empty), and its
    // colour while the choice is the chosen one and while it is not.
    duo::Ref<duo::Image> Face;
    duo::Color SelectedFace {1, 1, 1, 1};
    duo::Color IdleFace {1, 1, 1, 1};

    int Index() const { return Owner().ChildIndex() - 1; }

    void OnCreate() override;
    void OnFrame() override;
    void SelectColor();

    // The theme the choices show as chosen: the stored one, or the first when
    // the store names none of the choices.
    int ShownTheme() const;
};

}
