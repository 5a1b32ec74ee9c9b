'use strict';
// node dlopen-in-host.js ADDON...: in a fresh host process, opens each addon
// once in the order given and prints, as JSON, how long each process.dlopen
// took (microseconds) and how long the host took to reach this script (ms).
const { performance } = require('node:perf_hooks');

const startupMs = performance.now();
const dlopenUs = process.argv.slice(2).map((addonPath) => {
  const addonModule = { exports: {} };
  const start = process.hrtime.bigint();
  process.dlopen(addonModule, addonPath);
  return Number(process.hrtime.bigint() - start) / 1e3;
});
console.log(JSON.stringify({ startupMs, dlopenUs }));
