#pragma once
// The game's subcommands (`game match`, `game records`, ...). Each lives in its own file under
// app/commands/ and registers itself with GAME_COMMAND; main() picks one by its first argument.
// A command declares its options once, in an OptionTable: `game help`, the usage printed after a bad
// option and the parsing all come from that table.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct GameCommand {
  std::string Name;
  // Option lines printed by `game help` and after a bad option (read when printed: the table may
  // take options that register after the command).
  std::string (*Usage)() = nullptr;
  int (*Run)(const std::vector<std::string>& args) = nullptr;  // args after the command name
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

// Shared by the commands: reading arguments with errors that say what was wrong.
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
  // What was wrong, for the next Fail("").
  void SetError(std::string what) { _error = std::move(what); }
  // Prints "game <command>: <what>" and the command's usage; returns 2 for main to exit with.
  int Fail(const std::string& what) const;

 private:
  std::string _command;
  std::vector<std::string> _args;
  size_t _i = 0;
  mutable std::string _error;
};

// One command's options. Each entry is its usage line and its parsing; a setter returns what was
// wrong with the value, or "" when it took it.
class OptionTable {
 public:
  using Check = std::string;
  // Help text starts at this column; a longer option and placeholder get two spaces before it.
  explicit OptionTable(int helpColumn = 23) : _column(helpColumn) {}

  OptionTable& Flag(const std::string& name, const std::string& help, std::function<void()> set);
  OptionTable& Text(const std::string& name, const std::string& placeholder, const std::string& help,
                    std::function<Check(const std::string&)> set);
  OptionTable& Int(const std::string& name, const std::string& placeholder, const std::string& help,
                   std::function<Check(int)> set);
  OptionTable& Number(const std::string& name, const std::string& placeholder, const std::string& help,
                      std::function<Check(double)> set);
  // An option that reads its own values from the arguments (false: args holds what was wrong).
  OptionTable& Custom(const std::string& name, const std::string& placeholder, const std::string& help,
                      std::function<bool(CommandArgs&)> take);
  // A usage line of its own: a word the command takes, or an action.
  OptionTable& Line(const std::string& text);

  // The options every booting command shares.
  OptionTable& DataDir(std::optional<std::string>& dir);
  OptionTable& Verbose(bool& verbose);
  OptionTable& Seed(uint64_t& seed, const std::string& help = "random seed (default 1)");

  // A word that is no option of the table: nullopt when the command does not take it either,
  // otherwise what was wrong ("" when taken).
  OptionTable& Words(std::function<std::optional<Check>(const std::string& word, CommandArgs& args)> take);
  // The failure for an argument nobody takes (default: unknown option "...").
  OptionTable& Unknown(std::function<std::string(const std::string& word)> message);

  std::string Usage() const;
  // Every argument through the table; on a fault prints it with the usage and returns false.
  bool Parse(CommandArgs& args) const;

 private:
  struct Entry {
    std::string Name;
    std::string Placeholder;
    std::string Help;  // "" with a name: documented on another option's line
    std::function<bool(CommandArgs&)> Take;
  };
  OptionTable& Add(const std::string& name, const std::string& placeholder, const std::string& help,
                   std::function<bool(CommandArgs&)> take);

  int _column;
  std::vector<Entry> _entries;
  std::function<std::optional<Check>(const std::string&, CommandArgs&)> _words;
  std::function<std::string(const std::string&)> _unknown;
};

// The usage of a command whose options `Table` declares over its Options.
template <class Options, OptionTable (*Table)(Options&)>
std::string UsageOf() {
  Options o;
  return Table(o).Usage();
}
