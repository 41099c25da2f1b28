#!/usr/bin/env python3
"""Rewrites a ZIP archive so that its bytes depend on the files it holds and nothing else.

    reproducible-zip.py ARCHIVE SECONDS

CPack's archives carry what the machine that made them happened to have: each entry's times
(the DOS time in the local time zone, and the access and change times too), the owner's user and
group ids, the order in which the file system listed the staging folder, and modes after the
builder's umask. The rewritten archive holds the same files and folders, in the byte order of
their names, each dated SECONDS (seconds since 1970 in UTC: the release's SOURCE_DATE_EPOCH) in
both the DOS fields and an extended time stamp of its modification time alone, with mode 644,
755 for an executable file or a folder, no other extra field, and every file deflated at level 9.
"""
import os
import struct
import sys
import time
import zipfile

ZIP_EPOCH = 315532800  # 1980-01-01 00:00:00 UTC, the earliest time a DOS field can hold


def extended_time(seconds):
    # "UT" field: its flags say that only the modification time follows.
    return struct.pack('<HHBl', 0x5455, 5, 1, seconds)


def rewrite(archive, seconds):
    seconds = max(seconds, ZIP_EPOCH)
    stamp = time.gmtime(seconds)[:6]
    with zipfile.ZipFile(archive) as source:
        entries = [(info.filename, info.is_dir(), info.external_attr >> 16,
                    b'' if info.is_dir() else source.read(info))
                   for info in source.infolist()]
    entries.sort(key=lambda entry: entry[0].encode('utf-8'))
    names = [entry[0] for entry in entries]
    if len(set(names)) != len(names):
        raise SystemExit(f'{archive}: an entry name appears twice')
    temporary = archive + '.tmp'
    with zipfile.ZipFile(temporary, 'w') as target:
        for name, is_dir, mode, data in entries:
            info = zipfile.ZipInfo(name, date_time=stamp)
            info.create_system = 3  # Unix, so that the mode below is read
            if is_dir:
                info.external_attr = (0o040755 << 16) | 0x10  # and the DOS folder attribute
                info.compress_type = zipfile.ZIP_STORED
            else:
                executable = mode & 0o111
                info.external_attr = (0o100755 if executable else 0o100644) << 16
                info.compress_type = zipfile.ZIP_DEFLATED
            info.extra = extended_time(seconds)
            target.writestr(info, data, compresslevel=9)
    os.replace(temporary, archive)


def main(arguments):
    if len(arguments) != 2 or not arguments[1].isdigit():
        raise SystemExit('usage: reproducible-zip.py ARCHIVE SECONDS')
    rewrite(arguments[0], int(arguments[1]))


if __name__ == '__main__':
    main(sys.argv[1:])
