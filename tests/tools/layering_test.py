#!/usr/bin/env python3
"""The layering check passes on the tree and fails on planted includes."""

import pathlib
import subprocess
import sys
import tempfile
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]
CHECK = ROOT / "tools" / "layering" / "check_layering.py"


def run_check(root: pathlib.Path):
    return subprocess.run([sys.executable, str(CHECK), "--root", str(root)],
                          capture_output=True, text=True, check=False)


class LayeringTest(unittest.TestCase):
    def test_the_tree_keeps_to_the_table(self):
        result = run_check(ROOT)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

    def test_planted_includes_are_reported(self):
        # (file, include line, whether the table allows it)
        cases = [
            ("src/play/Planted.cpp", "#include <QWidget>", False),
            ("src/play/Planted.cpp", '#include "qt/QtFormView.h"', False),
            ("src/words/Planted.cpp", "#include <fluidsynth.h>", False),
            ("src/mididevice/Planted.cpp", "#include <fluidsynth.h>", False),
            ("src/mididevice/Planted.cpp", '#include "mididevice/fluidsynth/EngineModule.h"', False),
            ("src/mididevice/Planted.cpp", '#include "play/Form1.h"', False),
            ("tests/mididevice/PlantedTest.cpp", '#include "mididevice/fluidsynth/FluidMidiDevice.h"', False),
            ("src/text/Planted.cpp", '#include "play/Form1.h"', False),
            ("src/text/Planted.cpp", "#include <windows.h>", False),
            ("src/text/AnsiCodec.cpp", "#include <windows.h>", False),
            ("src/text/win32/AnsiCodecWin32.cpp", "#include <windows.h>", True),
            ("src/text/win32/AnsiCodecWin32.cpp", '#include "win32/WindowsApi.h"', False),
            ("src/form/Planted.cpp", '#include "platform/Runtime.h"', False),
            ("src/platform/Planted.h", "#include <QtCore/QString>", False),
            ("src/mididevice/fluidsynth/Planted.cpp", '#include "qt/QtText.h"', False),
            ("src/win32/Planted.cpp", '#include "mididevice/MciCommand.h"', False),
            ("src/win32/Planted.cpp", "#include <QString>", False),
            ("src/qt/Planted.cpp", '#include "mididevice/fluidsynth/FluidMidiDevice.h"', False),
            ("tests/play/PlantedTest.cpp", "#include <QTest>", False),
            ("src/play/Planted.cpp", '#include "words/BuiltinWords.h"', True),
            ("src/qt/main.cpp", '#include "mididevice/fluidsynth/FluidMidiDevice.h"', True),
            ("src/mididevice/fluidsynth/Planted.cpp", "#include <fluidsynth.h>", True),
            ("src/mididevice/fluidsynth/Planted.cpp", '#include "mididevice/SynthEngine.h"', True),
            ("tests/mididevice/fluidsynth/PlantedTest.cpp", '#include "mididevice/fluidsynth/FluidMidiDevice.h"', True),
            ("src/win32/Planted.cpp", "#include <windows.h>", True),
            ("tests/play/PlantedTest.cpp", '#include "support/TestRuntime.h"', True),
            ("src/play/Planted.cpp", "#include <unistd.h>", True),
            ("tests/fuzz/PlantedFuzz.cpp", '#include "mididevice/MciCommand.h"', True),
            ("tests/fuzz/PlantedFuzz.cpp", '#include "play/Form1.h"', True),
            ("tests/fuzz/PlantedFuzz.cpp", "#include <fluidsynth.h>", False),
            ("tests/fuzz/PlantedFuzz.cpp", '#include "mididevice/fluidsynth/FluidMidiDevice.h"', False),
            ("tests/fuzz/PlantedFuzz.cpp", '#include "qt/QtFileSystem.h"', False),
            ("src/web/Planted.cpp", "#include <emscripten/html5.h>", True),
            ("src/web/main.cpp", '#include "play/Form1.h"', True),
            ("src/play/Planted.cpp", "#include <emscripten.h>", False),
            ("src/web/Planted.cpp", '#include "qt/QtText.h"', False),
        ]
        for relative, include, allowed in cases:
            with self.subTest(file=relative, include=include), \
                    tempfile.TemporaryDirectory() as folder:
                planted = pathlib.Path(folder) / relative
                planted.parent.mkdir(parents=True)
                planted.write_text(f"// planted\n{include}\n", encoding="utf-8")
                result = run_check(pathlib.Path(folder))
                if allowed:
                    self.assertEqual(result.returncode, 0, result.stdout)
                else:
                    self.assertEqual(result.returncode, 1, result.stdout)
                    self.assertIn(f"{relative}:2:", result.stdout)


if __name__ == "__main__":
    unittest.main()
