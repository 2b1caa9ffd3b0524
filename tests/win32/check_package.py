#!/usr/bin/env python3
"""Checks the release archive: exactly the program and its guide; the program imports only
Windows' own DLLs and carries the hosts it was built for; the guide is GBK or UTF-8 with a
byte-order mark, so Notepad shows it, and names the template server and the message a decorator
sees while it cannot be reached; no loopback address anywhere in the archive.
  check_package.py <archive.zip> <check_imports.sh> <objdump> <template host> <image host>"""
import os
import re
import subprocess
import sys
import tempfile
import zipfile

archive, check_imports, objdump, template_host, image_host = sys.argv[1:6]
NOT_READY_MESSAGE = '正在从服务器读取配置文件，请等待数秒再试'
# What a loopback host looks like in the program (ASCII or UTF-16) or in the guide.
LOOPBACK = re.compile(r'127\.\d{1,3}\.\d{1,3}\.\d{1,3}|localhost|\[::1\]', re.IGNORECASE)


def loopback_spellings(data):
    texts = [data.decode('latin-1'), data.decode('utf-16-le', 'replace'),
             data[1:].decode('utf-16-le', 'replace')]
    return sorted({match.group(0) for text in texts for match in LOOPBACK.finditer(text)})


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
        for needed in ('效果.html', 'css.css', '解压', template_host, NOT_READY_MESSAGE):
            if needed not in text:
                failures.append('the guide does not mention %s' % needed)
        program_path = os.path.join(folder, 'lingdan-preview.exe')
        program = open(program_path, 'rb').read() if os.path.exists(program_path) else b''
        for host in (template_host, image_host):
            if host.encode('ascii') not in program:
                failures.append('the program does not carry the host %s' % host)
        for name in names:
            found = loopback_spellings(package.read(name))
            if found:
                failures.append('%s holds the loopback address %s' % (name, ', '.join(found)))
for failure in failures:
    print(failure)
if not failures:
    print('%s: the program and its guide' % os.path.basename(archive))
sys.exit(1 if failures else 0)
