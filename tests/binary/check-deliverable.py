"""Checks the addon's PE image as a Windows host sees it.

check-deliverable.py --bits 64|32 --nm NM --def node_api.def --symbols COPY ADDON [unittest args]

It must be a DLL of the build's architecture with the hardening flags set, at
most 100 KiB, export nothing, import only Windows system DLLs in the ordinary
way, import Node-API from "node.exe" delayed, and hold one static initialiser
of its own. The addon ships stripped: COPY is the same image with its symbols,
which name the entries of its tables.
"""

import argparse
import os
import re
import struct
import subprocess
import sys
import unittest

import pefile

ARCHITECTURES = {
    64: {
        "magic": pefile.OPTIONAL_HEADER_MAGIC_PE_PLUS,
        "machine": "IMAGE_FILE_MACHINE_AMD64",
        "dll_characteristics": ["DYNAMIC_BASE", "HIGH_ENTROPY_VA", "NX_COMPAT"],
        "pointer": "<Q",
        "symbol_prefix": "",
    },
    32: {
        "magic": pefile.OPTIONAL_HEADER_MAGIC_PE,
        "machine": "IMAGE_FILE_MACHINE_I386",
        "dll_characteristics": ["DYNAMIC_BASE", "NX_COMPAT"],
        "pointer": "<I",
        "symbol_prefix": "_",
    },
}

MAX_IMAGE_BYTES = 100 * 1024

SYSTEM_DLLS = {"kernel32.dll", "msvcrt.dll", "ntdll.dll", "advapi32.dll", "user32.dll"}

# The library's own static initialiser, and those that the statically linked
# runtime adds to the same table: libgcc's registration of the unwind tables
# and libstdc++'s emergency pool for exception objects.
OWN_INITIALISER = "_ZN12_GLOBAL__N_120RegisterModuleOnLoadEv"
RUNTIME_INITIALISERS = ["register_frame_ctor", "_GLOBAL__sub_I__ZN9__gnu_cxx9__freeresEv"]

# ImgDelayDescr: grAttrs, rvaDLLName, rvaHmod, rvaIAT, rvaINT, rvaBoundIAT,
# rvaUnloadIAT, dwTimeStamp.
DELAY_DESCRIPTOR = struct.Struct("<8I")
DELAY_ATTRIBUTE_RVA = 1


def parse_arguments():
    parser = argparse.ArgumentParser(add_help=False)
    parser.add_argument("--bits", type=int, choices=ARCHITECTURES, required=True)
    parser.add_argument("--nm", required=True)
    parser.add_argument("--def", dest="def_file", required=True)
    parser.add_argument("--symbols", required=True)
    parser.add_argument("addon")
    return parser.parse_known_args()


def node_api_functions(def_file):
    with open(def_file) as lines:
        words = [line.split(";")[0].strip() for line in lines]
    return set(words[words.index("EXPORTS") + 1:]) - {""}


class Image:
    """The mapped image of the addon, addressed by RVA, with its symbols."""

    def __init__(self, path, symbols_path, architecture, nm):
        self.size = os.path.getsize(path)
        self.pe = pefile.PE(path)
        self.mapped = self.pe.get_memory_mapped_image()
        self.pointer = struct.Struct(architecture["pointer"])
        self.prefix = architecture["symbol_prefix"]
        self.symbols = {}
        listing = subprocess.run([nm, "--no-demangle", symbols_path], check=True,
                                 capture_output=True, text=True).stdout
        for line in listing.splitlines():
            address, _, name = line.split(" ", 2)
            if address:
                self.symbols.setdefault(int(address, 16), []).append(name)

    def pointers_from(self, rva):
        """Pointer-sized words from rva up to the first zero."""
        words = []
        while True:
            (word,) = self.pointer.unpack_from(self.mapped, rva)
            if word == 0:
                return words
            words.append(word)
            rva += self.pointer.size

    def string_at(self, rva):
        return self.mapped[rva:self.mapped.index(b"\0", rva)].decode("ascii")

    def symbol_address(self, name):
        addresses = [a for a, names in self.symbols.items() if self.prefix + name in names]
        if len(addresses) != 1:
            raise AssertionError(f"{len(addresses)} symbols are named {name}")
        return addresses[0]

    def name_of(self, address):
        """A symbol's own name, else the name of the section it opens."""
        names = self.symbols.get(address, [])
        for name in names:
            if not name.startswith("."):
                return name[len(self.prefix):] if name.startswith(self.prefix) else name
        for name in names:
            for section in (".text.startup.", ".text."):
                if name.startswith(section):
                    return name[len(section):]
        return hex(address)

    def function_list(self, symbol):
        """The entries of a -1 ... 0 table such as __CTOR_LIST__, by name."""
        rva = self.symbol_address(symbol) - self.pe.OPTIONAL_HEADER.ImageBase
        (sentinel,) = self.pointer.unpack_from(self.mapped, rva)
        if sentinel != (1 << 8 * self.pointer.size) - 1:
            raise AssertionError(f"{symbol} does not start with -1")
        return [self.name_of(entry) for entry in self.pointers_from(rva + self.pointer.size)]

    def delayed_names(self, dll):
        """Names imported delayed from dll, found through its ImgDelayDescr:
        GNU ld leaves the delay-import directory empty."""
        name = dll.lower().encode("ascii") + b"\0"
        descriptors = []
        for name_at in re.finditer(re.escape(name), self.mapped.lower()):
            head = struct.pack("<II", DELAY_ATTRIBUTE_RVA, name_at.start())
            descriptors += [DELAY_DESCRIPTOR.unpack_from(self.mapped, at.start())
                            for at in re.finditer(re.escape(head), self.mapped)
                            if at.start() % 4 == 0]
        if len(descriptors) != 1:
            raise AssertionError(f"{len(descriptors)} delay-import descriptors name {dll}")
        ordinal_flag = 1 << (8 * self.pointer.size - 1)
        return [f"#{thunk & 0xFFFF}" if thunk & ordinal_flag else self.string_at(thunk + 2)
                for thunk in self.pointers_from(descriptors[0][4])]


class DeliverableTest(unittest.TestCase):
    arguments = None

    @classmethod
    def setUpClass(cls):
        cls.architecture = ARCHITECTURES[cls.arguments.bits]
        cls.image = Image(cls.arguments.addon, cls.arguments.symbols, cls.architecture,
                          cls.arguments.nm)
        cls.pe = cls.image.pe

    def test_is_a_dll_for_the_architecture(self):
        self.assertEqual(self.pe.OPTIONAL_HEADER.Magic, self.architecture["magic"])
        self.assertEqual(self.pe.FILE_HEADER.Machine,
                         pefile.MACHINE_TYPE[self.architecture["machine"]])
        self.assertTrue(self.pe.FILE_HEADER.IMAGE_FILE_DLL)

    def test_hardening_flags_are_set(self):
        for flag in self.architecture["dll_characteristics"]:
            with self.subTest(flag=flag):
                self.assertTrue(getattr(self.pe.OPTIONAL_HEADER, "IMAGE_DLLCHARACTERISTICS_" + flag))

    def test_image_is_at_most_100_KiB(self):
        print(f"\nimage size: {self.image.size} bytes")
        self.assertLessEqual(self.image.size, MAX_IMAGE_BYTES)

    def test_exports_nothing(self):
        exports = getattr(self.pe, "DIRECTORY_ENTRY_EXPORT", None)
        if exports is not None:
            self.assertEqual(exports.struct.NumberOfFunctions, 0)
            self.assertEqual(exports.struct.NumberOfNames, 0)
            self.assertEqual(exports.symbols, [])

    def test_ordinary_imports_are_windows_system_dlls_only(self):
        dlls = {entry.dll.decode("ascii").lower()
                for entry in getattr(self.pe, "DIRECTORY_ENTRY_IMPORT", [])}
        self.assertIn("kernel32.dll", dlls)
        self.assertLessEqual(dlls, SYSTEM_DLLS)

    def test_node_api_is_imported_delayed_from_node_exe(self):
        delayed = self.image.delayed_names("node.exe")
        print(f"\ndelayed from node.exe ({len(delayed)}): {' '.join(sorted(delayed))}")
        self.assertIn("napi_module_register", delayed)
        self.assertEqual(len(delayed), len(set(delayed)))
        self.assertLessEqual(set(delayed), node_api_functions(self.arguments.def_file))

    def test_one_static_initialiser_of_its_own(self):
        initialisers = self.image.function_list("__CTOR_LIST__")
        print(f"\nstatic initialisers: {' '.join(initialisers)}")
        self.assertCountEqual(initialisers, [OWN_INITIALISER] + RUNTIME_INITIALISERS)

    def test_no_static_destructors(self):
        self.assertEqual(self.image.function_list("__DTOR_LIST__"), [])


if __name__ == "__main__":
    DeliverableTest.arguments, rest = parse_arguments()
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)
