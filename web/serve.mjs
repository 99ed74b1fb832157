// A static web server for the site make web builds, on the loopback only:
//   node web/serve.mjs [SITE_DIR] [PORT]     (default build/web, 8000)
// The site needs nothing of a server but files with their types (a .wasm
// as application/wasm, so the browser compiles it while it arrives); any
// other server does as well. A file's gzip form beside it (vgapoly.js.gz, as
// make web leaves them) is sent in its place to a browser that takes gzip. Tests and benchmarks import serveSite and ask
// for port 0, a free one.
import { createServer } from 'node:http';
import { createReadStream } from 'node:fs';
import { stat } from 'node:fs/promises';
import { extname, join, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.gz': 'application/gzip',
};

// Whether the request's Accept-Encoding takes gzip (and does not refuse it
// with q=0).
export function takesGzip(acceptEncoding) {
  return String(acceptEncoding ?? '').split(',').some(part => {
    const [coding, ...params] = part.trim().toLowerCase().split(';').map(word => word.trim());
    if (coding !== 'gzip' && coding !== '*') return false;
    const q = params.find(param => param.startsWith('q='));
    return !q || Number(q.slice(2)) > 0;
  });
}

async function fileInfo(file) {
  try {
    const info = await stat(file);
    return info.isFile() ? info : null;
  } catch {
    return null;
  }
}

// The file under `root` that `url` names, or null when it names none: the
// path is decoded and resolved first, and anything that leads outside
// `root` (.., an encoded slash, a NUL) is refused.
export function fileFor(root, url) {
  let path;
  try {
    path = decodeURIComponent(new URL(url, 'http://localhost').pathname);
  } catch {
    return null;
  }
  if (path.includes('\0')) return null;
  if (path.endsWith('/')) path += 'index.html';
  const file = resolve(root, '.' + path);
  return file.startsWith(root + sep) ? file : null;
}

// Serves `dir` on 127.0.0.1:`port`; resolves to the server once it listens.
export function serveSite(dir, port = 0) {
  const root = resolve(dir);
  const server = createServer(async (request, response) => {
    const file = request.method === 'GET' || request.method === 'HEAD' ? fileFor(root, request.url) : null;
    const info = file && (await fileInfo(file));
    if (!info) {
      response.writeHead(file ? 404 : 400, { 'Content-Type': 'text/plain; charset=utf-8' });
      response.end(file ? 'not found\n' : 'bad request\n');
      return;
    }
    // The gzip form, when there is one no older than the file and the
    // browser takes it; the type stays the file's own, and caches keep the
    // two forms apart.
    const zipped = extname(file) !== '.gz' && (await fileInfo(`${file}.gz`));
    const hasGzip = zipped && zipped.mtimeMs >= info.mtimeMs ? zipped : null;
    const gzip = hasGzip && takesGzip(request.headers['accept-encoding']);
    const headers = {
      'Content-Type': TYPES[extname(file)] ?? 'application/octet-stream',
      'Content-Length': gzip ? hasGzip.size : info.size,
      'Cache-Control': 'no-cache',
    };
    if (hasGzip) headers.Vary = 'Accept-Encoding';
    if (gzip) headers['Content-Encoding'] = 'gzip';
    response.writeHead(200, headers);
    if (request.method === 'HEAD') {
      response.end();
      return;
    }
    createReadStream(gzip ? `${file}.gz` : file).pipe(response);
  });
  return new Promise((done, fail) => {
    server.once('error', fail);
    server.listen(port, '127.0.0.1', () => done(server));
  });
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const dir = process.argv[2] ?? 'build/web';
  const port = Number(process.argv[3] ?? 8000);
  try {
    await stat(join(dir, 'index.html'));
  } catch {
    console.error(`serve: ${dir}/index.html is not there; make web builds it`);
    process.exit(1);
  }
  const server = await serveSite(dir, port);
  console.log(`Serving ${resolve(dir)} on http://127.0.0.1:${server.address().port}/ (Ctrl+C stops)`);
}
