#!/usr/bin/env python3
"""Writes the update packages the updater tests need, good and hostile: makezip.py OUT CASE."""
import stat
import sys
import zipfile


def entries(case):
    good = [("pkg/a.txt", b"new a\n"), ("pkg/sub/b.txt", b"new b\n"), ("readme.txt", b"r\n")]
    return {
        "good": good,
        "absolute": good + [("/tmp/evil.txt", b"x")],
        "dotdot": good + [("pkg/../../evil.txt", b"x")],
        "backslash": good + [("pkg\\..\\evil.txt", b"x")],
        "drive": good + [("C:/evil.txt", b"x")],
        "duplicate": good + [("pkg/a.txt", b"again")],
        "notop": [("a.txt", b"a"), ("b.txt", b"b")],
        "reserved_update": good + [("pkg/update/x.txt", b"x")],
        "reserved_previous": good + [("pkg/update-previous/x.txt", b"x")],
        "large": good + [("pkg/big.bin", b"\0" * 4096)],
    }.get(case)


def main():
    out, case = sys.argv[1], sys.argv[2]
    with zipfile.ZipFile(out, "w", zipfile.ZIP_STORED) as archive:
        if case == "symlink":
            for name, data in entries("good"):
                archive.writestr(name, data)
            link = zipfile.ZipInfo("pkg/link")
            link.create_system = 3
            link.external_attr = (stat.S_IFLNK | 0o777) << 16
            archive.writestr(link, "../../outside")
        elif case == "restart":
            # The new version's start script: it leaves a mark and must stay executable.
            script = zipfile.ZipInfo("pkg/restart.sh")
            script.create_system = 3
            script.external_attr = (stat.S_IFREG | 0o755) << 16
            archive.writestr(script, "#!/bin/sh\necho restarted > restarted.txt\n")
            archive.writestr("pkg/a.txt", b"new a\n")
        elif case == "crc":
            archive.writestr("pkg/a.txt", b"CRC-PROTECTED-CONTENT")
        else:
            items = entries(case)
            if items is None:
                sys.exit("unknown case " + case)
            for name, data in items:
                archive.writestr(name, data)
    if case == "crc":
        data = open(out, "rb").read()
        data = data.replace(b"CRC-PROTECTED-CONTENT", b"CRC-PROTECTED-CONTENX", 1)
        open(out, "wb").write(data)


if __name__ == "__main__":
    main()
