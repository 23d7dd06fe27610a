#pragma once
// The game's subcommands (`game match`, `game records`, ...). Each lives in its own file under
// app/commands/ and registers itself with GAME_COMMAND; main() picks one by its first argument.
#include <optional>
#include <string>
#include <vector>

struct GameCommand {
  std::string Name;
  std::string Usage;  // option lines printed by `game help` and after a bad option
  int (*Run)(const std::vector<std::string>& args) = nullptr;  // args after the command name
  // Option lines that come from elsewhere (read when printed: they may register after the command).
  std::string (*MoreUsage)() = nullptr;
  std::string FullUsage() const { return MoreUsage ? Usage + MoreUsage() : Usage; }
};

class GameCommands {
 public:
  static bool Add(GameCommand command);
  static const GameCommand* Find(const std::string& name);
  static const std::vector<GameCommand>& All();
};

#define GAME_COMMAND_CAT2(a, b) a##b
#define GAME_COMMAND_CAT(a, b) GAME_COMMAND_CAT2(a, b)
#define GAME_COMMAND(name, usage, run) \
  static const bool GAME_COMMAND_CAT(_gameCommand, __LINE__) = GameCommands::Add(GameCommand{name, usage, run})
#define GAME_COMMAND_WITH_USAGE(name, usage, run, more) \
  static const bool GAME_COMMAND_CAT(_gameCommand, __LINE__) = GameCommands::Add(GameCommand{name, usage, run, more})

// Shared by the commands: option parsing that says what was wrong.
class CommandArgs {
 public:
  CommandArgs(std::string command, const std::vector<std::string>& args) : _command(std::move(command)), _args(args) {}
  bool Done() const { return _i >= _args.size(); }
  const std::string& Next() { return _args[_i++]; }
  // The value after an option; records an error naming the option when there is none.
  std::optional<std::string> Value(const std::string& option);
  // A whole non-negative number after the option; an error names the option and the text otherwise.
  std::optional<int> Int(const std::string& option);
  std::optional<double> Number(const std::string& option);
  // Prints "game <command>: <what>" and the command's usage; returns 2 for main to exit with.
  int Fail(const std::string& what) const;

 private:
  std::string _command;
  std::vector<std::string> _args;
  size_t _i = 0;
  mutable std::string _error;
};
