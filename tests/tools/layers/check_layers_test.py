#!/usr/bin/env python3
"""The include-order check run over small planted source trees."""
import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)),
                     "..", "..", "..", "tools", "layers", "check_layers.py")

# Files every tree starts from: includes that all point down or stay inside
# one folder, a public header and a system header.
BASE = {
    "platform/PathUtils.h": "",
    "foundation/Logger.h": '#include "platform/PathUtils.h"\n',
    "foundation/Logger.cpp": '#include "foundation/Logger.h"\n#include <string>\n#include "tovpkg.h"\n',
    "properties/framework/MixedProp.h": "",
    "properties/framework/MixedProp.cpp":
        '#include "properties/framework/MixedProp.h"\n#include "properties/framework/ObjPropVar.h"\n',
    "properties/framework/ObjPropVar.h": "",
    "properties/framework/ObjPropVar.cpp":
        '#include "properties/framework/ObjPropVar.h"\n#include "properties/framework/MixedProp.h"\n',
    "models/pengrobinson/PengRobinsonSupport.h": '#include "properties/framework/ObjPropVar.h"\n',
    "models/activity/Wilson.h": "",
    "models/activity/Wilson.cpp": '#include "models/pengrobinson/PengRobinsonSupport.h"\n',
    "flash/FluidView.h": '#include "foundation/Logger.h"\n',
    "interface/exports/Exports.cpp": '#include "flash/FluidView.h"\n#include "models/activity/Wilson.h"\n',
}


def run_check(extra):
    with tempfile.TemporaryDirectory() as root:
        src = os.path.join(root, "src")
        for rel, text in {**BASE, **extra}.items():
            path = os.path.join(src, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
        done = subprocess.run([sys.executable, CHECK, src], capture_output=True, text=True)
        return done.returncode, done.stdout


class CheckLayersTest(unittest.TestCase):
    def test_tree_that_points_down_passes(self):
        code, out = run_check({})
        self.assertEqual((code, out), (0, ""))

    def test_planted_includes_fail_and_are_named(self):
        cases = [
            ("upward include from foundation",
             {"foundation/Logger.cpp": '#include "foundation/Logger.h"\n#include "flash/FluidView.h"\n'},
             'foundation/Logger.cpp:2: includes "flash/FluidView.h": flash sits above foundation'),
            ("upward include from a model header, indented",
             {"models/pengrobinson/PengRobinsonSupport.h": '  #  include "interface/exports/Exports.h"\n',
              "interface/exports/Exports.h": ""},
             "models/pengrobinson/PengRobinsonSupport.h:1: includes \"interface/exports/Exports.h\": "
             "interface sits above models"),
            ("two model families including each other",
             {"models/pengrobinson/PengRobinsonSupport.cpp": '#include "models/activity/Wilson.h"\n'},
             "the two include each other"),
            ("upward include in angle brackets",
             {"compounds/Pure.cpp": '#include <properties/framework/ObjPropVar.h>\n'},
             'compounds/Pure.cpp:1: includes "properties/framework/ObjPropVar.h": properties sits above compounds'),
            ("a folder with no layer",
             {"assay/Fit.cpp": '#include "foundation/Logger.h"\n'},
             "assay/: folder has no layer"),
            ("a file loose in a layer split into rooms",
             {"interface/Mixer.cpp": '#include "flash/FluidView.h"\n'},
             "interface/Mixer.cpp: file outside the rooms of interface"),
            ("a room the layer does not list",
             {"interface/misc/Mixer.cpp": '#include "flash/FluidView.h"\n'},
             "interface/misc/: room not in ROOMS of interface"),
        ]
        for name, extra, expected in cases:
            with self.subTest(name):
                code, out = run_check(extra)
                self.assertEqual(code, 1, out)
                self.assertIn(expected, out)

    def test_includes_that_name_no_file_of_the_tree_are_ignored(self):
        code, out = run_check({
            "foundation/Logger.cpp": '// #include "flash/FluidView.h"\n#include "flash/Missing.h"\n'
                                     '#include <gtest/gtest.h>\n',
        })
        self.assertEqual((code, out), (0, ""))


if __name__ == "__main__":
    unittest.main()
