#!/usr/bin/env python3
"""The export-reference check run over small planted headers."""
import os
import subprocess
import sys
import tempfile
import unittest

TOOL = os.path.join(os.path.dirname(os.path.abspath(__file__)),
                    "..", "..", "..", "tools", "reference", "make_reference.py")

# A header every case starts from: two families, a shared argument, an
# entry that takes another's arguments, and a multi-line declaration.
GOOD = """
/* @common
 * @param[out] code the return code.
 * @param[in] handle the package handle.
 */
/* @family Start | docs/start.md */
/** Starts the system. */
TOVPKG_API void TovStart(long* code);
/* @family Values | docs/values.md */
/* Values in internal units. */
/** Reads a value.
 * @param[in] id the property id.
 * @param value receives the value. */
TOVPKG_API void TovGetValue(const long* handle, const long* id,
                            double* value, long* code);
/** The same in a unit set.
 * @inherit TovGetValue
 * @param unitSetId the unit set. */
TOVPKG_API void TovGetValueWithUnit(const long* handle, const long* id, double* value,
                                    const long* unitSetId, long* code);
/** Counts.
 * @param n receives the count.
 * @return the count. */
TOVPKG_API long TovCount(long* n);
"""

# A C++ face whose methods take the entries of the C exports of their names.
CXX = """
/* @common
 * @param message receives the message.
 * @return the code the C export writes.
 */
class TOVPKG_API CAPIInstance {
public:
    /* @family The instance | docs/cxx.md */
    // The one instance.
    static CAPIInstance& Instance();
    long TovGetValue(long handle, long id, double* value, std::string& message);
    /** Values of several ids.
     * @param ids the property ids.
     * @param values receives one value per id. */
    long TovGetValue(long handle, const std::vector<long>& ids, std::vector<double>& values, std::string& message);
};
"""

CXX_CASES = [
    ("nothing", "", "", None),
    ("a method with neither entry nor C export", "static CAPIInstance& Instance();",
     "static CAPIInstance& Instance();\n    long TovNoSuchExport(std::string& message);",
     "CAPIInstance::TovNoSuchExport: no reference entry"),
    ("an argument the C export does not name", "long handle, long id, double* value,",
     "long handle, long id, double* value, long pane,", "CAPIInstance::TovGetValue: argument without text: pane"),
]

CASES = [
    # (what is planted, replace this, with this, expected problem or None)
    ("nothing", "", "", None),
    ("an export with no entry", "/** Starts the system. */\n", "", "TovStart: no reference entry"),
    ("an entry naming an argument the export lacks", " * @param value receives the value. */",
     " * @param value receives the value.\n * @param unitSet the set. */",
     "TovGetValue: entry names an argument it does not have: unitSet"),
    ("an argument without text", " * @param[in] id the property id.\n", "",
     "TovGetValue: argument without text: id"),
    ("a non-void export without @return", " * @return the count. */", " */",
     "TovCount: no @return for a long export"),
    ("an export outside a family", "/* @family Start | docs/start.md */\n", "",
     "TovStart: outside a family"),
    ("an @inherit of an unknown export", "@inherit TovGetValue", "@inherit TovGetValues",
     "@inherit names no export: TovGetValues"),
    ("one export's own note carried on to the next", "/** The same in a unit set.",
     "/* *unitSetId may name any set. */\n/** The same in a unit set.",
     "TovCount: note of TovGetValueWithUnit borrowed (it speaks of *unitSetId"),
    ("a note of the same words that names the next export", "/** The same in a unit set.",
     "/* *unitSetId may name any set; TovCount counts them. */\n/** The same in a unit set.", None),
]


def run(header_text):
    with tempfile.TemporaryDirectory() as root:
        path = os.path.join(root, "api.h")
        with open(path, "w", encoding="utf-8") as f:
            f.write(header_text)
        return subprocess.run([sys.executable, TOOL, "--check", path], capture_output=True, text=True)


class CheckFindsPlantedFaults(unittest.TestCase):
    def test_cases(self):
        for what, old, new, problem in CASES:
            with self.subTest(what):
                self.assertIn(old, GOOD)
                done = run(GOOD.replace(old, new, 1))
                if problem is None:
                    self.assertEqual(done.returncode, 0, done.stderr)
                else:
                    self.assertNotEqual(done.returncode, 0)
                    self.assertIn(problem, done.stderr)

    def test_cxx_methods_take_their_c_entries(self):
        good = CXX.replace("static CAPIInstance& Instance();",
                           "/** The one instance. */\n    static CAPIInstance& Instance();")
        for what, old, new, problem in CXX_CASES:
            with self.subTest(what):
                with tempfile.TemporaryDirectory() as root:
                    c_header, cxx_header = os.path.join(root, "api.h"), os.path.join(root, "api.hpp")
                    with open(c_header, "w", encoding="utf-8") as f:
                        f.write(GOOD)
                    with open(cxx_header, "w", encoding="utf-8") as f:
                        f.write(good.replace(old, new, 1))
                    done = subprocess.run([sys.executable, TOOL, "--check", c_header, cxx_header],
                                          capture_output=True, text=True)
                if problem is None:
                    self.assertEqual(done.returncode, 0, done.stderr)
                else:
                    self.assertNotEqual(done.returncode, 0)
                    self.assertIn(problem, done.stderr)

    def test_page_has_inherited_and_shared_texts(self):
        with tempfile.TemporaryDirectory() as root:
            path = os.path.join(root, "api.h")
            with open(path, "w", encoding="utf-8") as f:
                f.write(GOOD)
            out = os.path.join(root, "build", "reference")
            done = subprocess.run([sys.executable, TOOL, path, "--out", out, "--root", root],
                                  capture_output=True, text=True)
            self.assertEqual(done.returncode, 0, done.stderr)
            with open(os.path.join(out, "index.md"), encoding="utf-8") as f:
                page = f.read()
        section = page[page.index("#### `TovGetValueWithUnit`"):page.index("#### `TovCount`")]
        self.assertIn("| `const long* id` | in | the property id. |", section)
        self.assertIn("| `double* value` | out | receives the value. |", section)
        self.assertIn("| `const long* handle` | in | the package handle. |", section)
        self.assertIn("Notes: as for `TovGetValue` above.", section)
        self.assertIn("Notes: Values in internal units.", page)
        self.assertIn("[docs/values.md](../../docs/values.md)", page)


if __name__ == "__main__":
    unittest.main()
