/*
 * Walks the UI under the root canvases, parents before children, and hands visitors the placement
 * and group state of an object. A node begins as a copy of its parent's, so inherited state flows
 * down without climbing back up. The drawing visit sits on top of this walk and turns active
 * images and texts into draw items in the same order.
 */
#include "platform/ui/UiTree.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiComponents.h"

#include <memory>
#include <vector>

namespace dk {

namespace {

// Groups can only restrict what comes from above: alpha 0.5 under alpha 0.5 gives 0.25 when both
// are enabled, and a flag once false stays false for the whole subtree.
void ApplyGroups(const GameObject& object, UiNode& node) {
    ForEachComponent<const CanvasGroup>(object, [&node](const CanvasGroup* group) {
        if (!group->IsEnabled())
            return;
        node.groupAlpha *= group->alpha;
        node.groupInteractable = node.groupInteractable && group->Interactable();
        node.groupBlocksRaycasts = node.groupBlocksRaycasts && group->blocksRaycasts;
    });
}

// The root canvases of the walks in progress on this thread, one list per nesting level (a visitor
// may start a walk of its own). The lists outlive the walks, so a walk allocates nothing once they
// have grown to the scene's number of canvases.
class RootCanvasLists {
public:
    // Claims the list of the current nesting level for one scope. Leases must end in reverse order
    // of creation, which local variables guarantee; a copy would give the level back twice, hence
    // no copying.
    class Lease {
    public:
        explicit Lease(RootCanvasLists& lists) : m_lists(lists) {
            if (m_lists.m_inUse == m_lists.m_lists.size())
                m_lists.m_lists.push_back(std::make_unique<std::vector<Canvas*>>());
            m_list = m_lists.m_lists[m_lists.m_inUse++].get();
        }
        ~Lease() { --m_lists.m_inUse; }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        std::vector<Canvas*>& list() { return *m_list; }

    private:
        RootCanvasLists& m_lists;
        std::vector<Canvas*>* m_list = nullptr;
    };

    static RootCanvasLists& OfThisThread() {
        thread_local RootCanvasLists lists;
        return lists;
    }

private:
    // Held by pointer so that a nested walk which grows the outer vector leaves the list an outer
    // walk is iterating in place.
    std::vector<std::unique_ptr<std::vector<Canvas*>>> m_lists;
    size_t m_inUse = 0;
};

void WalkSubtree(GameObject& object, const UiNode& parent, const std::function<void(const UiNode&)>& visit) {
    // Returning here skips the children too, so an inactive parent hides its whole subtree.
    if (!object.ActiveSelf() || object.IsDestroyed())
        return;
    UiNode node = parent;
    node.object = &object;
    node.placement = PlaceChild(parent.placement, object);
    // Applied before the visit, so a group affects its own object as well as the children.
    ApplyGroups(object, node);
    visit(node);
    for (GameObject* child : object.Children())
        WalkSubtree(*child, node, visit);
}

} // namespace

void WalkUi(Engine& engine, const std::function<void(const UiNode&)>& visit) {
    RootCanvasLists::Lease lease(RootCanvasLists::OfThisThread());
    std::vector<Canvas*>& roots = lease.list();
    Canvas::RootCanvases(engine, roots);
    for (Canvas* canvas : roots) {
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
        ForEachComponent<const Graphic>(*node.object, [&](const Graphic* graphic) {
            if (!graphic->IsActive())
                return;
            UiDrawItem item;
            item.graphic = graphic;
            if (const auto* image = dynamic_cast<const Image*>(graphic)) {
                item.kind = UiDrawItem::Kind::Image;
                item.image = image;
            } else if (const auto* text = dynamic_cast<const Text*>(graphic)) {
                item.kind = UiDrawItem::Kind::Text;
                item.text = text;
            } else {
                // Other kinds of graphic yield no draw item, though the raycast still considers
                // them.
                return;
            }
            item.canvas = node.placement.canvas;
            item.canvasRect = node.placement.CanvasRect();
            item.screenRect = node.placement.ScreenRect();
            item.color = graphic->TintedColor();
            item.color.a *= node.groupAlpha;
            // The absolute value keeps a mirrored element's factor positive: 2 pixels per unit
            // with a vertical scale of -0.5 gives 1. The horizontal scale has no influence.
            item.pixelsPerUnit = node.placement.pixelsPerUnit * std::abs(node.placement.scale.y);
            visit(item);
        });
    });
}

} // namespace dk
