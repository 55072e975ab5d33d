// The peer of the style-sheet benchmark: parses and prints one sheet with lightningcss,
// best of a few runs, and prints "<milliseconds>" alone on its line. Usage:
//   node lightningcss-parse.cjs <package folder> <sheet file> [runs]
const fs = require('fs');
const path = require('path');
const { transform } = require(path.join(process.argv[2], 'lightningcss'));
const code = fs.readFileSync(process.argv[3]);
const runs = Number(process.argv[4] || 5);
let best = Infinity;
for (let i = 0; i < runs; i++) {
  const start = process.hrtime.bigint();
  const out = transform({ filename: 'bench.css', code, minify: false, errorRecovery: true });
  const ms = Number(process.hrtime.bigint() - start) / 1e6;
  if (out.code.length === 0) throw new Error('nothing printed');
  best = Math.min(best, ms);
}
console.log(best.toFixed(3));
