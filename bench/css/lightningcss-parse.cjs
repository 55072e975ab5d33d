// The peer of the style-sheet benchmarks: parses and prints one sheet with lightningcss,
// best of a few runs, and prints "<milliseconds> <processor milliseconds>" alone on its line:
// the best wall time and the best processor time of the process (the parse runs on the
// calling thread). Usage:
//   node lightningcss-parse.cjs <package folder> <sheet file> [runs]
const fs = require('fs');
const path = require('path');
const { transform } = require(path.join(process.argv[2], 'lightningcss'));
const code = fs.readFileSync(process.argv[3]);
const runs = Number(process.argv[4] || 5);
let best = Infinity;
let bestProcessor = Infinity;
for (let i = 0; i < runs; i++) {
  const start = process.hrtime.bigint();
  const used = process.cpuUsage();
  const out = transform({ filename: 'bench.css', code, minify: false, errorRecovery: true });
  const spent = process.cpuUsage(used);
  const ms = Number(process.hrtime.bigint() - start) / 1e6;
  if (out.code.length === 0) throw new Error('nothing printed');
  best = Math.min(best, ms);
  bestProcessor = Math.min(bestProcessor, (spent.user + spent.system) / 1e3);
}
console.log(best.toFixed(3) + ' ' + bestProcessor.toFixed(3));
