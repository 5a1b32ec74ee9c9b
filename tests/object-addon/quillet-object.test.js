'use strict';
// QuilletObjects bound to JavaScript objects in a real Node.js host, through
// the test addon whose path is the first argument. Needs --expose-gc.
const assert = require('node:assert');
const path = require('node:path');
const { test } = require('node:test');

const addon = require(path.resolve(process.argv[2]));

// Collects garbage and yields to the event loop, where the host runs the
// finalizers of collected objects, until `done()` holds or the tries run out.
async function gcUntil(done) {
  for (let tries = 0; tries < 50 && !done(); tries++) {
    global.gc();
    await new Promise((resolve) => setImmediate(resolve));
  }
  return done();
}

test('binding 100000 objects and dropping them releases every QuilletObject', async () => {
  const count = 100000;
  const boundBefore = addon.bound();
  const releasedBefore = addon.released();
  for (let i = 0; i < count; i++) {
    addon.bind.call({});
  }
  assert.strictEqual(addon.bound() - boundBefore, count);
  const released = () => addon.released() - releasedBefore;
  assert.ok(await gcUntil(() => released() === count), `${released()} of ${count} released`);
});

const bound = {};
addon.bind.call(bound);

const receivers = [undefined, null, 0, 'text', {}, bound, addon];
const argumentLists = [[], [1, 'two', { three: 3 }, null, undefined, Symbol('six'), 7n, () => {}]];

const isUndefined = (result) => assert.strictEqual(result, undefined);
const isEmptyBuffer = (result) => {
  assert.ok(Buffer.isBuffer(result));
  assert.strictEqual(result.length, 0);
};
const isEmptyPlainObject = (result) => {
  assert.strictEqual(Object.getPrototypeOf(result), Object.prototype);
  assert.deepStrictEqual(Reflect.ownKeys(result), []);
};
const isTrue = (result) => assert.strictEqual(result, true);

// instance: called on `bound`, given as the first argument; fresh: every call
// gives a new value.
const members = [
  ...[1, 2, 3, 4, 5, 6].map((n) => ({ name: `doNothing${n}`, instance: true, check: isUndefined })),
  { name: 'returnEmptyBuffer1', instance: false, fresh: true, check: isEmptyBuffer },
  { name: 'returnEmptyBuffer2', instance: false, fresh: true, check: isEmptyBuffer },
  { name: 'returnEmptyObject', instance: true, fresh: true, check: isEmptyPlainObject },
  { name: 'returnTrue', instance: true, check: isTrue },
];

for (const { name, instance, fresh, check } of members) {
  test(`${name} gives its result whatever the arguments and this`, () => {
    for (const receiver of receivers) {
      for (const args of argumentLists) {
        const call = () => addon[name].call(receiver, ...(instance ? [bound] : []), ...args);
        const first = call();
        const second = call();
        check(first);
        check(second);
        if (fresh) assert.notStrictEqual(first, second);
      }
    }
  });
}
