// The golden FIT and TCX files of the fixed log (tests/support/fixed_log.cpp)
// as the readers read them, against what that log holds:
//   workout 5 of the log: 1990-07-05 18:34:05 +02:00, 697 s, three
//   repetitions at 20 a minute with a rest of a minute after each but the
//   last (70 strokes each, paced 280 s, the rests 60 s, scaled to the 697 s
//   the clock measured: laps of 203, 44, 203, 44, 203 s), the pulse 140;
//   the strap's readings: 96 to 112 in seconds 0 to 4, 146, 145, 144 in
//   200 to 202, 150, 149, 148 in 203 to 205 (the rest), 131 in 400, and 300
//   in 401 (no heart rate); the log's average 131 and highest 150;
//   workout 17: 1990-07-17 18:46:05 +02:00, one repetition of 13 minutes
//   (260 strokes), 817 s, the pulse 136.
// A FIT file with one byte changed fails the SDK's integrity check.
//
// usage: node read_goldens.mjs GOLDEN_DIR
import { readFileSync } from "node:fs";
import { fitIntegrity, iso, readFit, readTcx, same } from "./readers.mjs";

const golden = process.argv[2];
const start = Date.parse("1990-07-05T16:34:05Z");
const at = (second) => new Date(start + 1000 * second).toISOString();
const lapStarts = [0, 203, 247, 450, 494];
const lapSeconds = [203, 44, 203, 44, 203];
const strap = new Map([[0, 96], [1, 100], [2, 104], [3, 108], [4, 112], [200, 146], [201, 145], [202, 144],
                       [203, 150], [204, 149], [205, 148], [400, 131]]);

function checkFit(name, withStrap) {
  const fit = readFit(`${golden}/${name}`);
  same(fit.fileIdMesgs.map((m) => [m.type, m.manufacturer, m.product]), [["activity", "development", 1990]],
       `${name}: file_id`);
  same(fit.eventMesgs.map((m) => [iso(m.timestamp), m.event, m.eventType]),
       [[at(0), "timer", "start"], [at(697), "timer", "stopAll"]], `${name}: events`);
  const [session] = fit.sessionMesgs;
  same([session.sport, session.subSport, iso(session.startTime), session.totalElapsedTime, session.totalTimerTime,
        session.numLaps, session.avgCadence, session.totalCycles],
       ["rowing", "indoorRowing", at(0), 697, 697, 5, 20, 210], `${name}: session`);
  same([session.avgHeartRate, session.maxHeartRate], withStrap ? [131, 150] : [undefined, undefined],
       `${name}: session heart rate`);
  same(fit.activityMesgs.map((m) => [iso(m.timestamp), m.numSessions, m.totalTimerTime]), [[at(697), 1, 697]],
       `${name}: activity`);
  same(fit.lapMesgs.map((lap) => [iso(lap.startTime), lap.totalElapsedTime, lap.totalTimerTime, lap.intensity,
                                  lap.avgCadence]),
       lapStarts.map((s, i) => [at(s), lapSeconds[i], lapSeconds[i], i % 2 ? "rest" : "active", i % 2 ? undefined : 20]),
       `${name}: laps`);
  // A record a second, and one at the end with the pulse of the check.
  const records = fit.recordMesgs;
  same(records.length, 698, `${name}: records`);
  records.forEach((record, second) => same(iso(record.timestamp), at(second), `${name}: record ${second}`));
  const rates = records.map((record, second) => [second, record.heartRate]).filter(([, bpm]) => bpm !== undefined);
  const expected = withStrap ? [...strap.entries()] : [];
  same(rates, [...expected, [697, 140]], `${name}: heart rates`);
  if (withStrap) {
    same(fit.lapMesgs.map((lap) => [lap.avgHeartRate, lap.maxHeartRate]),
         [[119, 146], [149, 150], [131, 131], [undefined, undefined], [undefined, undefined]], `${name}: lap rates`);
  }
}

checkFit("workout.fit", false);
checkFit("workout_heart_rate.fit", true);

const single = readFit(`${golden}/workout_one_lap.fit`);
same(single.sessionMesgs.map((s) => [iso(s.startTime), s.totalElapsedTime, s.numLaps, s.totalCycles]),
     [["1990-07-17T16:46:05.000Z", 817, 1, 260]], "workout_one_lap.fit: session");
same(single.lapMesgs.map((lap) => [lap.totalElapsedTime, lap.intensity, lap.avgCadence]), [[817, "active", 20]],
     "workout_one_lap.fit: lap");
same(single.recordMesgs.at(-1).heartRate, 136, "workout_one_lap.fit: the pulse");

for (const [name, withStrap] of [["workout.tcx", false], ["workout_heart_rate.tcx", true]]) {
  const tcx = await readTcx(`${golden}/${name}`);
  same([tcx.start, tcx.end], [at(0), at(697)], `${name}: times`);
  same(tcx.laps.map((lap) => [lap.start, lap.seconds, lap.cadence]),
       lapStarts.map((s, i) => [at(s), lapSeconds[i], i % 2 ? undefined : 20]), `${name}: laps`);
  same(tcx.heartRates, [...(withStrap ? [...strap.values()] : []), 140], `${name}: heart rates`);
  if (withStrap) {
    same(tcx.laps.slice(0, 3).map((lap) => [lap.averageHeartRate, lap.maxHeartRate]),
         [[119, 146], [149, 150], [131, 131]], `${name}: lap rates`);
  }
}

// The check can fail: any one byte changed, in the header or in the data.
const bytes = readFileSync(`${golden}/workout_heart_rate.fit`);
same(fitIntegrity(bytes), true, "the golden file's integrity");
for (const offset of [5, 20, Math.floor(bytes.length / 2), bytes.length - 3]) {
  const damaged = Uint8Array.from(bytes);
  damaged[offset] ^= 0x10;
  same(fitIntegrity(damaged), false, `integrity with byte ${offset} changed`);
}
console.log("ok: the golden FIT and TCX files read as the fixed log holds them");
