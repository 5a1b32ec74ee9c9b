'use strict';
// node load-addon.test.js ADDON: opens the addon the way Node's module loader
// does and checks that the host gets its own exports object back, untouched,
// in the main thread, on a second load and in worker threads.
const test = require('node:test');
const assert = require('node:assert/strict');
const { Worker } = require('node:worker_threads');

const addonPath = process.argv[2];

function load() {
  const addonModule = { exports: {} };
  const given = addonModule.exports;
  process.dlopen(addonModule, addonPath);
  return { given, got: addonModule.exports };
}

function assertUntouched({ given, got }) {
  assert.equal(got, given);
  assert.deepEqual(Reflect.ownKeys(got), []);
  assert.equal(Object.getPrototypeOf(got), Object.prototype);
  assert.ok(Object.isExtensible(got));
}

test('the host gets its own exports object back, unchanged', () => {
  assertUntouched(load());
});

test('a second load hands back that load\'s own exports object', () => {
  const first = load();
  const second = load();
  assertUntouched(second);
  assert.notEqual(second.got, first.got);
});

test('each worker thread gets its own exports object back', async () => {
  const inWorker = `
    const { parentPort, workerData } = require('node:worker_threads');
    const addonModule = { exports: {} };
    const given = addonModule.exports;
    process.dlopen(addonModule, workerData);
    parentPort.postMessage({ same: addonModule.exports === given, keys: Reflect.ownKeys(addonModule.exports).length });
  `;
  const results = await Promise.all([1, 2].map(() => new Promise((resolve, reject) => {
    const worker = new Worker(inWorker, { eval: true, workerData: addonPath });
    worker.once('message', resolve);
    worker.once('error', reject);
  })));
  assert.deepEqual(results, [{ same: true, keys: 0 }, { same: true, keys: 0 }]);
});
