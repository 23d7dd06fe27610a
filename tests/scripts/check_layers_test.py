#!/usr/bin/env python3
"""The folder-order checker run on small planted trees: a wrong-way include fails naming the file,
the line and the edge; a clean tree and a listed exception pass.

usage: check_layers_test.py PATH_TO_check_layers
"""
import os
import subprocess
import sys
import tempfile

CLEAN = {
    "platform/engine/Object.h": '#pragma once\n#include <vector>\n',
    "platform/net/Runner.h": '#pragma once\n#include "platform/engine/Object.h"\n',
    "platform/physics/Lag.h": '#pragma once\n#include "platform/net/Runner.h"\n#include "platform/engine/Object.h"\n',
    "src/common/Enums.h": '#pragma once\n#include "platform/engine/Object.h"\n',
    "src/match/GameManager.h": '#pragma once\n#include "common/Enums.h"\n#include "Local.h"\n',
    "src/match/Local.h": '#pragma once\n',
    "src/match/modes/Hunt.h": '#pragma once\n#include "match/GameManager.h"\n',
    "src/match_ui/Hud.cpp": '#include "match/GameManager.h"\n',
    "app/main.cpp": '#include "match_ui/Hud.h"\n#include "platform/net/Runner.h"\n',
}

# name, files added to the clean tree, exceptions file, expected exit code, texts the output holds
CASES = [
    ("clean tree passes", {}, "", 0, ["folder order kept"]),
    ("lower folder includes a higher one", {"src/match/Timer.cpp": '#include "x.h"\n\n#include "match_ui/Hud.h"\n'}, "",
     1, ["src/match/Timer.cpp:3: match -> match_ui"]),
    ("a parent includes its subfolder", {"src/match/Scenes.cpp": '#include "match/modes/Hunt.h"\n'}, "",
     1, ["src/match/Scenes.cpp:1: match -> match/modes"]),
    ("peers include each other", {"src/ai/enemy/A.cpp": '#include "ai/bots/B.h"\n'}, "",
     1, ["ai/enemy -> ai/bots"]),
    ("platform includes the game", {"platform/net/Bad.cpp": '#include "common/Enums.h"\n'}, "",
     1, ["platform/net/Bad.cpp:1: platform/net -> common"]),
    ("platform layer includes a higher layer", {"platform/engine/Bad.h": '#include "platform/physics/Lag.h"\n'}, "",
     1, ["platform/engine -> platform/physics"]),
    ("a folder outside the order", {"src/match/X.cpp": '#include "nowhere/Y.h"\n'}, "",
     1, ["match -> nowhere", "no place in the order"]),
    ("a listed edge is allowed for now", {"src/match/Timer.cpp": '#include "match_ui/Hud.h"\n'},
     "match -> match_ui  # being taken out\n", 0, ["allowed for now", "match -> match_ui, 1 include"]),
    ("a listed edge that is gone is reported", {}, "heroes -> match  # done\n", 0, ["no longer occurs"]),
    ("a malformed exception line stops the check", {}, "heroes match\n", 1, ["expected 'from -> to"]),
    ("a match view includes a record controller",
     {"src/match_ui/Result.cpp": '#include "match/GameManager.h"\n#include "records/PlayerStatsController.h"\n'}, "",
     1, ["src/match_ui/Result.cpp:2: match_ui includes a record controller"]),
    ("a match view includes the cloud-code client", {"src/match_ui/Result.cpp": '#include "services/CloudCodeManager.h"\n'},
     "match_ui -> services  # no exception lifts it\n", 1, ["src/match_ui/Result.cpp:1: match_ui includes the cloud-code client"]),
    ("a match view reads a plain record and a lower folder its controllers",
     {"src/match_ui/Result.cpp": '#include "records/PlayerPrefsManager.h"\n#include "services/CloudAnalyticsController.h"\n',
      "src/match/Settle.cpp": '#include "records/PlayerStatsController.h"\n#include "services/CloudCodeManager.h"\n'},
     "", 0, ["folder order kept"]),
]


def run_case(script, added, exceptions):
    with tempfile.TemporaryDirectory() as root:
        for rel, text in {**CLEAN, **added}.items():
            path = os.path.join(root, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w") as f:
                f.write(text)
        listed = os.path.join(root, "exceptions.txt")
        with open(listed, "w") as f:
            f.write(exceptions)
        done = subprocess.run([sys.executable, script, "--root", root, "--exceptions", listed],
                              capture_output=True, text=True)
        return done.returncode, done.stdout + done.stderr


def main():
    if len(sys.argv) != 2 or not os.path.isfile(sys.argv[1]):
        print("usage: check_layers_test.py PATH_TO_check_layers (the checker is missing)")
        return 1
    failures = 0
    for name, added, exceptions, code, texts in CASES:
        got_code, output = run_case(sys.argv[1], added, exceptions)
        missing = [t for t in texts if t not in output]
        if got_code != code or missing:
            failures += 1
            print(f"FAIL {name}: exit {got_code} (wanted {code}), missing {missing}\n{output}")
        else:
            print(f"ok   {name}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
