#!/usr/bin/env python3
"""The clang-tidy gate run on small planted trees with the real clang-tidy-14: a finding is never
remembered as a pass, a remembered pass is checked again when the file, a header, a NOLINT or the
configuration changes, an exception needs a reason and a stale one fails a whole run.

usage: check_tidy_test.py PATH_TO_check_tidy
"""
import json
import os
import subprocess
import sys
import tempfile

CONFIG = """Checks: '-*,readability-identifier-naming'
HeaderFilterRegex: '/src/'
CheckOptions:
  - { key: readability-identifier-naming.ClassCase, value: CamelCase }
"""
LOWER_CONFIG = CONFIG.replace("CamelCase", "lower_case")
CLEAN = '#include "a/Shared.h"\nclass Good {};\n'
BAD = "class bad_name {};\n"
SHARED = "#pragma once\nclass Shared {};\n"
REASON = "  # kept: the authored name\n"

# name, steps; a step: (files to write, exceptions text, regex or None, exit code, texts the output holds)
CASES = [
    ("a clean file is remembered", [
        ({}, "", "Clean", 0, ["0 passed before"]),
        ({}, "", "Clean", 0, ["1 passed before"]),
    ]),
    ("a finding is never remembered as a pass", [
        ({}, "", "Bad", 1, ["bad_name", "0 passed before"]),
        ({}, "", "Bad", 1, ["bad_name", "0 passed before"]),
    ]),
    ("an edited file is checked again", [
        ({}, "", "Clean", 0, []),
        ({"src/a/Clean.cpp": CLEAN + "class also_bad {};\n"}, "", "Clean", 1, ["also_bad", "0 passed before"]),
    ]),
    ("an edited header is checked again", [
        ({}, "", "Clean", 0, []),
        ({"src/a/Shared.h": SHARED + "class shared_bad {};\n"}, "", "Clean", 1, ["shared_bad"]),
    ]),
    ("a removed NOLINT is checked again", [
        ({"src/a/Bad.cpp": "class bad_name {};  // NOLINT\n"}, "", "Bad", 0, []),
        ({"src/a/Bad.cpp": BAD}, "", "Bad", 1, ["bad_name"]),
    ]),
    ("a changed configuration is checked again", [
        ({}, "", "Clean", 0, []),
        ({".clang-tidy": LOWER_CONFIG}, "", "Clean", 1, ["Good", "0 passed before"]),
    ]),
    ("an allowed finding needs a reason", [
        ({}, "src/a/Bad.cpp 'bad_name'\n", None, 1, ["gives no reason"]),
        ({}, "src/a/Bad.cpp 'bad_name'" + REASON, None, 0, ["0 finding(s), 1 allowed"]),
    ]),
    ("an allowed finding is never remembered", [
        ({}, "src/a/Bad.cpp 'bad_name'" + REASON, None, 0, ["1 allowed"]),
        ({}, "src/a/Bad.cpp 'bad_name'" + REASON, None, 0, ["1 passed before", "1 allowed"]),
    ]),
    ("a stale entry fails a whole run", [
        ({}, "src/a/Bad.cpp 'bad_name'" + REASON + "src/a/Clean.cpp 'gone'" + REASON, None, 1,
         ["'gone' allows no finding any more"]),
    ]),
]


def plant(root):
    files = {".clang-tidy": CONFIG, "src/a/Clean.cpp": CLEAN, "src/a/Bad.cpp": BAD, "src/a/Shared.h": SHARED}
    write(root, files)
    build = os.path.join(root, "build")
    os.makedirs(build)
    database = [{"directory": build, "file": os.path.join(root, "src/a", name),
                 "command": f"clang++-14 -std=c++20 -I{root}/src -o {name}.o -c {root}/src/a/{name}"}
                for name in ("Clean.cpp", "Bad.cpp")]
    with open(os.path.join(build, "compile_commands.json"), "w") as f:
        json.dump(database, f)


def write(root, files):
    for rel, text in files.items():
        path = os.path.join(root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(text)


def main():
    if len(sys.argv) != 2 or not os.path.isfile(sys.argv[1]):
        print("usage: check_tidy_test.py PATH_TO_check_tidy (the checker is missing)")
        return 1
    failures = 0
    for name, steps in CASES:
        with tempfile.TemporaryDirectory() as tmp:
            root = os.path.join(tmp, "tree")
            plant(root)
            for number, (files, exceptions, regex, code, texts) in enumerate(steps, 1):
                write(root, files)
                write(tmp, {"exceptions.txt": exceptions})
                command = [sys.executable, sys.argv[1], "--root", root, "-j", "2", "--cache",
                           os.path.join(tmp, "cache"), "--exceptions", os.path.join(tmp, "exceptions.txt")]
                done = subprocess.run(command + ([regex] if regex else []), capture_output=True, text=True)
                output = done.stdout + done.stderr
                missing = [t for t in texts if t not in output]
                if done.returncode != code or missing:
                    failures += 1
                    print(f"FAIL {name}, step {number}: exit {done.returncode} (wanted {code}), missing {missing}\n"
                          f"{output}")
                    break
            else:
                print(f"ok   {name}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
