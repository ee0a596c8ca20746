// Writes one script made of several, in the order given, made small for the wire: terser
// shortens the names inside functions and compresses the code. Top-level names are left as they
// are, since the page's scripts and its tests meet each other through them (the glue code's
// Module, the hub's shipdrift).
//   NODE_PATH=/usr/share/nodejs node join-scripts.cjs OUTPUT glue.js a.js b.js
const fs = require('fs');
const { minify } = require('terser');

const [output, ...scripts] = process.argv.slice(2);
const joined = scripts.map((script) => fs.readFileSync(script, 'utf8')).join('\n');
minify(joined, { compress: true, mangle: true, format: { comments: false } }).then((result) => {
  fs.writeFileSync(`${output}.new`, result.code + '\n');
  fs.renameSync(`${output}.new`, output);
}, (error) => {
  console.error(`join-scripts: ${scripts.join(', ')}: ${error.message} (line ${error.line})`);
  process.exit(1);
});
