#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace dk {

class Engine;

// A node of the scene: name, tag, layer, active flag, parent and children, transform, behaviours.
// Objects are created and destroyed through the Engine; destruction is deferred to the end of the frame.
class GameObject {
public:
    GameObject(Engine& engine, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    std::string tag = "Untagged";
    int layer = 0; // 0..31, used by the physics layer collision matrix

    bool ActiveSelf() const { return m_activeSelf; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);
    bool IsDestroyed() const { return m_destroyed; }

    GameObject* Parent() const { return m_parent; }
    const std::vector<GameObject*>& Children() const { return m_children; }
    // Re-parents the object; with keepWorld the world position and rotation stay as they were.
    // Parenting an object under itself or one of its descendants is refused.
    void SetParent(GameObject* parent, bool keepWorld = false);
    // Direct child by name, or a path of names separated by "/".
    GameObject* FindChild(std::string_view path) const;
    // Depth-first search of the subtree (this object excluded), inactive objects included.
    GameObject* FindDescendant(std::string_view name) const;

    Transform& transform() { return m_transform; }
    const Transform& transform() const { return m_transform; }
    Engine& engine() const { return m_engine; }

    template <class T, class... Args> T* AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        Attach(std::move(owned));
        return raw;
    }
    template <class T> T* GetComponent() const {
        for (const auto& b : m_behaviours)
            if (auto* t = dynamic_cast<T*>(b.get()))
                return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& b : m_behaviours)
            if (auto* t = dynamic_cast<T*>(b.get()))
                out.push_back(t);
        return out;
    }
    // This object first, then its subtree depth-first; inactive objects included when asked.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy())
            return nullptr;
        if (auto* t = GetComponent<T>())
            return t;
        for (GameObject* child : m_children)
            if (auto* t = child->GetComponentInChildren<T>(includeInactive))
                return t;
        return nullptr;
    }
    template <class T> T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->m_parent)
            if (auto* t = o->GetComponent<T>())
                return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Behaviour>>& Behaviours() const { return m_behaviours; }

private:
    friend class Engine;
    void Attach(std::unique_ptr<Behaviour> behaviour);
    void RefreshActivation(); // re-evaluates active state of this subtree's behaviours

    Engine& m_engine;
    std::string m_name;
    bool m_activeSelf = true;
    bool m_destroyed = false;
    bool m_survivesLoad = false;
    GameObject* m_parent = nullptr;
    std::vector<GameObject*> m_children;
    Transform m_transform{*this};
    std::vector<std::unique_ptr<Behaviour>> m_behaviours;
    unsigned long long m_order = 0;
};

} // namespace dk
