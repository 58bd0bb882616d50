"""Draws every picture of the game into OUT_DIR/assets (and OUT_DIR/docs/art/contact-sheet.png).
Run through tools/art/make; deterministic, so the same input gives byte-identical files."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from artlib import characters, contact, draw, effects, stages, title, ui  # noqa: E402


def main():
    if len(sys.argv) != 2:
        print("usage: generate.py OUT_DIR", file=sys.stderr)
        return 2
    out = draw.Writer(sys.argv[1])
    for module in (ui, title, characters, stages, effects):
        module.build(out)
    contact.build(out)
    print("tools/art: %d pictures written below %s" % (len(out.entries), sys.argv[1]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
