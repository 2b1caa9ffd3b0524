#!/usr/bin/env python3
"""Writes the guide as UTF-8 with a byte-order mark and CR LF line ends, the form Notepad reads.
  write_guide.py <guide.txt> <output>"""
import sys

with open(sys.argv[1], encoding='utf-8') as source:
    text = source.read()
with open(sys.argv[2], 'wb') as out:
    out.write(b'\xef\xbb\xbf' + text.replace('\r\n', '\n').replace('\n', '\r\n').encode('utf-8'))
