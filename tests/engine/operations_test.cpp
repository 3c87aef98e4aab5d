// The operation registry: operations by type and name with no argument or one int, bool or text,
// reached on the first active behaviour of a type or on every behaviour of a named object.

#include "platform/engine/Engine.h"

#include <gtest/gtest.h>

namespace {

// Writes down each call by name as well as changing its state, so a test can tell a call that
// changed nothing, such as Reset at 0, from no call at all.
class Counter : public dk::Behaviour {
public:
    void Reset() { value = 0, calls.push_back("Reset"); }
    void Add(int amount) { value += amount, calls.push_back("Add"); }
    void SetFlag(bool on) { flag = on, calls.push_back("SetFlag"); }
    void Rename(const std::string& text) { name = text, calls.push_back("Rename"); }
    void Ping() { calls.push_back("Counter.Ping"); }
    // Empties the call list too, leaving no trace of an earlier case.
    void Clear() { value = 0, flag = false, name.clear(), calls.clear(); }
    int value = 0;
    bool flag = false;
    std::string name;
    std::vector<std::string> calls;
};

// Adds nothing and is not registered itself; it shows that a lookup for "Counter" also finds
// derived types.
class SpecialCounter : public Counter {};

class Listener : public dk::Behaviour {
public:
    // Has the same operation name as Counter, so one call on an object can reach behaviours of two
    // types.
    void Ping() { ++pings; }
    // Takes its text by value where Counter::Rename takes a const reference; both forms can be
    // registered.
    void Hear(std::string text) { heard = std::move(text); }
    int pings = 0;
    std::string heard;
};

// Adds Listeners to its own object when pinged: enough of them to move the object's behaviour list.
class Spawner : public dk::Behaviour {
public:
    // Runs in the middle of a CallOnObject on this same object. The new Listeners have a Ping too,
    // so a call that followed the growing list would reach them as well.
    void Ping() {
        for (int i = 0; i < 16; ++i)
            gameObject().AddComponent<Listener>();
    }
};

// The kind of argument follows from each method's parameter: none, int, bool or text. Spawner is
// left out and added by the one test that uses it, since NamesAreListed expects exactly Counter
// and Listener.
void Register(dk::OperationRegistry& r) {
    r.Add<Counter>("Counter", "Reset", &Counter::Reset);
    r.Add<Counter>("Counter", "Add", &Counter::Add);
    r.Add<Counter>("Counter", "SetFlag", &Counter::SetFlag);
    r.Add<Counter>("Counter", "Rename", &Counter::Rename);
    r.Add<Counter>("Counter", "Ping", &Counter::Ping);
    r.Add<Listener>("Listener", "Ping", &Listener::Ping);
    r.Add<Listener>("Listener", "Hear", &Listener::Hear);
}

class OperationsTest : public ::testing::Test {
protected:
    OperationsTest() {
        Register(engine.operations());
        counter = engine.CreateObject("counter")->AddComponent<Counter>();
    }
    dk::Engine engine;
    // Points at a behaviour held by an object in the engine; the fixture does not own it.
    Counter* counter;
};

struct CallCase {
    const char* type;
    const char* op;
    const char* arg;
    const char* error; // nullptr: succeeds; else a fragment of the reason
    // The state after the call. For a refused call it is what Clear() left: 0, false and an empty
    // name.
    int value;
    bool flag;
    const char* name;
};

TEST_F(OperationsTest, CallOnTypeParsesTheArgumentByItsKind) {
    // The whole text has to fit the kind: "5.5" is not cut to 5, and 99999999999, above the 32-bit
    // limit of 2147483647, is refused. An empty text is a valid name for Rename and the only one
    // Reset accepts, but it is no number for Add.
    const CallCase cases[] = {
        {"Counter", "Add", "5", nullptr, 5, false, ""},
        {"Counter", "Add", "-12", nullptr, -12, false, ""},
        {"Counter", "Add", "x", "does not fit", 0, false, ""},
        {"Counter", "Add", "", "does not fit", 0, false, ""},
        {"Counter", "Add", "5.5", "does not fit", 0, false, ""},
        {"Counter", "Add", "99999999999", "does not fit", 0, false, ""},
        {"Counter", "Reset", "", nullptr, 0, false, ""},
        {"Counter", "Reset", "1", "does not fit", 0, false, ""},
        {"Counter", "SetFlag", "true", nullptr, 0, true, ""},
        {"Counter", "SetFlag", "1", nullptr, 0, true, ""},
        {"Counter", "SetFlag", "false", nullptr, 0, false, ""},
        {"Counter", "SetFlag", "maybe", "does not fit", 0, false, ""},
        {"Counter", "Rename", "two words", nullptr, 0, false, "two words"},
        {"Counter", "Rename", "", nullptr, 0, false, ""},
        {"Nobody", "Add", "1", "unknown type Nobody", 0, false, ""},
        {"Counter", "Multiply", "1", "has no operation Multiply", 0, false, ""},
    };
    for (const CallCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << "." << c.op << "(" << c.arg << ")");
        // All cases share one counter; without this the 5 from the first case would turn the
        // second result into -7.
        counter->Clear();
        std::string error;
        const bool ok = engine.operations().CallOnType(engine, c.type, c.op, c.arg, &error);
        if (c.error) {
            EXPECT_FALSE(ok);
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
            // A refused call must not reach the method at all, not even with a default value.
            EXPECT_TRUE(counter->calls.empty());
        } else {
            EXPECT_TRUE(ok) << error;
            EXPECT_EQ(counter->calls, std::vector<std::string>{c.op});
        }
        EXPECT_EQ(counter->value, c.value);
        EXPECT_EQ(counter->flag, c.flag);
        EXPECT_EQ(counter->name, c.name);
    }
}

TEST_F(OperationsTest, CallOnTypeReachesTheFirstActiveInstanceAndSubclasses) {
    // This is the only Counter so far, so switching its object off leaves none to find. It stays
    // off for the rest of the test.
    counter->gameObject().SetActive(false);
    std::string error;
    EXPECT_FALSE(engine.operations().CallOnType(engine, "Counter", "Add", "1", &error));
    EXPECT_EQ(error, "no active Counter");

    auto* special = engine.CreateObject("special")->AddComponent<SpecialCounter>();
    // Active as well, but created after the special one, so the call passes it by.
    auto* later = engine.CreateObject("later")->AddComponent<Counter>();
    EXPECT_TRUE(engine.operations().CallOnType(engine, "Counter", "Add", "3", &error));
    EXPECT_EQ(special->value, 3);
    EXPECT_EQ(later->value, 0);
    EXPECT_EQ(engine.operations().FindActive(engine, "Counter"), special);
}

TEST_F(OperationsTest, CallOnObjectSendsToEveryBehaviourThatHasTheOperation) {
    dk::GameObject* object = engine.CreateObject("hub");
    auto* a = object->AddComponent<Counter>();
    auto* b = object->AddComponent<Listener>();
    auto* off = object->AddComponent<Listener>();
    // Disabled on its own while its object stays active, so it must be skipped.
    off->SetEnabled(false);
    // The result is the number of behaviours reached: the Counter and the enabled Listener.
    EXPECT_EQ(engine.operations().CallOnObject(*object, "Ping", ""), 2);
    EXPECT_EQ(a->calls, std::vector<std::string>{"Counter.Ping"});
    EXPECT_EQ(b->pings, 1);
    EXPECT_EQ(off->pings, 0);

    // Counter has no Hear and the second Listener is off, which leaves 1. The text arrives whole,
    // bars included.
    EXPECT_EQ(engine.operations().CallOnObjectNamed(engine, "hub", "Hear", "1|2|3"), 1);
    EXPECT_EQ(b->heard, "1|2|3");
    EXPECT_EQ(engine.operations().CallOnObjectNamed(engine, "hub", "Ping", "extra"), 0); // does not fit
    EXPECT_EQ(engine.operations().CallOnObjectNamed(engine, "nobody", "Ping", ""), 0);
    object->SetActive(false);
    EXPECT_EQ(engine.operations().CallOnObjectNamed(engine, "hub", "Ping", ""), 0);
}

TEST_F(OperationsTest, CallOnObjectReachesOnlyTheBehavioursThatWereThereWhenItStarted) {
    engine.operations().Add<Spawner>("Spawner", "Ping", &Spawner::Ping);
    dk::GameObject* object = engine.CreateObject("hub");
    object->AddComponent<Spawner>();
    // Second in the list, behind the spawner, so its turn comes after the list has grown.
    auto* before = object->AddComponent<Listener>();
    EXPECT_EQ(engine.operations().CallOnObject(*object, "Ping", ""), 2);
    EXPECT_EQ(before->pings, 1) << "the listener behind the spawner is still reached";
    // The spawner, the first listener and 16 new ones. Fatal, because the loop casts everything
    // from index 2 on to Listener.
    ASSERT_EQ(object->Behaviours().size(), 18u);
    for (size_t i = 2; i < object->Behaviours().size(); ++i)
        EXPECT_EQ(static_cast<Listener*>(object->Behaviours()[i].get())->pings, 0) << "added during the call";
    // Now all 18 are there at the start and are reached; the 16 that the spawner adds this time
    // are again not counted.
    EXPECT_EQ(engine.operations().CallOnObject(*object, "Ping", ""), 18);
}

TEST_F(OperationsTest, NamesAreListed) {
    const dk::OperationRegistry& r = engine.operations();
    EXPECT_EQ(r.TypeNames(), (std::vector<std::string>{"Counter", "Listener"}));
    // Sorted by name, not in order of registration: Ping was added before Hear.
    EXPECT_EQ(r.OperationNames("Listener"), (std::vector<std::string>{"Hear", "Ping"}));
    EXPECT_TRUE(r.OperationNames("Nobody").empty());
    // Fatal, because the next line reads through the pointer.
    ASSERT_NE(r.Find("Counter", "SetFlag"), nullptr);
    EXPECT_EQ(r.Find("Counter", "SetFlag")->kind, dk::OperationRegistry::ArgKind::Bool);
    EXPECT_EQ(r.Find("Counter", "Nope"), nullptr);
}

} // namespace
