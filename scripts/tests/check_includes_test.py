#!/usr/bin/env python3
"""The include check against the real tree and against copies with a planted include."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CHECK = os.path.join(ROOT, "scripts", "check-includes")


def run(root):
    done = subprocess.run([sys.executable, CHECK, "--root", root], capture_output=True, text=True)
    return done.returncode, done.stdout


class IncludeCheck(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        # The CMake files and sources of the tree, without build folders.
        cls.copy = tempfile.mkdtemp(prefix="include-check-")
        keep = (".h", ".cpp", ".txt")
        for top in ("packages", "bench", "runner", "app", "fuzz"):
            source = os.path.join(ROOT, top)
            if not os.path.isdir(source):
                continue
            shutil.copytree(source, os.path.join(cls.copy, top), ignore=lambda d, names: [
                n for n in names if not os.path.isdir(os.path.join(d, n)) and not n.endswith(keep)
                or n in ("node_modules", "build")])

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.copy)

    def test_the_tree_keeps_to_its_declared_dependencies(self):
        code, out = run(ROOT)
        self.assertEqual(out, "")
        self.assertEqual(code, 0)

    def test_a_planted_include(self):
        cases = [
            # (file, included header, fails, what the report names)
            ("packages/common/src/planted.cpp", "shared/framework/rx.h", True, "which common does not"),
            ("packages/conversation/src/planted.cpp", "conversation_screens/pages/messages/messages_page.h", True,
             "which conversation does not"),
            ("packages/conversation/tests/planted_test.cpp", "presentation/shell/desktop_shell.h", True,
             "which conversation_tests does not"),
            ("bench/chat_kit_bench.cpp", "conversation/controllers/messages_controller.h", True,
             "which chat_kit_bench does not"),
            # What the lists allow: a package the tests link, a package the package depends on.
            ("packages/conversation/tests/planted_test.cpp", "conversation_data/di/conversation_data_module.h", False,
             ""),
            ("packages/conversation_screens/src/planted.cpp", "conversation/controllers/messages_controller.h", False,
             ""),
            # An include that is only written in a comment, and one of a folder that is no package.
            ("packages/common/src/planted.cpp", "// #include \"shared/framework/rx.h\"", False, ""),
            ("packages/common/src/planted.cpp", "nlohmann/json.hpp", False, ""),
        ]
        for path, header, fails, report in cases:
            with self.subTest(path=path, header=header):
                target = os.path.join(self.copy, path)
                before = open(target).read() if os.path.exists(target) else None
                line = header if header.startswith("//") else '#include "%s"' % header
                with open(target, "a") as f:
                    f.write("\n" + line + "\n")
                try:
                    code, out = run(self.copy)
                finally:
                    if before is None:
                        os.remove(target)
                    else:
                        with open(target, "w") as f:
                            f.write(before)
                if fails:
                    self.assertEqual(code, 1)
                    self.assertIn(path + ": includes " + header.split("/")[0] + ", " + report, out)
                    self.assertEqual(len(out.splitlines()), 2, out)  # the include and the count
                else:
                    self.assertEqual((code, out), (0, ""))


if __name__ == "__main__":
    unittest.main()
