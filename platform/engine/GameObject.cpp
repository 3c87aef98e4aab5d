/*
 * Keeps the scene tree consistent while objects are switched, re-parented and searched. Links to
 * parent and children are raw pointers, while behaviours are owned by their object. A real change
 * of active flag or parent ends in RefreshSubtree, and the searches pass over objects already
 * marked destroyed.
 */
#include "platform/engine/GameObject.h"

#include "platform/engine/Engine.h"

#include <algorithm>

namespace dk {

GameObject::GameObject(Engine& engine, std::string name) : m_engine(engine), m_name(std::move(name)) {}
GameObject::~GameObject() = default;

bool GameObject::ActiveInHierarchy() const {
    // A destroyed ancestor counts as inactive too, so a marked subtree reads as inactive before it
    // is deleted.
    for (const GameObject* o = this; o; o = o->m_parent)
        if (!o->m_activeSelf || o->m_destroyed)
            return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (m_activeSelf == active)
        return;
    m_activeSelf = active;
    m_engine.RefreshSubtree(this);
}

void GameObject::SetParent(GameObject* parent, bool keepWorld) {
    if (parent == m_parent)
        return;
    for (const GameObject* p = parent; p; p = p->m_parent)
        if (p == this)
            return; // under itself or its own subtree: the hierarchy would become a loop
    // Read before m_parent changes, since the world pose depends on the parent chain. Scale is not
    // carried over.
    const glm::vec3 worldPos = m_transform.Position();
    const glm::quat worldRot = m_transform.Rotation();
    if (m_parent) {
        auto& siblings = m_parent->m_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    m_parent = parent;
    m_engine.CanvasGroupsChanged();
    if (parent)
        parent->m_children.push_back(this);
    if (keepWorld) {
        m_transform.SetPosition(worldPos);
        m_transform.SetRotation(worldRot);
    }
    if (parent && parent->m_destroyed && !m_destroyed)
        m_engine.MarkDestroyed(this); // a child of an object on its way out goes with it
    m_engine.RefreshSubtree(this);
}

GameObject* GameObject::FindChild(std::string_view path) const {
    const GameObject* node = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        // "a/b" takes "a" and leaves "b", then takes "b" and leaves nothing. The first live match
        // is final: a sibling of the same name is not tried when the rest of the path fails.
        const std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (GameObject* child : node->m_children)
            if (!child->m_destroyed && child->m_name == part) {
                next = child;
                break;
            }
        if (!next)
            return nullptr;
        node = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    // An empty path never leaves this object and gives null.
    return node == this ? nullptr : const_cast<GameObject*>(node);
}

GameObject* GameObject::FindDescendant(std::string_view name) const {
    for (GameObject* child : m_children) {
        if (child->m_destroyed)
            continue;
        if (child->m_name == name)
            return child;
        if (GameObject* found = child->FindDescendant(name))
            return found;
    }
    return nullptr;
}

void GameObject::Attach(std::unique_ptr<Behaviour> behaviour) {
    Behaviour* raw = behaviour.get();
    // Set before registration, so the engine receives a behaviour that already knows its object.
    raw->m_object = this;
    m_behaviours.push_back(std::move(behaviour));
    m_engine.RegisterBehaviour(raw);
}

} // namespace dk
