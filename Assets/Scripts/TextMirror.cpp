/*
 * Copies the source label's text each frame, when the two differ.
 */
#include "Assets/Scripts/TextMirror.h"

namespace duochess {

void TextMirror::OnFrame()
{
    if (Source && Target && Target->Text != Source->Text)
        Target->Text = Source->Text;
}

}
