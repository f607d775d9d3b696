#!/usr/bin/env python3
"""The marker-name check run over small planted source trees."""
import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)),
                     "..", "..", "..", "tools", "layers", "check_markers.py")

BASE = {
    "foundation/Constants.h": "inline constexpr double kUndefinedValue = -12321.0;\n"
                              "inline constexpr double kNotSetValue = -32767.0;\n",
    "flash/Uses.cpp": "double x = kUndefinedValue;\nconstexpr int kNotFound = -12321;\n"
                      "// constexpr double kOld = -12321.0; was here\n",
}


def run_check(extra):
    with tempfile.TemporaryDirectory() as root:
        for rel, text in {**BASE, **extra}.items():
            path = os.path.join(root, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
        done = subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True)
        return done.returncode, done.stdout


class MarkerCheck(unittest.TestCase):
    def test_the_home_and_integer_sentinels_pass(self):
        self.assertEqual(run_check({}), (0, ""))

    def test_second_names_are_refused(self):
        cases = [
            "constexpr double kMissing = -12321.0;",
            "inline constexpr double kMissingValue = -32767;",
            "    static constexpr double kUnset = -32767.0;",
            "    const double noValue = -12321.0;",
            "constexpr double kGap{-12321.0};",
        ]
        for line in cases:
            with self.subTest(line=line):
                code, out = run_check({"models/Local.h": line + "\n"})
                self.assertEqual(code, 1)
                self.assertIn("models/Local.h:1:", out)

    def test_other_values_and_plain_variables_pass(self):
        code, _ = run_check({"models/Local.cpp": "constexpr double kTolerance = -12321.5;\n"
                                                 "double running = -12321.0;\n"})
        self.assertEqual(code, 0)


if __name__ == "__main__":
    unittest.main()
