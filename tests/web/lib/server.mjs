// A static server of the web build on 127.0.0.1 and a free port, and a stand-in proxy that
// refuses, and remembers, every request the browser tries to send anywhere else.
import { createServer } from 'node:http';
import { createReadStream, promises as fs } from 'node:fs';
import path from 'node:path';

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.ico': 'image/x-icon',
  '.css': 'text/css; charset=utf-8',
  '.txt': 'text/plain; charset=utf-8',
};

function listen(server) {
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => resolve(server.address().port));
  });
}

// Serves `root`; `routes` maps a path to a handler (req, res) for the few answers a test makes up
// (the connection probe's address, say). Every request is counted by path.
export async function serveBuild(root, routes = {}) {
  const base = path.resolve(root);
  const hits = new Map();
  const state = { down: false, refused: 0 };
  const server = createServer(async (req, res) => {
    // A machine gone off the network: the connection drops without an answer.
    if (state.down) {
      state.refused++;
      req.socket.destroy();
      return;
    }
    const url = new URL(req.url, 'http://127.0.0.1');
    const name = decodeURIComponent(url.pathname);
    hits.set(name, (hits.get(name) ?? 0) + 1);
    if (routes[name]) return routes[name](req, res);
    if (req.method !== 'GET' && req.method !== 'HEAD') {
      res.writeHead(405).end();
      return;
    }
    const file = path.resolve(base, '.' + (name.endsWith('/') ? name + 'index.html' : name));
    // A path that climbs out of the build folder is answered as missing, never read.
    if (file !== base && !file.startsWith(base + path.sep)) {
      res.writeHead(404).end();
      return;
    }
    let stat;
    try {
      stat = await fs.stat(file);
    } catch {
      stat = null;
    }
    if (!stat || !stat.isFile()) {
      res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
      return;
    }
    res.writeHead(200, {
      'Content-Type': kTypes[path.extname(file).toLowerCase()] ?? 'application/octet-stream',
      'Content-Length': stat.size,
      'Cache-Control': 'no-cache',
    });
    if (req.method === 'HEAD') return res.end();
    createReadStream(file).pipe(res);
  });
  const port = await listen(server);
  return {
    origin: `http://127.0.0.1:${port}`,
    hits,
    // While down, every request is dropped; `refused` counts them.
    setDown(down) {
      state.down = down;
    },
    get refused() {
      return state.refused;
    },
    close: () => new Promise((resolve) => { server.closeAllConnections?.(); server.close(resolve); }),
  };
}

// The browser's proxy for everything that is not this machine: it answers nothing useful and
// keeps the address of every try, so a test can fail on it.
export async function refusingProxy() {
  const tried = [];
  const server = createServer((req, res) => {
    tried.push(req.url);
    res.writeHead(403).end();
  });
  server.on('connect', (req, socket) => {
    tried.push(`CONNECT ${req.url}`);
    socket.end('HTTP/1.1 403 Forbidden\r\n\r\n');
  });
  const port = await listen(server);
  return {
    address: `127.0.0.1:${port}`,
    tried,
    close: () => new Promise((resolve) => { server.closeAllConnections?.(); server.close(resolve); }),
  };
}
