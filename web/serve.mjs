// Serves the browser build on this machine only (127.0.0.1), compressed as a web host would,
// with the types browsers insist on for WebAssembly. scripts/web.sh runs it, and the browser
// test starts one of its own:
//   node web/serve.mjs build/web/site [port]      (PORT in the environment works too)
import {createServer} from 'node:http';
import {readFile, stat} from 'node:fs/promises';
import {extname, join, resolve, sep} from 'node:path';
import {fileURLToPath} from 'node:url';
import {gzipSync} from 'node:zlib';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
};

/// Starts serving `site` on 127.0.0.1:`port` (0: any free port); resolves to the server and
/// its address.
export async function startServer(site, port = 0) {
  const root = resolve(site);
  const packed = new Map();  // path -> {mtime, gzip} of files already compressed
  const server = createServer(async (request, response) => {
    try {
      if (request.method !== 'GET' && request.method !== 'HEAD') {
        response.writeHead(405, {Allow: 'GET, HEAD'}).end();
        return;
      }
      let path = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
      if (path.endsWith('/')) path += 'index.html';
      const file = resolve(join(root, path));
      if (file !== root && !file.startsWith(root + sep)) {
        response.writeHead(403).end();
        return;
      }
      const info = await stat(file).catch(() => null);
      if (!info || !info.isFile()) {
        response.writeHead(404, {'Content-Type': 'text/plain'}).end('not found\n');
        return;
      }
      const headers = {
        'Content-Type': TYPES[extname(file)] || 'application/octet-stream',
        'Cache-Control': 'no-cache',
        'X-Content-Type-Options': 'nosniff',
      };
      let body = await readFile(file);
      if (/\bgzip\b/.test(request.headers['accept-encoding'] || '') && extname(file) !== '.png') {
        let entry = packed.get(file);
        if (!entry || entry.mtime !== info.mtimeMs) {
          entry = {mtime: info.mtimeMs, gzip: gzipSync(body, {level: 9})};
          packed.set(file, entry);
        }
        body = entry.gzip;
        headers['Content-Encoding'] = 'gzip';
        headers['Vary'] = 'Accept-Encoding';
      }
      headers['Content-Length'] = body.length;
      response.writeHead(200, headers);
      response.end(request.method === 'HEAD' ? undefined : body);
    } catch (error) {
      response.writeHead(500, {'Content-Type': 'text/plain'}).end(String(error) + '\n');
    }
  });
  await new Promise((done, failed) => {
    server.once('error', failed);
    server.listen(port, '127.0.0.1', done);
  });
  return {server, url: `http://localhost:${server.address().port}/`};
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const site = process.argv[2] || 'build/web/site';
  const port = Number(process.argv[3] || process.env.PORT || 8080);
  const info = await stat(join(site, 'index.html')).catch(() => null);
  if (!info) {
    console.error(`serve: ${site}/index.html is missing; build the page first (scripts/web.sh build)`);
    process.exit(1);
  }
  try {
    const {url} = await startServer(site, port);
    console.log(`Mirage Run is served at ${url} - open it in a browser on this machine (Ctrl+C stops).`);
  } catch (error) {
    console.error(`serve: cannot listen on port ${port} (${error.code || error.message}); try PORT=8081 scripts/web.sh serve`);
    process.exit(1);
  }
}
