/*
 * Gives the console its set, get and dump commands, which reach the game record's fields by name
 * through GameStateFields. The text of a set passes through ConsoleValue to SetField, which writes
 * it to the record at once. Before the record's first frame, SetField also leaves the value with a
 * ConsoleHeldValues component, which writes it a second time. A command that fails returns false
 * with the reason in error.
 */
#include "app/core/Console.h"
#include "platform/engine/GameObject.h"
#include "state/GameStateFields.h"
#include "state/game_state.h"

#include <ostream>
#include <utility>
#include <vector>

namespace app {

namespace {

// On null the reason is already in error, so a caller only has to return false.
const GameStateFields::Field* FieldNamed(const std::string& name, std::string& error) {
    const GameStateFields::Field* field = GameStateFields::Find(name);
    if (!field)
        error = "no game-state field " + name;
    return field;
}

void PrintField(ConsoleRun& run, const hDataManager& record, const GameStateFields::Field& field) {
    run.out << field.name << '=' << GameStateFields::Text(record, field.ref) << '\n';
}

// Flags also take 1 and 0 at the console.
std::string ConsoleValue(const GameStateFields::Field& field, std::string value) {
    // The alternative held in ref tells the member's type. Typing 1 gives "True" for a bool
    // member, but stays "1" for a number or a text; anything else goes on unchanged for SetText to
    // judge.
    if (std::holds_alternative<bool hDataManager::*>(field.ref)) {
        if (value == "1")
            return "True";
        if (value == "0")
            return "False";
    }
    return value;
}

// Values the console set before the record's first frame, which resets a number of run fields: they
// are set again right after it, so that a script's "set" holds whenever it comes. The holder sits on
// the record's object, attached after the record, so its first frame follows the record's in the same
// frame, before the first frame of anything created later.
class ConsoleHeldValues : public dk::Behaviour {
public:
    void Hold(const GameStateFields::Field& field, const std::string& value) {
        // Fields are matched by address and kept as pointers, so a Field must stay in place until
        // the first frame has passed. A second set of the same field replaces the held text: after
        // 1 and then 2, only 2 is written.
        for (auto& [held, text] : m_values)
            if (held == &field) {
                text = value;
                return;
            }
        m_values.emplace_back(&field, value);
    }
    void FirstFrame() override {
        hDataManager* record = gameObject().GetComponent<hDataManager>();
        for (const auto& [field, text] : m_values)
            if (record)
                GameStateFields::SetText(*record, field->ref, text);
        // Every held value is applied once; after this the game is free to change the fields.
        m_values.clear();
    }

private:
    std::vector<std::pair<const GameStateFields::Field*, std::string>> m_values;
};

// Sets the field; before the record's first frame the value is also held through that frame.
bool SetField(const GameStateFields::Field& field, const std::string& value) {
    hDataManager& record = *hDataManager::getInstance();
    // The record is tried first, so a value that it refuses is never held for later.
    if (!GameStateFields::SetText(record, field.ref, value))
        return false;
    if (!record.HadFirstFrame()) {
        // One holder serves the whole record: the first early set attaches it and later ones find
        // it here, which keeps repeated sets of a field in one list.
        auto* held = record.gameObject().GetComponent<ConsoleHeldValues>();
        if (!held)
            held = record.gameObject().AddComponent<ConsoleHeldValues>();
        held->Hold(field, value);
    }
    return true;
}

} // namespace

void AddStateCommands(CommandTable& table) {
    table.Add("set",
              {"set FIELD VALUE  (sets a game-state field; texts may hold spaces; a value set before the "
               "game state's first frame holds through it)",
               [](ConsoleRun&, const std::vector<std::string>& args, std::string& error) {
                   if (args.size() < 2) {
                       error = "usage: set FIELD VALUE";
                       return false;
                   }
                   const GameStateFields::Field* field = FieldNamed(args[0], error);
                   if (!field)
                       return false;
                   // The words are joined again with single spaces, so the arguments NAME, a, b
                   // store "a b".
                   std::string value = args[1];
                   for (size_t i = 2; i < args.size(); ++i)
                       value += " " + args[i];
                   if (!SetField(*field, ConsoleValue(*field, value))) {
                       // The message quotes the text as typed, before ConsoleValue changed it.
                       error = args[0] + ": not a valid value: " + value;
                       return false;
                   }
                   return true;
               },
               0, -1, true});
    table.Add("get", {"get FIELD  (prints FIELD=value)",
                      [](ConsoleRun& run, const std::vector<std::string>& args, std::string& error) {
                          if (args.size() != 1) {
                              error = "usage: get FIELD";
                              return false;
                          }
                          const GameStateFields::Field* field = FieldNamed(args[0], error);
                          if (!field)
                              return false;
                          PrintField(run, *hDataManager::getInstance(), *field);
                          return true;
                      }});
    table.Add("dump", {"dump  (prints every game-state field as name=value)",
                       [](ConsoleRun& run, const std::vector<std::string>& args, std::string& error) {
                           if (!args.empty()) {
                               error = "usage: dump";
                               return false;
                           }
                           const hDataManager& record = *hDataManager::getInstance();
                           for (const GameStateFields::Field& field : GameStateFields::All())
                               PrintField(run, record, field);
                           return true;
                       }});
}

} // namespace app
