// The readers nobody here wrote, as the export tests use them: the FIT SDK
// for JavaScript (its integrity check on) and sports-lib's TCX import.
import { Decoder, Stream } from "@garmin/fitsdk";
import { SportsLib } from "@sports-alliance/sports-lib";
import { DOMParser } from "@xmldom/xmldom";
import { readFileSync } from "node:fs";

// The file's messages by kind, after its integrity check; throws when the
// check fails or the decoder reports an error.
export function readFit(path) {
  const decoder = new Decoder(Stream.fromByteArray(readFileSync(path)));
  if (!decoder.isFIT()) throw new Error(`${path}: not a FIT file`);
  if (!decoder.checkIntegrity()) throw new Error(`${path}: fails the integrity check`);
  const { messages, errors } = decoder.read({ mergeHeartRates: false });
  if (errors.length > 0) throw new Error(`${path}: ${errors.map(String).join("; ")}`);
  return messages;
}

// Whether the SDK's integrity check passes on `bytes`.
export function fitIntegrity(bytes) {
  return new Decoder(Stream.fromByteArray(bytes)).checkIntegrity();
}

// The activity of a TCX file as sports-lib reads it: its start, and each
// lap's start, length in seconds, cadence and heart rates; the heart rates
// of its track points in order.
export async function readTcx(path) {
  const dom = new DOMParser().parseFromString(readFileSync(path, "utf8"), "application/xml");
  const activity = (await SportsLib.importFromTCX(dom)).getFirstActivity();
  const stat = (holder, name) => holder.getStat(name)?.getValue();
  return {
    start: activity.startDate.toISOString(),
    end: activity.endDate.toISOString(),
    laps: activity.getLaps().map((lap) => ({
      start: lap.startDate.toISOString(),
      seconds: lap.getDuration().getValue(),
      cadence: stat(lap, "Cadence"),
      averageHeartRate: stat(lap, "Average Heart Rate"),
      maxHeartRate: stat(lap, "Maximum Heart Rate"),
    })),
    heartRates: activity.getStreamData("Heart Rate").filter((bpm) => bpm !== null && bpm !== undefined),
  };
}

// A check that throws with what differs.
export function same(actual, expected, what) {
  const a = JSON.stringify(actual);
  const e = JSON.stringify(expected);
  if (a !== e) throw new Error(`${what}: ${a}, expected ${e}`);
}

export function iso(date) {
  return date instanceof Date ? date.toISOString() : String(date);
}
