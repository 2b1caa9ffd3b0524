#!/usr/bin/env python3
"""Checks the release archive: exactly the program and its guide; the program imports only
Windows' own DLLs; the guide is GBK or UTF-8 with a byte-order mark, so Notepad shows it.
  check_package.py <archive.zip> <check_imports.sh> <objdump>"""
import os
import subprocess
import sys
import tempfile
import zipfile

archive, check_imports, objdump = sys.argv[1:4]
failures = []
with zipfile.ZipFile(archive) as package:
    names = sorted(package.namelist())
    if names != sorted(['lingdan-preview.exe', '使用说明.txt']):
        failures.append('the archive holds %r' % names)
    with tempfile.TemporaryDirectory() as folder:
        package.extractall(folder)
        imports = subprocess.run(['sh', check_imports, objdump, folder], capture_output=True,
                                 text=True)
        if imports.returncode != 0:
            failures.append(imports.stdout.strip())
        guide_path = os.path.join(folder, '使用说明.txt')
        guide = open(guide_path, 'rb').read() if os.path.exists(guide_path) else b''
        if guide.startswith(b'\xef\xbb\xbf'):
            try:
                text = guide[3:].decode('utf-8')
            except UnicodeDecodeError:
                text = ''
                failures.append('the guide is not UTF-8 after its byte-order mark')
        else:
            try:
                text = guide.decode('gbk')
            except UnicodeDecodeError:
                text = ''
                failures.append('the guide is neither GBK nor UTF-8 with a byte-order mark')
        for needed in ('效果.html', 'css.css', '解压'):
            if needed not in text:
                failures.append('the guide does not mention %s' % needed)
for failure in failures:
    print(failure)
if not failures:
    print('%s: the program and its guide' % os.path.basename(archive))
sys.exit(1 if failures else 0)
