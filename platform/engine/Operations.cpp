/*
 * Turns a type name, an operation name and a text argument into a member call on a live behaviour.
 * A call looks up the operation, checks the text against its declared kind, picks active
 * behaviours through the type's isType test, and then invokes. CallOnType reaches one behaviour in
 * the whole engine and explains a failure, while CallOnObject reaches the behaviours of one object
 * and reports a count.
 */
#include "platform/engine/Operations.h"

#include "platform/engine/Engine.h"

#include <charconv>

namespace dk {

namespace {
bool IsInt(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The whole text must be consumed: "-5" fits, but "12px", "+5", " 5" and a number too large
    // for int do not.
    return ec == std::errc() && ptr == end && !text.empty();
}
bool IsBool(const std::string& t) { return t == "true" || t == "false" || t == "True" || t == "False" || t == "1" || t == "0"; }
} // namespace

int OperationRegistry::ParseInt(const std::string& text) {
    // Stays 0 when nothing can be parsed or the number overflows. Trailing text would be ignored
    // here ("12px" gives 12), so callers run ArgumentFits first.
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

bool OperationRegistry::ParseBool(const std::string& t) { return t == "true" || t == "True" || t == "1"; }

bool OperationRegistry::ArgumentFits(ArgKind kind, const std::string& arg) {
    switch (kind) {
    case ArgKind::None:
        return arg.empty();
    case ArgKind::Int:
        return IsInt(arg);
    case ArgKind::Bool:
        return IsBool(arg);
    case ArgKind::Text:
        return true;
    }
    return false;
}

const OperationRegistry::Operation* OperationRegistry::Find(const std::string& type, const std::string& name) const {
    auto t = m_types.find(type);
    if (t == m_types.end())
        return nullptr;
    auto op = t->second.operations.find(name);
    // Points into the map, so it stays valid while the registry keeps the entry.
    return op == t->second.operations.end() ? nullptr : &op->second;
}

bool OperationRegistry::CallOnType(Engine& engine, const std::string& type, const std::string& name,
                                   const std::string& arg, std::string* error) const {
    auto fail = [error](std::string why) {
        if (error)
            *error = std::move(why);
        return false;
    };
    auto t = m_types.find(type);
    if (t == m_types.end())
        return fail("unknown type " + type);
    auto op = t->second.operations.find(name);
    if (op == t->second.operations.end())
        return fail("type " + type + " has no operation " + name);
    // Checked before a target is sought, so a bad argument is reported even when no behaviour of
    // the type is active.
    if (!ArgumentFits(op->second.kind, arg))
        return fail("argument '" + arg + "' does not fit " + type + "." + name);
    Behaviour* target = FindActive(engine, type);
    if (!target)
        return fail("no active " + type);
    op->second.invoke(*target, arg);
    return true;
}

int OperationRegistry::CallOnObject(GameObject& object, std::string_view name, const std::string& arg) const {
    int calls = 0;
    // Walk by index up to the count at the start: an operation may add behaviours to the object (the
    // list may grow and move; the new ones are not called), and none leaves the list before the
    // object itself is destroyed at the end of the frame.
    const auto& list = object.Behaviours();
    const size_t count = list.size();
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = list[i].get();
        if (!b->IsActiveAndEnabled())
            continue;
        for (const auto& [type, entry] : m_types) {
            auto op = entry.operations.find(name);
            // The isType test must pass before invoke, whose dynamic_cast to a reference throws on
            // a behaviour of another class.
            if (op == entry.operations.end() || !entry.isType(*b))
                continue;
            // A misfit does not end the search: another type name that matches this behaviour may
            // declare the same operation with a kind that fits.
            if (!ArgumentFits(op->second.kind, arg))
                continue;
            op->second.invoke(*b, arg);
            ++calls;
            // One call per behaviour, even when it matches several registered types, such as its
            // own class and a base. The first fitting type in name order wins.
            break;
        }
    }
    return calls;
}

Behaviour* OperationRegistry::FindActive(Engine& engine, std::string_view type) const {
    auto t = m_types.find(type);
    if (t == m_types.end())
        return nullptr;
    // The engine's list order decides which one is first. Since isType is a dynamic_cast,
    // behaviours of derived classes match as well.
    for (Behaviour* b : engine.AllBehaviours())
        if (b->IsActiveAndEnabled() && t->second.isType(*b))
            return b;
    return nullptr;
}

int OperationRegistry::CallOnObjectNamed(Engine& engine, const std::string& objectName, const std::string& name,
                                         const std::string& arg) const {
    GameObject* object = engine.Find(objectName);
    // 0 means either that no object was found or that none of its behaviours took the call.
    return object ? CallOnObject(*object, name, arg) : 0;
}

std::vector<std::string> OperationRegistry::TypeNames() const {
    std::vector<std::string> names;
    for (const auto& [type, entry] : m_types)
        names.push_back(type);
    return names;
}

std::vector<std::string> OperationRegistry::OperationNames(const std::string& type) const {
    std::vector<std::string> names;
    auto t = m_types.find(type);
    if (t != m_types.end())
        for (const auto& [name, op] : t->second.operations)
            names.push_back(name);
    return names;
}

} // namespace dk
