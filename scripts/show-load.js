'use strict';
// node show-load.js ADDON: prints what this host got back from loading ADDON.
const addonPath = process.argv[2];
const addonModule = { exports: {} };
const given = addonModule.exports;
process.dlopen(addonModule, addonPath);
console.log(`${process.execPath} (Node ${process.version}, ${process.arch}) loaded ${addonPath}:`);
console.log(`  exports is the object the host passed in: ${addonModule.exports === given}`);
console.log(`  own properties: ${JSON.stringify(Reflect.ownKeys(addonModule.exports))}`);
