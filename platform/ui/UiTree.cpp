#include "platform/ui/UiTree.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace dk {

namespace {

void ApplyGroups(const GameObject& object, UiNode& node) {
    for (const CanvasGroup* group : object.GetComponents<CanvasGroup>()) {
        if (!group->IsEnabled())
            continue;
        node.groupAlpha *= group->alpha;
        node.groupInteractable = node.groupInteractable && group->interactable;
        node.groupBlocksRaycasts = node.groupBlocksRaycasts && group->blocksRaycasts;
    }
}

void WalkSubtree(GameObject& object, const UiNode& parent, const std::function<void(const UiNode&)>& visit) {
    if (!object.ActiveSelf() || object.IsDestroyed())
        return;
    UiNode node = parent;
    node.object = &object;
    node.placement = PlaceChild(parent.placement, object);
    ApplyGroups(object, node);
    visit(node);
    for (GameObject* child : object.Children())
        WalkSubtree(*child, node, visit);
}

} // namespace

void WalkUi(Engine& engine, const std::function<void(const UiNode&)>& visit) {
    for (Canvas* canvas : Canvas::RootCanvases(engine)) {
        GameObject& root = canvas->gameObject();
        UiNode node;
        node.object = &root;
        node.placement = ComputePlacement(root);
        ApplyGroups(root, node);
        visit(node);
        for (GameObject* child : root.Children())
            WalkSubtree(*child, node, visit);
    }
}

void VisitUi(Engine& engine, const std::function<void(const UiDrawItem&)>& visit) {
    WalkUi(engine, [&visit](const UiNode& node) {
        for (const Graphic* graphic : node.object->GetComponents<Graphic>()) {
            if (!graphic->IsActive())
                continue;
            UiDrawItem item;
            item.graphic = graphic;
            if (const auto* image = dynamic_cast<const Image*>(graphic)) {
                item.kind = UiDrawItem::Kind::Image;
                item.image = image;
            } else if (const auto* text = dynamic_cast<const Text*>(graphic)) {
                item.kind = UiDrawItem::Kind::Text;
                item.text = text;
            } else {
                continue;
            }
            item.canvas = node.placement.canvas;
            item.canvasRect = node.placement.CanvasRect();
            item.screenRect = node.placement.ScreenRect();
            item.color = graphic->TintedColor();
            item.color.a *= node.groupAlpha;
            item.pixelsPerUnit = node.placement.pixelsPerUnit * std::abs(node.placement.scale.y);
            visit(item);
        }
    });
}

} // namespace dk
