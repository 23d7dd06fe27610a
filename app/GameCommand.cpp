/*
 * Keeps the list of subcommands, hands out a command's arguments one at a time and runs them
 * through a table of options. Commands enter one shared list during static initialisation and are
 * looked up by name later. The table takes a word from the arguments, finds its entry and lets
 * that entry pull further words from the same cursor. A reader that fails leaves its message in
 * the arguments, and the failure is printed from there with the command's usage. Help text and
 * parsing come from the same entries.
 */
#include "GameCommand.h"

#include <cstdio>
#include <utility>

namespace {
// Built on the first call, so static initialisers in other source files can register commands in
// whatever order they run.
std::vector<GameCommand>& Registry() {
  static std::vector<GameCommand> commands;
  return commands;
}
}  // namespace

// The result is there so that GAME_COMMAND can initialise a static bool with the call.
bool GameCommands::Add(GameCommand command) {
  Registry().push_back(std::move(command));
  return true;
}

// With two commands of one name the first registered wins. The pointer leads into the vector, so a
// later Add may leave it dangling.
const GameCommand* GameCommands::Find(const std::string& name) {
  for (const auto& c : Registry())
    if (c.Name == name) return &c;
  return nullptr;
}

const std::vector<GameCommand>& GameCommands::All() { return Registry(); }

// ---- arguments

std::optional<std::string> CommandArgs::Value(const std::string& option) {
  // Only the end of the arguments counts as missing: in "--data-dir --verbose" the value is
  // "--verbose".
  if (Done()) {
    _error = option + " needs a value";
    return std::nullopt;
  }
  return Next();
}

std::optional<int> CommandArgs::Int(const std::string& option) {
  auto v = Value(option);
  // Value has already recorded the error, so it is not overwritten here.
  if (!v) return std::nullopt;
  // stoi throws on text without a number and on one outside int; both end at the error below.
  try {
    size_t used = 0;
    const int n = std::stoi(*v, &used);
    // stoi stops at the first character it cannot use: "12x" gives 12 with 2 of 3 characters used,
    // and is refused.
    if (used == v->size() && n >= 0) return n;
  } catch (...) {
  }
  _error = option + " takes a whole number of 0 or more, not \"" + *v + "\"";
  return std::nullopt;
}

std::optional<double> CommandArgs::Number(const std::string& option) {
  auto v = Value(option);
  if (!v) return std::nullopt;
  try {
    size_t used = 0;
    const double n = std::stod(*v, &used);
    // "1e3" passes as 1000; NaN fails the comparison and is refused.
    if (used == v->size() && n >= 0) return n;
  } catch (...) {
  }
  _error = option + " takes a number of 0 or more, not \"" + *v + "\"";
  return std::nullopt;
}

int CommandArgs::Fail(const std::string& what) const {
  const std::string why = what.empty() ? _error : what;
  std::fprintf(stderr, "game %s: %s\n", _command.c_str(), why.c_str());
  // An unregistered command gets the first line only. The string from Usage() lives until fprintf
  // returns, so its c_str() stays valid.
  if (const GameCommand* c = GameCommands::Find(_command))
    std::fprintf(stderr, "usage: game %s [options]\n%s", c->Name.c_str(), c->Usage ? c->Usage().c_str() : "");
  return 2;
}

// ---- the option table

namespace {
// A setter's verdict into the arguments' error.
bool Took(CommandArgs& args, const OptionTable::Check& wrong) {
  if (wrong.empty()) return true;
  args.SetError(wrong);
  return false;
}
}  // namespace

OptionTable& OptionTable::Add(const std::string& name, const std::string& placeholder, const std::string& help,
                              std::function<bool(CommandArgs&)> take) {
  _entries.push_back({name, placeholder, help, std::move(take)});
  return *this;
}

OptionTable& OptionTable::Flag(const std::string& name, const std::string& help, std::function<void()> set) {
  return Add(name, "", help, [set = std::move(set)](CommandArgs&) {
    set();
    return true;
  });
}

OptionTable& OptionTable::Text(const std::string& name, const std::string& placeholder, const std::string& help,
                               std::function<Check(const std::string&)> set) {
  // The name is copied because the closure runs long after the parameter is gone. A missing value
  // never reaches the setter.
  return Add(name, placeholder, help, [name, set = std::move(set)](CommandArgs& args) {
    auto v = args.Value(name);
    return v && Took(args, set(*v));
  });
}

OptionTable& OptionTable::Int(const std::string& name, const std::string& placeholder, const std::string& help,
                              std::function<Check(int)> set) {
  return Add(name, placeholder, help, [name, set = std::move(set)](CommandArgs& args) {
    auto v = args.Int(name);
    return v && Took(args, set(*v));
  });
}

OptionTable& OptionTable::Number(const std::string& name, const std::string& placeholder, const std::string& help,
                                 std::function<Check(double)> set) {
  return Add(name, placeholder, help, [name, set = std::move(set)](CommandArgs& args) {
    auto v = args.Number(name);
    return v && Took(args, set(*v));
  });
}

OptionTable& OptionTable::Custom(const std::string& name, const std::string& placeholder, const std::string& help,
                                 std::function<bool(CommandArgs&)> take) {
  return Add(name, placeholder, help, std::move(take));
}

// The null Take is never called, since Parse skips entries without a name.
OptionTable& OptionTable::Line(const std::string& text) { return Add("", "", text, nullptr); }

OptionTable& OptionTable::DataDir(std::optional<std::string>& dir) {
  return Text("--data-dir", "PATH", "the player's data directory (default ./data or GAME_DATA_DIR)",
              [&dir](const std::string& v) {
                dir = v;
                return Check();
              });
}

OptionTable& OptionTable::Verbose(bool& verbose) {
  return Flag("--verbose", "show the game's log", [&verbose] { verbose = true; });
}

OptionTable& OptionTable::Seed(uint64_t& seed, const std::string& help) {
  // Reading through Int limits the seed to 0 to 2147483647, so the cast never sees a negative
  // number.
  return Int("--seed", "N", help, [&seed](int n) {
    seed = static_cast<uint64_t>(n);
    return Check();
  });
}

OptionTable& OptionTable::Words(std::function<std::optional<Check>(const std::string&, CommandArgs&)> take) {
  _words = std::move(take);
  return *this;
}

OptionTable& OptionTable::Unknown(std::function<std::string(const std::string&)> message) {
  _unknown = std::move(message);
  return *this;
}

std::string OptionTable::Usage() const {
  std::string out;
  const std::string indent(static_cast<size_t>(_column), ' ');
  for (const Entry& e : _entries) {
    if (e.Name.empty()) {
      out += e.Help + "\n";
      continue;
    }
    // Parse still accepts such an option.
    if (e.Help.empty()) continue;
    std::string line = "  " + e.Name + (e.Placeholder.empty() ? "" : " " + e.Placeholder);
    // With column 23, "  --data-dir PATH" has 17 characters and gets 6 spaces; one of 22 gets two
    // and its help starts at 24.
    line += line.size() + 2 <= indent.size() ? std::string(indent.size() - line.size(), ' ') : std::string(2, ' ');
    // Each further line of the help starts at the help column.
    for (char c : e.Help) line += c == '\n' ? "\n" + indent : std::string(1, c);
    out += line + "\n";
  }
  return out;
}

bool OptionTable::Parse(CommandArgs& args) const {
  while (!args.Done()) {
    const std::string a = args.Next();
    const Entry* option = nullptr;
    // The loop runs on after a match, so the last entry of a repeated name wins.
    for (const Entry& e : _entries)
      if (!e.Name.empty() && e.Name == a) option = &e;
    if (option) {
      if (option->Take(args)) continue;
      args.Fail("");  // the arguments hold what was wrong
      return false;
    }
    std::optional<Check> wrong = _words ? _words(a, args) : std::nullopt;
    // Reached when the word handler is unset or declines the word; an empty message from _unknown
    // makes the argument ignored.
    if (!wrong) wrong = _unknown ? _unknown(a) : "unknown option \"" + a + "\"";
    if (wrong->empty()) continue;
    args.Fail(*wrong);
    return false;
  }
  return true;
}
