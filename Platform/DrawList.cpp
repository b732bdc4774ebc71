/*
 * Walks the scene tree depth first and appends what each visible object shows, so the order of the
 * list is the painting order. Each call multiplies its parent's transform by the object's own and
 * hands the result down to its children. An object's items come before those of its children,
 * except the caret, which follows them. Items can be compared by value, so two lists can be
 * checked for a difference.
 */
#include "DrawList.h"

#include "Image.h"
#include "InputField.h"
#include "Outline.h"
#include "World.h"

namespace duo {

// Pictures match when they are the same object or have equal contents, so one rebuilt identically
// does not count as a change.
bool DrawItem::operator==(const DrawItem& o) const
{
    bool same_picture = Picture == o.Picture || (Picture && o.Picture && *Picture == *o.Picture);
    return Kind == o.Kind && Transform == o.Transform && Width == o.Width && Height == o.Height && Tint == o.Tint &&
        same_picture && Offset == o.Offset && Label == o.Label && FontSize == o.FontSize && Align == o.Align &&
        Bold == o.Bold && MaxLines == o.MaxLines && MinFontSize == o.MinFontSize;
}

namespace {
void Walk(const SceneObject& object, const Affine& parent, std::vector<DrawItem>& out)
{
    // Returning here leaves out the whole subtree, so a child of a hidden object is not drawn even
    // if it is shown itself.
    if (!object.IsShownLocally() || !object.IsAlive())
        return;
    Affine transform = parent * Affine::Compose(object.LocalPosition, object.RotationZ, object.LocalScale);
    const Image* image = nullptr;
    const Outline* outline = nullptr;
    const Label* text = nullptr;
    const InputField* field = nullptr;
    // If several live components share a role, the last one wins.
    for (auto& component : object.Components()) {
        if (!component->IsAlive())
            continue;
        switch (component->Role()) {
        case ComponentRole::Image:
            image = static_cast<const Image*>(component.get());
            break;
        case ComponentRole::Outline:
            outline = static_cast<const Outline*>(component.get());
            break;
        case ComponentRole::Label:
            text = static_cast<const Label*>(component.get());
            break;
        case ComponentRole::InputField:
            field = static_cast<const InputField*>(component.get());
            break;
        case ComponentRole::Other:
            break;
        }
    }
    // Pushed before the image so that it lies behind it. The image's alpha is not checked here: a
    // fully transparent image still gets its outline.
    if (image && outline) {
        DrawItem item;
        item.Kind = DrawKind::Outline;
        item.Transform = transform;
        item.Width = object.Width;
        item.Height = object.Height;
        item.Tint = outline->Color;
        item.Picture = image->Picture;
        item.Offset = outline->Offset;
        out.push_back(std::move(item));
    }
    if (image && image->Color.a > 0) {
        DrawItem item;
        item.Kind = DrawKind::Image;
        item.Transform = transform;
        item.Width = object.Width;
        item.Height = object.Height;
        item.Tint = image->Color;
        item.Picture = image->Picture;
        out.push_back(std::move(item));
    }
    if (text && !text->Text.empty() && text->Color.a > 0) {
        DrawItem item;
        item.Kind = DrawKind::Text;
        item.Transform = transform;
        item.Width = object.Width;
        item.Height = object.Height;
        item.Tint = text->Color;
        item.Label = text->Text;
        item.FontSize = text->FontSize;
        item.Align = text->Align;
        item.Bold = text->Bold;
        item.MaxLines = text->MaxLines;
        item.MinFontSize = text->MinFontSize;
        out.push_back(std::move(item));
    }
    // Later children are painted over earlier ones, and all of them over this object's own image
    // and text.
    for (int i = 0; i < object.ChildCount(); ++i)
        Walk(*object.Child(i), transform, out);
    if (field && field->IsFocused()) {
        // The caret sits after the text of the field's label; the backend
        // measures the label and places it.
        DrawItem item;
        item.Kind = DrawKind::Caret;
        const Label* label = field->TextLabel.Get();
        const SceneObject& holder = label ? label->Owner() : object;
        // The label can sit on another object than the field, so its transform is asked for afresh
        // instead of using the one computed above. Without a label the field's own box is used,
        // with white, centred text settings at size 48.
        item.Transform = holder.LocalToWorld();
        item.Width = holder.Width;
        item.Height = holder.Height;
        item.Tint = label ? label->Color : Color {1, 1, 1, 1};
        // This is the field's own text, which need not be what the label shows.
        item.Label = field->Text;
        item.FontSize = label ? label->FontSize : 48;
        item.Align = label ? label->Align : TextAlign::Center;
        item.Bold = label && label->Bold;
        item.MaxLines = label ? label->MaxLines : 0;
        item.MinFontSize = label ? label->MinFontSize : 0;
        out.push_back(std::move(item));
    }
}
}

void BuildDrawList(const World& world, std::vector<DrawItem>& out)
{
    // Clearing first lets a caller reuse one vector from frame to frame.
    out.clear();
    for (auto& root : world.Tree().Roots())
        Walk(*root, Affine {}, out);
}

}
