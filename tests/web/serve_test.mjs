// make web-serve's server: each file with its type, its gzip form to a
// browser that takes gzip, and nothing outside the site.
//   node tests/web/serve_test.mjs SITE_DIR
import { request } from 'node:http';
import { existsSync, readFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { gunzipSync } from 'node:zlib';
import { serveSite, takesGzip } from '../../web/serve.mjs';
import { check, finish } from './checks.mjs';

const site = process.argv[2] && resolve(process.argv[2]);
if (!site || !existsSync(join(site, 'index.html'))) {
  console.error('usage: node tests/web/serve_test.mjs SITE_DIR (the site make web builds)');
  process.exit(2);
}

const get = (port, path, headers = {}) => new Promise((done, fail) => {
  request({ host: '127.0.0.1', port, path, headers }, response => {
    const chunks = [];
    response.on('data', chunk => chunks.push(chunk));
    response.on('end', () => done({ status: response.statusCode, headers: response.headers, body: Buffer.concat(chunks) }));
  }).on('error', fail).end();
});

// Accept-Encoding as browsers and tools send it.
const accepts = [
  ['gzip, deflate, br, zstd', true], ['br;q=1.0, gzip;q=0.8', true], ['*', true], ['identity', false],
  ['gzip;q=0', false], ['', false], [undefined, false], ['x-gzip-not', false],
];
const wrong = accepts.filter(([header, want]) => takesGzip(header) !== want);
check(wrong.length === 0, `Accept-Encoding read as it means ${JSON.stringify(wrong)}`);

const server = await serveSite(site, 0);
const { port } = server.address();
try {
  for (const [file, type] of [['vgapoly.wasm', 'application/wasm'], ['vgapoly.js', 'text/javascript; charset=utf-8'],
                              ['index.html', 'text/html; charset=utf-8']]) {
    const original = readFileSync(join(site, file));
    const zipped = await get(port, `/${file}`, { 'Accept-Encoding': 'gzip, deflate, br' });
    const plain = await get(port, `/${file}`);
    check(zipped.status === 200 && zipped.headers['content-encoding'] === 'gzip' && zipped.headers['content-type'] === type &&
          zipped.headers.vary === 'Accept-Encoding' && Number(zipped.headers['content-length']) === zipped.body.length &&
          gunzipSync(zipped.body).equals(original) && zipped.body.length < original.length,
          `${file} goes gzipped to a browser that takes it (${zipped.body.length} of ${original.length} bytes), as ${type}`);
    check(plain.status === 200 && plain.headers['content-encoding'] === undefined && plain.body.equals(original) &&
          plain.headers['content-type'] === type, `${file} goes as it is to one that does not`);
  }
  const gz = await get(port, '/vgapoly.js.gz', { 'Accept-Encoding': 'gzip' });
  check(gz.status === 200 && gz.headers['content-type'] === 'application/gzip' && !gz.headers['content-encoding'],
        'a .gz asked for by name is itself, a gzip file');
  const outside = await get(port, '/%2e%2e/%2e%2e/etc/passwd.gz', { 'Accept-Encoding': 'gzip' });
  check(outside.status === 400 || outside.status === 404, `nothing outside the site (${outside.status})`);

  // The site's wasm holds no name section: a custom section is id 0, then its name.
  const wasm = readFileSync(join(site, 'vgapoly.wasm'));
  const sections = [];
  const leb = at => {
    let value = 0, shift = 0, byte;
    do {
      byte = wasm[at++];
      value += (byte & 0x7f) * 2 ** shift;
      shift += 7;
    } while (byte & 0x80);
    return [value, at];
  };
  for (let at = 8; at < wasm.length;) {
    const id = wasm[at];
    const [size, body] = leb(at + 1);
    if (id === 0) {
      const [length, name] = leb(body);
      sections.push(wasm.subarray(name, name + length).toString());
    }
    at = body + size;
  }
  check(!sections.includes('name'), `the wasm has no name section (custom sections: ${sections.join(', ') || 'none'})`);
} finally {
  server.close();
}
finish();
