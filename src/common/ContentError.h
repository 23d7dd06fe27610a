#pragma once
// One fault of the content pack: the file, the field (a path such as "CharacterDatas[3].CharacterID")
// and what is wrong.
#include <string>
#include <vector>

struct ContentError {
  std::string File;
  std::string Field;
  std::string Message;

  std::string ToString() const {
    if (Field.empty()) return File + ": " + Message;
    return File + ": " + Field + ": " + Message;
  }
};

using ContentErrors = std::vector<ContentError>;

struct ContentLoadOptions {
  // Check that every map a mode names has its file under maps/.
  bool CheckMapFiles = true;
  // Hero ids 0 .. RequiredHeroCount - 1 must all have a record; -1 means the match's character count.
  int RequiredHeroCount = -1;
};
