#include "app/core/Console.h"
#include "state/GameStateFields.h"
#include "state/game_state.h"

#include <ostream>

namespace app {

namespace {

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
    if (std::holds_alternative<bool hDataManager::*>(field.ref)) {
        if (value == "1")
            return "True";
        if (value == "0")
            return "False";
    }
    return value;
}

} // namespace

void AddStateCommands(CommandTable& table) {
    table.Add("set", {"set FIELD VALUE  (sets a game-state field; texts may hold spaces)",
                      [](ConsoleRun&, const std::vector<std::string>& args, std::string& error) {
                          if (args.size() < 2) {
                              error = "usage: set FIELD VALUE";
                              return false;
                          }
                          const GameStateFields::Field* field = FieldNamed(args[0], error);
                          if (!field)
                              return false;
                          std::string value = args[1];
                          for (size_t i = 2; i < args.size(); ++i)
                              value += " " + args[i];
                          if (!GameStateFields::SetText(*hDataManager::getInstance(), field->ref,
                                                        ConsoleValue(*field, value))) {
                              error = args[0] + ": not a valid value: " + value;
                              return false;
                          }
                          return true;
                      }});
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
