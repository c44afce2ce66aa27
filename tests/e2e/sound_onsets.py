#!/usr/bin/env python3
"""The program's sound as a sound server played it, against the simulator's
tone log of the same session.

  sound_onsets.py record DEVICE RAW TIMES [--seconds S]
      records DEVICE (a PulseAudio source, such as a null sink's monitor)
      with parec as 48 kHz mono floats into RAW, and notes in TIMES, after
      every read, the boot-time clock's reading (ns) and the frames read so
      far; stops on SIGTERM or after S seconds.
  sound_onsets.py pitches RAW TIMES
      prints the recording's runs of one steady pitch, one a line, as
      "START LENGTH HZ" (START in seconds of the host's clock, LENGTH in
      seconds): tones joined back to back, as a countdown's beeps, have no
      onset of their own, but each is a run of its own pitch.
  sound_onsets.py compare RAW TIMES TONES [--max-drift-ppm P] [--max-onset-ms M]
                         [--max-dropout-ms D]
      finds the tones' onsets in RAW and matches them to the tone log TONES
      (vornak20-sim --tones); prints the figures as NAME=VALUE lines and
      exits with status 1 when a tone is missing or a figure exceeds its
      bound. A dropout is a run of silent samples inside a tone: the
      server's stream ran dry, or the program stopped its sound.

The recording's frames are put on the host's clock through the times of the
reads: a sound server's sink clocks its frames itself, and a null sink does
so a few hundred parts per million off the system clock while a stream with
a short buffer plays into it, so counting frames is not counting time. Both
are printed: `drift_ppm` on the host's clock, `drift_in_frames_ppm` with
every frame taken as 1/48000 s, and `sink_ppm`, how far the sink's frames
run from 48000 a second of the host's clock.

Onsets are matched where a tone starts after a gap (a tone joined to the one
before goes on in its phase and has no onset to hear). The program paces
with two clocks: the tones queued back to back from a first request (the
countdown), and the waits on the PC's clock ticks, which the key that
starts the workout falls anywhere between; so the tones up to the first one
after half a second of silence are aligned on the first onset, and the rest
on their own first onset. Every onset's error is its distance from where
the log puts it after that alignment; the drift is the slope of those errors
over the log's time.
"""

import argparse
import array
import bisect
import os
import signal
import subprocess
import sys
import time

RATE = 48000
# A tone whose pitch lies above this is silent (the program renders none).
HIGHEST_AUDIBLE_HZ = 16000
# The step between two samples that marks an edge of the square wave after
# the program's filters (an inner edge makes about 0.3, a start about 0.15).
EDGE_STEP = 0.08
# How far from where it is expected an onset is looked for.
SEARCH_S = 0.060
# The countdown's first onset comes after this much silence in the log.
GROUP_GAP_S = 0.5
# Samples this small are silence: digital zero, or what a player keeps
# in its silence (the web page a constant of 1e-7, so that an engine does
# not stop its output), far under -80 dB.
SILENT_LEVEL = 1e-4
# A run of this many silent samples inside a tone is a dropout: the
# program's own wave is never near zero for so long while it sounds.
DROPOUT_FRAMES = 24
# The window of read times that places a frame on the host's clock.
CLOCK_WINDOW_FRAMES = 10 * RATE


def record(args):
    command = [
        "parec", "--device=" + args.device, "--format=float32le", "--rate=%d" % RATE, "--channels=1", "--raw",
        "--latency-msec=%d" % args.latency_ms
    ]
    stop = []
    signal.signal(signal.SIGTERM, lambda *_: stop.append(1))
    signal.signal(signal.SIGINT, lambda *_: stop.append(1))
    recorder = subprocess.Popen(command, stdout=subprocess.PIPE)
    total = 0
    end = time.monotonic() + args.seconds
    with open(args.raw, "wb") as raw, open(args.times, "w") as times:
        source = recorder.stdout.fileno()
        while not stop and time.monotonic() < end:
            data = os.read(source, 1 << 16)
            if not data:
                break
            now = time.clock_gettime_ns(time.CLOCK_BOOTTIME)
            raw.write(data)
            total += len(data)
            times.write("%d %d\n" % (now, total // 4))
            times.flush()
    recorder.terminate()
    recorder.wait()
    return 0


class HostClock:
    """Places recorded frames on the host's clock (seconds of CLOCK_BOOTTIME)
    by a straight line through the reads around them; a read's time is when
    its last frame had arrived, a little after the sink rendered it."""

    def __init__(self, path):
        self.frames = []
        self.seconds = []
        with open(path) as lines:
            for line in lines:
                parts = line.split()
                if len(parts) == 2:
                    self.seconds.append(int(parts[0]) / 1e9)
                    self.frames.append(int(parts[1]))
        if len(self.frames) < 10:
            raise SystemExit("sound_onsets: the recording has too few reads")

    def _line(self, frame):
        lo = bisect.bisect_left(self.frames, frame - CLOCK_WINDOW_FRAMES)
        hi = bisect.bisect_right(self.frames, frame + CLOCK_WINDOW_FRAMES)
        lo, hi = max(0, min(lo, len(self.frames) - 10)), max(hi, min(lo + 10, len(self.frames)))
        f0, s0 = self.frames[lo], self.seconds[lo]
        n = hi - lo
        mf = sum(self.frames[lo:hi]) / n - f0
        ms = sum(self.seconds[lo:hi]) / n - s0
        sff = sfs = 0.0
        for k in range(lo, hi):
            df = self.frames[k] - f0 - mf
            sff += df * df
            sfs += df * (self.seconds[k] - s0 - ms)
        slope = sfs / sff if sff > 0 else 1.0 / RATE
        return f0 + mf, s0 + ms, slope

    def seconds_at(self, frame):
        f, s, slope = self._line(frame)
        return s + (frame - f) * slope

    def frame_at(self, seconds):
        k = bisect.bisect_left(self.seconds, seconds)
        frame = self.frames[min(max(k, 0), len(self.frames) - 1)]
        for _ in range(3):
            f, s, slope = self._line(frame)
            frame = f + (seconds - s) / slope
        return frame

    def frames_per_second(self):
        f, s, slope = HostClock._fit(self.frames, self.seconds)
        return 1.0 / slope

    @staticmethod
    def _fit(frames, seconds):
        n = len(frames)
        mf = sum(frames) / n
        ms = sum(seconds) / n
        sff = sum((f - mf) ** 2 for f in frames)
        sfs = sum((f - mf) * (s - ms) for f, s in zip(frames, seconds))
        return mf, ms, sfs / sff


def load_samples(path):
    """The recorded samples, and the frame of the first one that is not
    silent (none in silence)."""
    samples = array.array("f")
    with open(path, "rb") as raw:
        data = raw.read()
    data = data[:len(data) // 4 * 4]
    samples.frombytes(data)
    if sys.byteorder != "little":
        samples.byteswap()
    start = next((k for k, sample in enumerate(samples) if abs(sample) > SILENT_LEVEL), None)
    return samples, start


def load_tones(path):
    tones = []
    with open(path) as lines:
        for line in lines:
            parts = line.split()
            if len(parts) == 3:
                tones.append((float(parts[0]), float(parts[1]), float(parts[2])))
    return tones


def edges(samples, lo, hi):
    """The wave's edges between frames lo and hi: (frame, sign) at the
    largest step of each run of steep samples."""
    found = []
    k = max(lo, 1)
    hi = min(hi, len(samples) - 1)
    while k < hi:
        step = samples[k + 1] - samples[k - 1]
        if abs(step) > EDGE_STEP:
            best, best_k = abs(step), k
            while k + 1 < hi and abs(samples[k + 2] - samples[k]) > EDGE_STEP:
                k += 1
                if abs(samples[k + 1] - samples[k - 1]) > best:
                    best, best_k = abs(samples[k + 1] - samples[k - 1]), k
            found.append((best_k, 1 if samples[best_k + 1] > samples[best_k - 1] else -1))
        k += 1
    return found


def crossing(samples, k):
    """Where the step at frame k crosses halfway between the levels around it."""
    before, after = samples[max(k - 3, 0)], samples[min(k + 4, len(samples) - 1)]
    middle = (before + after) / 2.0
    rising = after > before
    for j in range(max(k - 3, 0), min(k + 4, len(samples) - 1)):
        a, b = samples[j], samples[j + 1]
        if (a < middle <= b) if rising else (a > middle >= b):
            return j + (middle - a) / (b - a)
    return float(k)


def onset_near(samples, expected, hz):
    """The first edge of a tone of `hz` within SEARCH_S of frame `expected`:
    the next two edges follow at its half period, and the edges before it do
    not (it is not inside the tone)."""
    half = RATE / hz / 2.0
    tolerance = 3.0
    lo = int(expected - SEARCH_S * RATE)
    hi = int(expected + SEARCH_S * RATE)
    found = edges(samples, lo - int(3 * half) - 8, hi + int(3 * half) + 8)
    places = [k for k, _ in found]

    def has_edge_near(at):
        i = bisect.bisect_left(places, at - tolerance)
        return i < len(places) and places[i] <= at + tolerance

    for k, _ in found:
        if k < lo or k > hi:
            continue
        if not (has_edge_near(k + half) and has_edge_near(k + 2 * half)):
            continue
        if has_edge_near(k - half) and has_edge_near(k - 2 * half):
            continue
        return crossing(samples, k)
    return None


def dropouts(samples, lo, hi):
    """The lengths in frames of the runs of at least DROPOUT_FRAMES silent
    samples between frames lo and hi."""
    runs = []
    run = 0
    for k in range(max(int(lo), 0), min(int(hi), len(samples))):
        if abs(samples[k]) <= SILENT_LEVEL:
            run += 1
            continue
        if run >= DROPOUT_FRAMES:
            runs.append(run)
        run = 0
    if run >= DROPOUT_FRAMES:
        runs.append(run)
    return runs


def slope(xs, ys):
    n = len(xs)
    if n < 2:
        return 0.0
    mx = sum(xs) / n
    my = sum(ys) / n
    sxx = sum((x - mx) ** 2 for x in xs)
    return sum((x - mx) * (y - my) for x, y in zip(xs, ys)) / sxx if sxx > 0 else 0.0


def compare(args):
    samples, start = load_samples(args.raw)
    clock = HostClock(args.times)
    tones = [t for t in load_tones(args.tones) if t[2] <= HIGHEST_AUDIBLE_HZ and t[1] > t[0]]
    if not tones:
        raise SystemExit("sound_onsets: the tone log has no audible tone")
    if start is None:
        print("sound_onsets: the recording is silent")
        return 1
    first = onset_near(samples, start + 2, tones[0][2])
    if first is None:
        first = float(start)
    recorded_s = clock.seconds_at(len(samples) - 1) - clock.seconds_at(first)
    # The tones that start after a gap, and which clock paces each.
    fresh = []
    group = 0
    previous_end = None
    for log_start, log_end, hz in tones:
        if previous_end is not None and log_start - previous_end >= GROUP_GAP_S:
            group = 1
        if previous_end is None or log_start > previous_end + 1e-6:
            fresh.append((log_start, log_end, hz, group))
        previous_end = log_end
    # Each group is aligned on its first onset; an onset is looked for where
    # the one before it says the sound stands.
    results = []  # (log start, error s, error in frames' time s)
    missing = []
    anchor = {0: (tones[0][0], clock.seconds_at(first), first)}
    late = 0.0
    for log_start, log_end, hz, g in fresh:
        if log_start - tones[0][0] > recorded_s - 1.0:
            break
        if g not in anchor:
            log0, host0, _ = anchor[0]
            guess = clock.frame_at(host0 + (log_start - log0) + late)
            found = onset_near(samples, guess, hz)
            if found is None:
                missing.append(log_start)
                continue
            anchor[g] = (log_start, clock.seconds_at(found), found)
        log0, host0, frame0 = anchor[g]
        guess = clock.frame_at(host0 + (log_start - log0) + late)
        found = onset_near(samples, guess, hz)
        if found is None:
            missing.append(log_start)
            continue
        error = clock.seconds_at(found) - host0 - (log_start - log0)
        in_frames = (found - frame0) / RATE - (log_start - log0)
        late = error
        results.append((log_start, error, in_frames, g))
    # Dropouts: silence inside any tone as the alignment puts it.
    gaps = []
    for log_start, log_end, hz in tones:
        if log_end - tones[0][0] > recorded_s - 1.0:
            break
        g = 0 if log_start < (anchor.get(1, (float("inf"),))[0]) else 1
        if g not in anchor:
            continue
        log0, host0, _ = anchor[g]
        lo = clock.frame_at(host0 + (log_start - log0)) + 0.002 * RATE
        hi = clock.frame_at(host0 + (log_end - log0)) - 0.002 * RATE
        if hi > lo:
            gaps += dropouts(samples, lo, hi)
    later = [r for r in results if r[3] == 1] or results
    drift = slope([r[0] for r in later], [r[1] for r in later]) * 1e6
    drift_frames = slope([r[0] for r in later], [r[2] for r in later]) * 1e6
    largest = max((abs(r[1]) for r in results), default=0.0) * 1000.0
    figures = [
        ("recorded_s", "%.1f" % recorded_s),
        ("onsets", "%d" % len(results)),
        ("missing", "%d" % len(missing)),
        ("dropouts", "%d" % len(gaps)),
        ("longest_dropout_ms", "%.2f" % (max(gaps, default=0) * 1000.0 / RATE)),
        ("drift_ppm", "%.2f" % drift),
        ("drift_in_frames_ppm", "%.2f" % drift_frames),
        ("sink_ppm", "%.2f" % ((clock.frames_per_second() / RATE - 1.0) * 1e6)),
        ("largest_onset_error_ms", "%.3f" % largest),
        ("last_onset_error_ms", "%.3f" % (results[-1][1] * 1000.0 if results else 0.0)),
        ("first_stroke_error_ms", "%.3f" % next((r[1] * 1000.0 for r in results if r[3] == 0 and r[0] > tones[0][0]),
                                                0.0)),
    ]
    for name, value in figures:
        print("%s=%s" % (name, value))
    if args.errors:
        with open(args.errors, "w") as out:
            for log_start, error, in_frames, g in results:
                out.write("%.6f %.6f %.6f %d\n" % (log_start, error * 1000.0, in_frames * 1000.0, g))
    failed = []
    if len(results) < 2:
        failed.append("fewer than two onsets were found")
    if missing:
        failed.append("%d tone(s) missing, the first at %.3f s of the log" % (len(missing), missing[0]))
    longest_ms = max(gaps, default=0) * 1000.0 / RATE
    if args.max_dropout_ms is not None and longest_ms >= args.max_dropout_ms:
        failed.append("a dropout of %.2f ms inside a tone, not under %g" % (longest_ms, args.max_dropout_ms))
    if args.max_drift_ppm is not None and abs(drift) >= args.max_drift_ppm:
        failed.append("drift %.2f ppm, not under %g" % (drift, args.max_drift_ppm))
    if args.max_onset_ms is not None and largest >= args.max_onset_ms:
        failed.append("an onset %.3f ms off, not under %g" % (largest, args.max_onset_ms))
    for reason in failed:
        print("FAIL: " + reason)
    return 1 if failed else 0


def pitch_runs(samples):
    """The runs of one steady pitch: (first frame, frame after the last, hz).
    A run ends where the wave's edges stop (a gap of more than two of its
    half periods) or their spacing changes by more than a tenth."""
    found = [crossing(samples, k) for k, _ in edges(samples, 1, len(samples) - 1)]
    runs = []
    first = 0
    for i in range(1, len(found) + 1):
        if i < len(found):
            half = found[i] - found[i - 1]
            if i - first < 2:
                continue
            usual = (found[i - 1] - found[first]) / (i - 1 - first)
            if abs(half - usual) <= 0.1 * usual:
                continue
        count = i - first
        if count >= 4:
            usual = (found[i - 1] - found[first]) / (count - 1)
            runs.append((found[first], found[i - 1] + usual, RATE / (2.0 * usual)))
        first = i
    return runs


def pitches(args):
    samples, _ = load_samples(args.raw)
    clock = HostClock(args.times)
    for lo, hi, hz in pitch_runs(samples):
        start = clock.seconds_at(lo)
        print("%.6f %.6f %.2f" % (start, clock.seconds_at(hi) - start, hz))
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    commands = parser.add_subparsers(dest="command", required=True)
    rec = commands.add_parser("record")
    rec.add_argument("device")
    rec.add_argument("raw")
    rec.add_argument("times")
    rec.add_argument("--seconds", type=float, default=3600.0)
    rec.add_argument("--latency-ms", type=int, default=10)
    cmp = commands.add_parser("compare")
    cmp.add_argument("raw")
    cmp.add_argument("times")
    cmp.add_argument("tones")
    cmp.add_argument("--max-drift-ppm", type=float)
    cmp.add_argument("--max-onset-ms", type=float)
    cmp.add_argument("--max-dropout-ms", type=float)
    cmp.add_argument("--errors", help="writes every onset's log time, error and error in frames' time (ms)")
    pit = commands.add_parser("pitches")
    pit.add_argument("raw")
    pit.add_argument("times")
    args = parser.parse_args()
    return {"record": record, "compare": compare, "pitches": pitches}[args.command](args)


if __name__ == "__main__":
    sys.exit(main())
