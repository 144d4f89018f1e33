#!/usr/bin/python3
"""What scripts/build-web.sh does to the page's files around the game's own build.

  scripts/web-files.py font FONT OUT   FONT cut to the characters the game can show, as OUT
  scripts/web-files.py stamp DIR       DIR's build.json (the build's version and its files'
                                       hashes) and service worker; .gz and .br beside each file
"""
import gzip
import hashlib
import json
import pathlib
import re
import shutil
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent

# ---- The font ---------------------------------------------------------------------------------
# Every text the game draws comes from a string in its sources (the language tables among them)
# or a level file, or is made of digits and ASCII signs (scores, prices, times). Printable
# ASCII, both alphabets whole and the replacement mark (saved texts that are not UTF-8) are kept
# whatever the sources hold today.
KEEP = [chr(c) for c in range(0x20, 0x7F)] + [chr(c) for c in range(0x400, 0x460)] + ['\ufffd']
STRING = re.compile(r'"((?:[^"\\\n]|\\.)*)"')


ESCAPE = re.compile(r'\\(x[0-9A-Fa-f]{1,2}|u[0-9A-Fa-f]{4}|U[0-9A-Fa-f]{8}|.)')


# A C++ string literal's text: "\xC3\x97" is the UTF-8 of the multiplication sign, not the
# letters x, C, 9 and 7.
def unescaped(literal):
    out = bytearray()
    pos = 0
    for m in ESCAPE.finditer(literal):
        out += literal[pos:m.start()].encode('utf-8')
        e = m.group(1)
        if e[0] == 'x':
            out.append(int(e[1:], 16))
        elif e[0] in 'uU':
            out += chr(int(e[1:], 16)).encode('utf-8')
        elif e in '"\\\'?':
            out += e.encode('utf-8')
        pos = m.end()
    out += literal[pos:].encode('utf-8')
    return out.decode('utf-8', errors='ignore')


def game_characters():
    chars = set(KEEP)
    sources = [p for p in (ROOT / 'game').rglob('*') if p.suffix in ('.cpp', '.h')]
    sources += sorted((ROOT / 'game' / 'levels' / 'data').glob('*.json'))
    for p in sources:
        for m in STRING.finditer(p.read_text(encoding='utf-8')):
            chars.update(unescaped(m.group(1)))
    return ''.join(sorted(c for c in chars if c.isprintable() or c == ' '))


def font(src, out):
    from fontTools.ttLib import TTFont

    text = game_characters()
    out = pathlib.Path(out)
    out.parent.mkdir(parents=True, exist_ok=True)
    chars_file = out.with_suffix('.chars.txt')
    chars_file.write_text(text, encoding='utf-8')
    # Hinting and kerning kept: the cut face draws every kept glyph as the whole one does.
    made = out.with_suffix('.new.ttf')
    subprocess.run(['pyftsubset', src, '--text-file=' + str(chars_file), '--output-file=' + str(made),
                    '--layout-features=*', '--notdef-outline', '--name-IDs=*', '--hinting'],
                   check=True)
    # The same cut leaves the file as it was, so the page is not linked again for nothing.
    if out.is_file() and out.read_bytes() == made.read_bytes():
        made.unlink()
    else:
        made.replace(out)
    whole = TTFont(src).getBestCmap()
    cut = TTFont(str(out)).getBestCmap()
    lost = [c for c in text if ord(c) in whole and ord(c) not in cut]
    if lost:
        sys.exit('web-files: the cut font lacks ' + ''.join(lost))
    absent = [c for c in text if ord(c) not in whole]
    if absent:
        print('web-files: the font itself has no glyph for ' + ' '.join('U+%04X' % ord(c) for c in absent))
    print('web-files: font cut to %d characters: %d -> %d bytes' %
          (len(text), pathlib.Path(src).stat().st_size, out.stat().st_size))


# ---- The build's stamp -------------------------------------------------------------------------
# Every file the game needs, as the page names them. The service worker keeps them in one cache
# per build and checks each against its hash (build.json), so one build's files never mix with
# another's.
SHIPPED = ['index.html', 'updraft.js', 'updraft.wasm', 'updraft.data', 'manifest.webmanifest',
           'icons/icon-192.png', 'icons/icon-512.png', 'icons/icon-maskable-512.png']
COMPRESSED = ('.html', '.js', '.wasm', '.data', '.webmanifest')


def stamp(out):
    out = pathlib.Path(out)
    hashes = {}
    for name in SHIPPED:
        f = out / name
        if not f.is_file():
            sys.exit('web-files: %s is missing' % f)
        hashes[name] = hashlib.sha256(f.read_bytes()).hexdigest()
    version = hashlib.sha256(json.dumps(hashes, sort_keys=True).encode()).hexdigest()[:16]
    shutil.copyfile(ROOT / 'app' / 'web' / 'sw.js', out / 'sw.js')
    (out / 'build.json').write_text(json.dumps({'build': version, 'files': hashes}, indent=2) + '\n',
                                    encoding='utf-8')
    compress(out, [n for n in SHIPPED + ['sw.js'] if n.endswith(COMPRESSED)])
    print('web-files: build %s (build.json)' % version)


def compress(out, names):
    has_brotli = shutil.which('brotli') is not None
    if not has_brotli:
        print('web-files: no brotli on this machine: .gz files only')
    for name in names:
        f = out / name
        data = f.read_bytes()
        # mtime 0: the same file gives the same bytes, build after build.
        (out / (name + '.gz')).write_bytes(gzip.compress(data, 9, mtime=0))
        br = out / (name + '.br')
        if has_brotli:
            subprocess.run(['brotli', '-q', '11', '-f', '-o', str(br), str(f)], check=True)
        elif br.exists():
            br.unlink()  # never one of an older build


def main(argv):
    if len(argv) == 4 and argv[1] == 'font':
        font(argv[2], argv[3])
    elif len(argv) == 3 and argv[1] == 'stamp':
        stamp(argv[2])
    else:
        sys.exit(__doc__)


if __name__ == '__main__':
    main(sys.argv)
