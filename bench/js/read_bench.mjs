// readPlate over a long list of plates against one regular expression's .test() over the same
// strings, side by side in one run (README.md). Run from a folder where the package is
// installed:
//
//   node read_bench.mjs LIST [RUNS]
//
// LIST holds one plate a line (cli_bench_plates COUNT --kinds); it is read once into an array
// of strings. Each of RUNS rounds (5 by default) times readPlate over every string and the
// expression over every string, the two taking turns to go first, so that a change in the
// machine's load, and the collection of readPlate's answers, hit both alike. Prints
// the median time of each, the median of the round-by-round ratios (the target: at most 2), and
// the machine's load average before and after.
import { readFileSync } from 'node:fs';
import { loadavg } from 'node:os';
import { readPlate } from 'tavelnor';

// In the shape the common validators use: an abbreviation, an office letter, four or five
// serial characters, one last character from a class. It says only yes or no.
const plate = /^[京沪津冀晋蒙辽吉黑苏浙皖闽赣鲁豫鄂湘粤桂琼渝川贵云藏陕甘青宁新][A-HJ-NP-Z][A-HJ-NP-Z0-9]{4,5}[A-HJ-NP-Z0-9学挂警港澳领]$/;

const [file, runsArgument = '5'] = process.argv.slice(2);
const runs = Number(runsArgument);
if (!file || !(Number.isInteger(runs) && runs > 0)) {
    process.stderr.write('usage: node read_bench.mjs LIST [RUNS]\n');
    process.exit(2);
}
const list = readFileSync(file, 'utf8').split('\n');
if (list[list.length - 1] === '')
    list.pop();

// Each pass counts its yes answers, which also keeps the calls from being optimised away.
function readAll() {
    let valid = 0;
    for (let i = 0; i < list.length; i++)
        if (readPlate(list[i]).valid)
            valid++;
    return valid;
}
function testAll() {
    let yes = 0;
    for (let i = 0; i < list.length; i++)
        if (plate.test(list[i]))
            yes++;
    return yes;
}
function timed(pass) {
    const start = process.hrtime.bigint();
    const count = pass();
    return { seconds: Number(process.hrtime.bigint() - start) / 1e9, count };
}
const median = (values) => {
    const v = [...values].sort((a, b) => a - b);
    const m = v.length >> 1;
    return v.length % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
};

const loadBefore = loadavg();
// One pass of each first, untimed: the module's tables, and the JIT's work on both loops.
const counts = [readAll(), testAll()];
const rounds = [];
for (let r = 0; r < runs; r++) {
    if (r % 2 === 0) {
        const read = timed(readAll);
        rounds.push([read, timed(testAll)]);
    } else {
        const test = timed(testAll);
        rounds.push([timed(readAll), test]);
    }
}
const loadAfter = loadavg();

for (const [read, test] of rounds) {
    if (read.count !== counts[0] || test.count !== counts[1])
        throw new Error('a pass answered differently from the first');
}
const read = median(rounds.map(([r]) => r.seconds));
const test = median(rounds.map(([, t]) => t.seconds));
const ratio = median(rounds.map(([r, t]) => r.seconds / t.seconds));
const load = (l) => l.map((x) => x.toFixed(2)).join(' ');
process.stdout.write(
    `plates: ${list.length}; readPlate called ${counts[0]} valid, the expression said yes to ${counts[1]}\n` +
    `${runs} rounds, each in turn; Node ${process.version}; load average ${load(loadBefore)} before, ${load(loadAfter)} after\n` +
    `${''.padEnd(34)} ${'median s'.padStart(9)} ${'ns each'.padStart(9)}\n` +
    `${'readPlate(text)'.padEnd(34)} ${read.toFixed(3).padStart(9)} ${(read * 1e9 / list.length).toFixed(0).padStart(9)}\n` +
    `${'regular expression .test(text)'.padEnd(34)} ${test.toFixed(3).padStart(9)} ${(test * 1e9 / list.length).toFixed(0).padStart(9)}\n` +
    `${'readPlate / .test, round by round'.padEnd(34)} ${ratio.toFixed(2).padStart(9)}   (target: at most 2)\n`);
