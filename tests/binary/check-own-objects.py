"""Checks that no code of the addon's own runs at exit, thread exit or unload.

check-own-objects.py --bits 64|32 --nm NM --objdump OBJDUMP --fixture FIXTURE OBJECT... [unittest args]

OBJECT... are the objects compiled into the deliverable, not the static runtime
(which uses these mechanisms itself). None of them may reference an exit-time
registration (atexit, _onexit, __cxa_atexit, __cxa_thread_atexit, the guards of
function-local statics, emulated TLS), define a DLL entry point, or carry a TLS
section or TLS callback. FIXTURE is an object with one case of each, which the
check must find, and nothing else.
"""

import argparse
import os
import re
import subprocess
import sys
import unittest

# What the compiler prepends to a C name: i686 decorates cdecl and stdcall
# names with an underscore, and stdcall ones also with @<argument bytes>.
SYMBOL_PREFIX = {64: "", 32: "_"}

EXIT_TIME_REFERENCE = re.compile(r"atexit|_onexit|__cxa_atexit|__cxa_thread_atexit"
                                 r"|__cxa_guard_.*|__emutls_.*")
ENTRY_POINT = re.compile(r"DllMain|DllEntryPoint")
TLS_SECTION = re.compile(r"\.tls(\$.*)?|\.CRT\$XL.*")
WORDING = {"reference": "references", "definition": "defines", "section": "has the section"}

# Each case of the fixture and what the check reports for it.
FIXTURE_FINDINGS = {
    "function-local static std::string": {
        ("reference", "atexit"), ("reference", "__cxa_guard_acquire"),
        ("reference", "__cxa_guard_release"), ("reference", "__cxa_guard_abort")},
    "std::atexit call": {("reference", "atexit")},
    "_onexit call": {("reference", "_onexit")},
    "__cxa_atexit call through __imp_": {("reference", "__cxa_atexit")},
    "thread_local std::string": {
        ("reference", "__cxa_thread_atexit"), ("reference", "__emutls_get_address")},
    "DllMain definition": {("definition", "DllMain")},
    "DllEntryPoint definition": {("definition", "DllEntryPoint")},
    "TLS callback": {("section", ".CRT$XLB")},
    ".tls data": {("section", ".tls")},
}


def parse_arguments():
    parser = argparse.ArgumentParser(add_help=False)
    parser.add_argument("--bits", type=int, choices=SYMBOL_PREFIX, required=True)
    parser.add_argument("--nm", required=True)
    parser.add_argument("--objdump", required=True)
    parser.add_argument("--fixture", required=True)
    parser.add_argument("objects", nargs="+")
    return parser.parse_known_args()


def run(*command):
    return subprocess.run(command, check=True, capture_output=True, text=True).stdout


def c_name(symbol, prefix):
    """The C name behind a symbol: without __imp_, the prefix and @N."""
    name = symbol.removeprefix("__imp_")
    if not name.startswith(prefix):
        return None
    return re.sub(r"@\d+$", "", name[len(prefix):])


def findings(path, arguments):
    """(kind, C name or section, as the object spells it) for each thing that
    would run code of the object's own at exit, thread exit or unload."""
    prefix = SYMBOL_PREFIX[arguments.bits]
    found = set()
    for line in run(arguments.nm, "-P", "--extern-only", "--no-demangle", path).splitlines():
        symbol, kind = line.split()[:2]
        name = c_name(symbol, prefix)
        if name is None:
            continue
        if kind == "U" and EXIT_TIME_REFERENCE.fullmatch(name):
            found.add(("reference", name, symbol))
        elif kind != "U" and ENTRY_POINT.fullmatch(name):
            found.add(("definition", name, symbol))
    # Section headers are the lines that start with the section's index.
    for line in run(arguments.objdump, "-h", path).splitlines():
        words = line.split()
        if len(words) > 1 and words[0].isdigit() and TLS_SECTION.fullmatch(words[1]):
            found.add(("section", words[1], words[1]))
    return found


class OwnObjectsTest(unittest.TestCase):
    arguments = None

    def test_fixture_shows_each_rule_and_nothing_else(self):
        expected = set().union(*FIXTURE_FINDINGS.values())
        found = {(kind, name) for kind, name, _ in findings(self.arguments.fixture, self.arguments)}
        self.assertEqual(found, expected)

    def test_own_objects_run_nothing_at_exit_or_unload(self):
        report = [f"{os.path.normpath(path)}: {WORDING[kind]} {spelled}"
                  for path in self.arguments.objects
                  for kind, _, spelled in sorted(findings(path, self.arguments))]
        print(f"\n{len(self.arguments.objects)} objects checked")
        if report:
            self.fail("\n" + "\n".join(report))


if __name__ == "__main__":
    OwnObjectsTest.arguments, rest = parse_arguments()
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)
