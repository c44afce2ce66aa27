// What `vornak20 --export-fit fit --export-tcx tcx` wrote in WORK_DIR, as
// the readers read it, against what the program logged there: the log's
// line of each workout (its start, length, repetitions, paced seconds,
// rate, pulse and heart rates) and the heart-rate file's readings.
//
// usage: node read_program_exports.mjs WORK_DIR
import { readFileSync, readdirSync } from "node:fs";
import { iso, readFit, readTcx, same } from "./readers.mjs";

const work = process.argv[2];

// A CSV file of the program's without quoted fields, as objects by header.
function table(name) {
  const [header, ...lines] = readFileSync(`${work}/${name}`, "utf8").trim().split("\n");
  const names = header.split(",");
  return lines.map((line) => Object.fromEntries(line.split(",").map((value, i) => [names[i], value])));
}

const log = table("vornak20-logbook.csv");
const readings = table("vornak20-heart-rate.csv");
if (log.length === 0) throw new Error("nothing logged");
const fits = readdirSync(`${work}/fit`).sort();
const tcxs = readdirSync(`${work}/tcx`).sort();
same(fits.length, log.length, "FIT files");
same(tcxs.length, log.length, "TCX files");

for (const [n, workout] of log.entries()) {
  const startMs = Date.parse(workout.start);  // local time with its UTC offset
  const at = (second) => new Date(startMs + 1000 * second).toISOString();
  const length = Number(workout.length_s);
  const repetitions = Number(workout.repetitions);
  const rate = Number(workout.rate);
  // The laps: each repetition its paced seconds and each rest between two
  // its own, scaled to the length the clock measured, ends rounded.
  const paced = [];
  for (let r = 0; r < repetitions; ++r) {
    if (r > 0 && Number(workout.rest_s) > 0) paced.push({ rest: true, seconds: Number(workout.rest_s) });
    paced.push({ rest: false, seconds: Number(workout.work_s) });
  }
  const pacedLength = paced.reduce((sum, lap) => sum + lap.seconds, 0);
  let pacedEnd = 0;
  let lapStart = 0;
  const laps = paced.map((lap) => {
    pacedEnd += lap.seconds;
    const end = pacedEnd === pacedLength ? length : Math.round((pacedEnd * length) / pacedLength);
    const laid = { rest: lap.rest, start: lapStart, seconds: end - lapStart };
    lapStart = end;
    return laid;
  });
  const rates = new Map(readings.filter((r) => r.start === workout.start).map((r) => [Number(r.second), Number(r.bpm)]));
  const pulse = Number(workout.pulse_bpm);

  const fit = readFit(`${work}/fit/${fits[n]}`);
  const [session] = fit.sessionMesgs;
  same([session.sport, session.subSport, iso(session.startTime), session.totalElapsedTime, session.numLaps],
       ["rowing", "indoorRowing", at(0), length, laps.length], `${fits[n]}: session`);
  same([session.avgHeartRate, session.maxHeartRate], [Number(workout.hr_avg_bpm), Number(workout.hr_max_bpm)],
       `${fits[n]}: the session's heart rate`);
  same(fit.lapMesgs.map((lap) => [iso(lap.startTime), lap.totalTimerTime, lap.intensity, lap.avgCadence]),
       laps.map((lap) => [at(lap.start), lap.seconds, lap.rest ? "rest" : "active", lap.rest ? undefined : rate]),
       `${fits[n]}: laps`);
  same(fit.recordMesgs.length, length + 1, `${fits[n]}: a record a second`);
  fit.recordMesgs.forEach((record, second) => {
    same(iso(record.timestamp), at(second), `${fits[n]}: record ${second}`);
    const expected = second === length ? pulse : rates.get(second);
    same(record.heartRate, expected, `${fits[n]}: the heart rate of second ${second}`);
  });

  const tcx = await readTcx(`${work}/tcx/${tcxs[n]}`);
  same(tcx.start, at(0), `${tcxs[n]}: start`);
  same(tcx.laps.map((lap) => [lap.start, lap.seconds, lap.cadence]),
       laps.map((lap) => [at(lap.start), lap.seconds, lap.rest ? undefined : rate]), `${tcxs[n]}: laps`);
  const strap = [...rates.entries()].filter(([second]) => second < length).sort((a, b) => a[0] - b[0]);
  same(tcx.heartRates, [...strap.map(([, bpm]) => bpm), pulse], `${tcxs[n]}: heart rates`);
}
console.log(`ok: ${log.length} workout(s) exported as the log holds them`);
