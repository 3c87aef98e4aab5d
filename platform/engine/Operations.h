#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace dk {

class Behaviour;
class Engine;
class GameObject;

// Public operations of behaviour types, registered by name so that buttons, host callbacks and the
// console all reach them the same way. An operation takes no argument or one int, bool or text; the
// argument always arrives as text and is parsed by the operation's declared kind.
class OperationRegistry {
public:
    enum class ArgKind { None, Int, Bool, Text };

    struct Operation {
        ArgKind kind = ArgKind::None;
        std::function<void(Behaviour&, const std::string&)> invoke;
    };

    template <class T> void Add(const std::string& type, const std::string& name, void (T::*fn)()) {
        Put<T>(type, name, ArgKind::None, [fn](T& t, const std::string&) { (t.*fn)(); });
    }
    template <class T> void Add(const std::string& type, const std::string& name, void (T::*fn)(int)) {
        Put<T>(type, name, ArgKind::Int, [fn](T& t, const std::string& a) { (t.*fn)(ParseInt(a)); });
    }
    template <class T> void Add(const std::string& type, const std::string& name, void (T::*fn)(bool)) {
        Put<T>(type, name, ArgKind::Bool, [fn](T& t, const std::string& a) { (t.*fn)(ParseBool(a)); });
    }
    template <class T>
    void Add(const std::string& type, const std::string& name, void (T::*fn)(const std::string&)) {
        Put<T>(type, name, ArgKind::Text, [fn](T& t, const std::string& a) { (t.*fn)(a); });
    }
    template <class T> void Add(const std::string& type, const std::string& name, void (T::*fn)(std::string)) {
        Put<T>(type, name, ArgKind::Text, [fn](T& t, const std::string& a) { (t.*fn)(a); });
    }

    // Makes a type known by name without operations, so that FindActive finds its behaviours.
    template <class T> void AddType(const std::string& type) {
        m_types[type].isType = [](Behaviour& b) { return dynamic_cast<T*>(&b) != nullptr; };
    }

    // Checks that an argument text suits the operation's kind ("" for None; an integer; true/false/1/0).
    static bool ArgumentFits(ArgKind kind, const std::string& arg);

    // Runs the operation on the first active behaviour of the named type. Returns false with a reason
    // when the type, the operation or an active behaviour is missing, or the argument does not fit.
    bool CallOnType(Engine& engine, const std::string& type, const std::string& name, const std::string& arg,
                    std::string* error = nullptr) const;
    // Runs the operation on every behaviour of the object that has it (a message sent by name).
    // Returns how many behaviours received it.
    int CallOnObject(GameObject& object, std::string_view name, const std::string& arg) const;
    // Finds the first active object with that name and sends it the operation.
    int CallOnObjectNamed(Engine& engine, const std::string& objectName, const std::string& name,
                          const std::string& arg) const;

    // The first active behaviour of the named type, or null: lets game code find a behaviour whose
    // class it does not include (a display of another scene, say) and call its operations.
    Behaviour* FindActive(Engine& engine, std::string_view type) const;

    bool HasType(const std::string& type) const { return m_types.count(type) != 0; }
    const Operation* Find(const std::string& type, const std::string& name) const;
    std::vector<std::string> TypeNames() const;
    std::vector<std::string> OperationNames(const std::string& type) const;

private:
    struct TypeEntry {
        std::function<bool(Behaviour&)> isType;
        std::map<std::string, Operation, std::less<>> operations; // found by a name view, no copy
    };

    template <class T>
    void Put(const std::string& type, const std::string& name, ArgKind kind,
             std::function<void(T&, const std::string&)> body) {
        TypeEntry& entry = m_types[type];
        entry.isType = [](Behaviour& b) { return dynamic_cast<T*>(&b) != nullptr; };
        entry.operations[name] = Operation{kind, [body](Behaviour& b, const std::string& a) {
                                               body(dynamic_cast<T&>(b), a);
                                           }};
    }
    static int ParseInt(const std::string& text);
    static bool ParseBool(const std::string& text);

    std::map<std::string, TypeEntry, std::less<>> m_types;
};

} // namespace dk
