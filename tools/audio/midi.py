"""A small Standard MIDI File writer and the note notation the pieces are written in."""

import struct

TICKS_PER_BEAT = 480
NOTE_NAMES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def pitch(name):
    """MIDI note number of a name such as "C4", "F#3" or "Bb5" (C4 = 60)."""
    letter, rest = name[0], name[1:]
    semitone = NOTE_NAMES[letter]
    while rest and rest[0] in "#b":
        semitone += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    return 12 * (int(rest) + 1) + semitone


def phrase(text, start_beat=0.0):
    """Notes of a line written as "A4:1.5 C5:.5 r:1 [F3,A3,C4]:2": pitch (or a bracketed chord, or
    r for a rest) and length in beats. Bars may be separated with "|" for reading; they must still
    add up. Returns (start beat, length, [pitches]) tuples."""
    notes = []
    beat = start_beat
    for token in text.replace("|", " ").split():
        name, length = token.rsplit(":", 1)
        length = float(length)
        if name != "r":
            names = name.strip("[]").split(",")
            notes.append((beat, length, [pitch(n) for n in names]))
        beat += length
    return notes, beat


class Track:
    def __init__(self, name, channel, program, volume=100, pan=64):
        self.name = name
        self.channel = channel
        self.program = program
        self.volume = volume
        self.pan = pan
        self.notes = []  # (start beat, length beats, pitch, velocity)

    def add(self, start, length, pitches, velocity):
        for p in pitches:
            self.notes.append((start, length, p, max(1, min(127, int(round(velocity))))))


def _varlen(value):
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.insert(0, 0x80 | (value & 0x7F))
        value >>= 7
    return bytes(out)


def _chunk(kind, data):
    return kind + struct.pack(">I", len(data)) + data


def write_midi(path, tracks, microseconds_per_beat, repeats=1, loop_beats=0, tail_beats=0):
    """Writes the tracks as a format-1 file. With repeats > 1 the notes are played that many times,
    loop_beats apart; tail_beats of silence follow so that the last notes ring out."""
    tempo = bytearray()
    tempo += _varlen(0) + b"\xff\x51\x03" + microseconds_per_beat.to_bytes(3, "big")
    end_tick = int(round((loop_beats * repeats + tail_beats) * TICKS_PER_BEAT))
    tempo += _varlen(end_tick) + b"\xff\x2f\x00"
    chunks = [_chunk(b"MTrk", bytes(tempo))]
    for track in tracks:
        events = []  # (tick, order, bytes): note-offs sort before note-ons at the same tick
        ch = track.channel
        setup = [
            bytes([0xB0 | ch, 7, track.volume]),
            bytes([0xB0 | ch, 10, track.pan]),
            bytes([0xB0 | ch, 91, 0]),  # the hall is added after rendering
            bytes([0xB0 | ch, 93, 0]),
        ]
        if ch != 9:
            setup.append(bytes([0xC0 | ch, track.program]))
        for e in setup:
            events.append((0, 0, e))
        for r in range(repeats):
            offset = r * loop_beats
            for start, length, p, velocity in track.notes:
                on = int(round((start + offset) * TICKS_PER_BEAT))
                off = int(round((start + offset + length) * TICKS_PER_BEAT)) - 1
                events.append((on, 2, bytes([0x90 | ch, p, velocity])))
                events.append((max(on + 1, off), 1, bytes([0x80 | ch, p, 0])))
        events.sort(key=lambda e: (e[0], e[1]))
        data = bytearray()
        name = track.name.encode()
        data += _varlen(0) + b"\xff\x03" + _varlen(len(name)) + name
        tick = 0
        for at, _, message in events:
            data += _varlen(at - tick) + message
            tick = at
        data += _varlen(max(0, end_tick - tick)) + b"\xff\x2f\x00"
        chunks.append(_chunk(b"MTrk", bytes(data)))
    header = _chunk(b"MThd", struct.pack(">HHH", 1, len(chunks), TICKS_PER_BEAT))
    with open(path, "wb") as f:
        f.write(header + b"".join(chunks))
