'use strict';
// node passes-then-ends.test.js abort|exit-code-512: one test that passes, then
// the process ends abnormally as it would in a crashing 'exit' handler.
const test = require('node:test');

const endings = {
  abort: () => process.abort(),
  // A Windows exit code whose low byte is 0, which a plain 8-bit cut would
  // turn into success.
  'exit-code-512': () => { process.exitCode = 512; },
};
const end = endings[process.argv[2]];

test('passes', () => {});
process.on('exit', end);
