'use strict';
// node require-installed.test.js APP PACKAGE: an application in APP that has
// installed PACKAGE reaches the addon as require('PACKAGE/bindings').
const test = require('node:test');
const assert = require('node:assert/strict');
const path = require('node:path');
const { createRequire } = require('node:module');

const appDir = path.resolve(process.argv[2]);
const packageName = process.argv[3];
const appRequire = createRequire(path.join(appDir, 'index.js'));

test(`require('${packageName}/bindings') loads the installed addon`, () => {
  const specifier = `${packageName}/bindings`;
  assert.equal(appRequire.resolve(specifier),
               path.join(appDir, 'node_modules', packageName, 'build', 'Release', 'bindings.node'));
  const exports = appRequire(specifier);
  assert.equal(typeof exports, 'object');
  assert.deepEqual(Reflect.ownKeys(exports), []);
});
