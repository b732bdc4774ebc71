#include "Assets/Scripts/TextMirror.h"

namespace duochess {

void TextMirror::Update()
{
    if (Source && Target && Target->text != Source->text)
        Target->text = Source->text;
}

}
