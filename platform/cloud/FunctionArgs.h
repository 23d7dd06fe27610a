#pragma once
// The one way a server-side function reads its arguments: the argument record read strictly. Each
// read names its member; the first member that is missing, of the wrong type or out of range makes
// the call a 400 whose message names it. Read every member, then check once:
//
//   cloud::FunctionArgs in(args);
//   int amount = in.Int("amount", 0, 1000);
//   std::string id = in.Text("requestId", 1, 128);
//   if (!in) return in.Refusal();
//
// A member that is null counts as missing. Members the function does not read are ignored.
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "platform/cloud/FunctionReply.h"
#include "platform/engine/Json.h"

namespace cloud {

class FunctionArgs {
 public:
  static constexpr int64_t IntMin = std::numeric_limits<int32_t>::min();
  static constexpr int64_t IntMax = std::numeric_limits<int32_t>::max();

  explicit FunctionArgs(const engine::Json& args) : _args(args) {}

  bool Has(const char* name) const;
  // A whole number (JSON integer) in [min, max].
  int64_t Int(const char* name, int64_t min = IntMin, int64_t max = IntMax);
  // A whole number written as text ("3"), in [min, max].
  int64_t IntText(const char* name, int64_t min = IntMin, int64_t max = IntMax);
  // Any finite JSON number in [min, max].
  double Number(const char* name, double min, double max);
  bool Bool(const char* name);
  // Text of minBytes..maxBytes bytes.
  std::string Text(const char* name, size_t minBytes = 0, size_t maxBytes = size_t{64} * 1024);
  // Any JSON value whose text is at most maxBytes bytes (a whole record); null when missing or
  // refused. The reference is into the arguments.
  const engine::Json& Value(const char* name, size_t maxBytes);
  // The same, with its compact text: the one serialisation gives both the size and a text to store.
  const engine::Json& Value(const char* name, size_t maxBytes, std::string& text);
  // A JSON document carried as text, parsed with the nesting limit.
  engine::Json JsonText(const char* name, size_t maxBytes);

  explicit operator bool() const { return _error.empty(); }
  const std::string& Error() const { return _error; }
  // The 400 that names the first bad member.
  FunctionReply Refusal() const { return FunctionReply::StatusMessage(400, _error); }

 private:
  const engine::Json* Find(const char* name);
  void Fail(const char* name, const std::string& why);

  const engine::Json& _args;
  std::string _error;
};

}  // namespace cloud
