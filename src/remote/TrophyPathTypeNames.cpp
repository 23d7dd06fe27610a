/*
 * Walks a parsed trophy path together with the type expected at each node, so the position in the
 * tree decides which annotation is acceptable. StripNode checks a node's annotation, unwraps or
 * erases it, then descends with the expectation that MemberExpect or ElementOf gives for the
 * child. Plain branches go to CheckPlain, which changes nothing. The first refusal fills the error
 * text and ends the walk.
 */
#include "remote/TrophyPathTypeNames.h"

#include <string_view>

namespace {

// What the walk expects at a node; the two list kinds stand for lists of Content and of Reward,
// and Plain for everything else.
enum class Expect { Path, Content, Reward, ContentList, RewardList, Plain };

std::string Trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
  return std::string(s.substr(b, e - b));
}

// The type part of a name, without its top-level assembly qualifier.
std::string CoreName(const std::string& name) {
  // Bracket depth keeps commas inside a generic argument from ending the name: in
  // "List`1[[SingleReward, A]], B" only the comma before B is at depth 0.
  int depth = 0;
  for (size_t i = 0; i < name.size(); ++i) {
    char c = name[i];
    if (c == '[')
      ++depth;
    else if (c == ']')
      --depth;
    else if (c == ',' && depth == 0)
      return Trim(std::string_view(name).substr(0, i));
  }
  return Trim(name);
}

const char* ElementName(Expect e) {
  switch (e) {
    case Expect::Path:
      return "RewardPath";
    case Expect::Content:
    case Expect::ContentList:
      return "SingleRewardContent";
    case Expect::Reward:
    case Expect::RewardList:
      return "SingleReward";
    default:
      return "";
  }
}

bool IsList(Expect e) { return e == Expect::ContentList || e == Expect::RewardList; }
// Meaningful only for the two list kinds; callers test IsList first.
Expect ElementOf(Expect e) { return e == Expect::ContentList ? Expect::Content : Expect::Reward; }

// No annotation may appear anywhere under a plain value.
bool CheckPlain(const engine::Json& node, std::string& error) {
  if (node.is_object()) {
    for (auto it = node.begin(); it != node.end(); ++it) {
      if (it.key() == "$type" || it.key() == "$values") {
        error = "a type annotation where none is allowed";
        return false;
      }
      if (!CheckPlain(it.value(), error)) return false;
    }
  } else if (node.is_array()) {
    for (auto& item : node)
      if (!CheckPlain(item, error)) return false;
  }
  return true;
}

// Members not named here are Plain, so an annotation anywhere inside their values refuses the
// text.
Expect MemberExpect(Expect owner, const std::string& member) {
  if (owner == Expect::Path && member == "PathRewards") return Expect::ContentList;
  if (owner == Expect::Content && member == "Reward") return Expect::RewardList;
  return Expect::Plain;
}

bool StripNode(engine::Json& node, Expect expect, std::string& error) {
  if (expect == Expect::Plain) return CheckPlain(node, error);

  if (node.is_object() && node.contains("$type")) {
    const auto& t = node["$type"];
    if (!t.is_string()) {
      error = "a type annotation that is not a name";
      return false;
    }
    std::string name = t.get<std::string>();
    bool allowed = IsList(expect) ? TrophyPathTypeNames::NamesListOf(name, ElementName(expect))
                                  : TrophyPathTypeNames::NamesType(name, ElementName(expect));
    if (!allowed) {
      error = "type '" + name + "' is not allowed here";
      return false;
    }
    if (IsList(expect)) {
      auto values = node.find("$values");
      if (values == node.end() || !values->is_array()) {
        error = "a list annotation without its values";
        return false;
      }
      // The list is moved out first because assigning to node destroys the object that owns it.
      // The node is then a bare array, whose items are checked below.
      engine::Json list = std::move(*values);
      node = std::move(list);
    } else {
      node.erase("$type");
    }
  } else if (node.is_object() && node.contains("$values")) {
    error = "list values without a type annotation";
    return false;
  }

  if (IsList(expect)) {
    if (!node.is_array()) return true;  // the reader reports the wrong form
    for (auto& item : node)
      if (!StripNode(item, ElementOf(expect), error)) return false;
    return true;
  }
  // A node without an annotation is accepted too; its members are still walked.
  if (!node.is_object()) return true;
  for (auto it = node.begin(); it != node.end(); ++it)
    if (!StripNode(it.value(), MemberExpect(expect, it.key()), error)) return false;
  return true;
}

}  // namespace

bool TrophyPathTypeNames::NamesType(const std::string& annotation, const std::string& typeName) {
  return CoreName(annotation) == typeName;
}

bool TrophyPathTypeNames::NamesListOf(const std::string& annotation, const std::string& elementType) {
  std::string core = CoreName(annotation);
  if (core == elementType + "[]") return true;
  static const std::string prefix = "System.Collections.Generic.List`1[[";
  // The size test demands at least one character between the brackets, which also keeps the length
  // computed below from wrapping around.
  if (core.size() > prefix.size() + 2 && core.compare(0, prefix.size(), prefix) == 0 &&
      core.compare(core.size() - 2, 2, "]]") == 0) {
    // The inner text may carry its own qualifier: "SingleReward, Assembly-CSharp" is cut to
    // "SingleReward" by NamesType.
    std::string inner = core.substr(prefix.size(), core.size() - prefix.size() - 2);
    return NamesType(inner, elementType);
  }
  return false;
}

// Editing happens during the walk, so after a failure the tree may already be partly stripped.
bool TrophyPathTypeNames::Strip(engine::Json& root, std::string& error) { return StripNode(root, Expect::Path, error); }
