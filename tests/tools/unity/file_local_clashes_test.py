#!/usr/bin/env python3
"""The unity-batch clash check run over small planted folders."""
import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)),
                     "..", "..", "..", "tools", "unity", "file_local_clashes.py")

CASES = [
    # (what, first file, second file, clashing name or None)
    ("two helpers of one name", "namespace {\nint Helper() { return 1; }\n}\n",
     "namespace {\nint Helper() { return 2; }\n}\n", "Helper"),
    ("names that differ", "namespace {\nint One() { return 1; }\n}\n",
     "namespace {\nint Two() { return 2; }\n}\n", None),
    ("one entity declared in both", "namespace {\nusing support::kCp;\n}\n",
     "namespace {\nusing support::kCp;\n}\n", None),
    ("a using-declaration beside an enumerator", "namespace {\nusing support::kCp;\n}\n",
     "namespace {\nenum Identity : unsigned {\n    kOrder = 1,\n    kCp = 8,\n};\n}\n", "kCp"),
    ("a using-declaration beside a class", "namespace {\nusing support::Array;\n}\n",
     "namespace {\nclass Array {\n};\n}\n", "Array"),
    ("using-declarations of two entities", "namespace {\nusing one::Make;\n}\n",
     "namespace {\nusing two::Make;\n}\n", "Make"),
]


class CheckFindsPlantedClashes(unittest.TestCase):
    def test_cases(self):
        for what, first, second, clash in CASES:
            with self.subTest(what):
                with tempfile.TemporaryDirectory() as root:
                    for name, text in (("A.cpp", first), ("B.cpp", second)):
                        with open(os.path.join(root, name), "w", encoding="utf-8") as f:
                            f.write(text)
                    done = subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True)
                if clash is None:
                    self.assertEqual(done.returncode, 0, done.stdout)
                else:
                    self.assertEqual(done.returncode, 1, done.stdout)
                    self.assertTrue(done.stdout.startswith(clash), done.stdout)


if __name__ == "__main__":
    unittest.main()
