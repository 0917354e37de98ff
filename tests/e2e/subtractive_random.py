"""The app's random generator written anew from its description, to check what the program drew:
Knuth's subtractive generator with a 55-entry table, seeded from a signed 32-bit number."""

import math

MBIG = 2147483647
MSEED = 161803398


def _int32(v):
    v &= 0xFFFFFFFF
    return v - (1 << 32) if v >= 1 << 31 else v


class SubtractiveRandom:
    def __init__(self, seed):
        table = [0] * 56
        mj = _int32(MSEED - abs(seed))
        table[55] = mj
        mk = 1
        for i in range(1, 55):
            ii = (21 * i) % 55
            table[ii] = mk
            mk = _int32(mj - mk)
            if mk < 0:
                mk = _int32(mk + MBIG)
            mj = table[ii]
        for _ in range(4):
            for i in range(1, 56):
                table[i] = _int32(table[i] - table[1 + (i + 30) % 55])
                if table[i] < 0:
                    table[i] = _int32(table[i] + MBIG)
        self.table, self.inext, self.inextp = table, 0, 21

    def next_int(self):
        self.inext = 1 if self.inext + 1 >= 56 else self.inext + 1
        self.inextp = 1 if self.inextp + 1 >= 56 else self.inextp + 1
        r = _int32(self.table[self.inext] - self.table[self.inextp])
        if r < 0:
            r = _int32(r + MBIG)
        self.table[self.inext] = r
        return r

    def next_number(self):
        return self.next_int() * (1.0 / MBIG)


def session_number(seed):
    """The session number a start draws first of all from its generator."""
    return math.floor(SubtractiveRandom(seed).next_number() * 1000000)
