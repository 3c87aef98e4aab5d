#pragma once

#include "platform/engine/GameObject.h"

namespace dk {

// Calls visit(T*) for each behaviour of type T on the object, in attachment order: what
// GetComponents<T>() lists, without building a list (UI walks run every frame with a touch).
template <class T, class Visit> void ForEachComponent(const GameObject& object, Visit&& visit) {
    for (const auto& behaviour : object.Behaviours())
        if (auto* component = dynamic_cast<T*>(behaviour.get()))
            visit(component);
}

// The first behaviour of type T on the object that satisfies the predicate, or null.
template <class T, class Predicate> T* FindComponent(const GameObject& object, Predicate&& predicate) {
    for (const auto& behaviour : object.Behaviours())
        if (auto* component = dynamic_cast<T*>(behaviour.get()); component && predicate(*component))
            return component;
    return nullptr;
}

} // namespace dk
