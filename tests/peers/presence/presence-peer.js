// The presence server for tests and local play: Socket.IO on 127.0.0.1, websocket transport only.
//   node presence-peer.js [--port N] [--key KEY] [--warning TEXT]
// Prints "presence-peer listening on http://127.0.0.1:PORT" once it listens.
// Players announce themselves with "user-online" and one text, their id. Every change of the number
// of players online goes to everyone as "connected-users-count" with the number as text. A second
// connection announcing an id that is already online gets "reject-connection" and is dropped. Empty
// ids are never taken as an identity: two fresh installs must not reject each other.
// Control, for tests: GET /control/warn?text=T (a warning to everyone), /control/drop (closes every
// connection's transport, so clients reconnect), /control/stats (what the peer saw, as JSON).
"use strict";
const http = require("http");
const { Server } = require("socket.io");

function option(name, fallback) {
  const i = process.argv.indexOf(name);
  return i >= 0 && i + 1 < process.argv.length ? process.argv[i + 1] : fallback;
}

const port = Number(option("--port", "0"));
const key = option("--key", "SHARED_KEY_HERE");
const greeting = option("--warning", "");

const online = new Map(); // id -> socket id
const stats = { connections: 0, announcements: [], refusedKeys: 0, rejections: 0 };

const server = http.createServer((req, res) => {
  const url = new URL(req.url, "http://127.0.0.1");
  res.setHeader("Content-Type", "application/json");
  if (url.pathname === "/control/warn") {
    io.emit("receive-warning", url.searchParams.get("text") || "");
    res.end("{}");
  } else if (url.pathname === "/control/drop") {
    for (const [, socket] of io.of("/").sockets) socket.conn.close();
    res.end("{}");
  } else if (url.pathname === "/control/stats") {
    res.end(JSON.stringify({ ...stats, online: online.size }));
  } else {
    res.statusCode = 404;
    res.end("{}");
  }
});

const io = new Server(server, { transports: ["websocket"], serveClient: false });

io.use((socket, next) => {
  if (socket.handshake.query.key === key) return next();
  stats.refusedKeys++;
  next(new Error("wrong key"));
});

function broadcastCount() {
  io.emit("connected-users-count", String(online.size));
}

io.on("connection", (socket) => {
  stats.connections++;
  let announced = null;
  socket.on("user-online", (id) => {
    stats.announcements.push(typeof id === "string" ? id : null);
    if (typeof id !== "string" || id === "") {
      socket.emit("connected-users-count", String(online.size));
      return;
    }
    const holder = online.get(id);
    if (holder !== undefined && holder !== socket.id) {
      stats.rejections++;
      socket.emit("reject-connection");
      setTimeout(() => socket.disconnect(true), 50);
      return;
    }
    announced = id;
    online.set(id, socket.id);
    broadcastCount();
    if (greeting !== "") socket.emit("receive-warning", greeting);
  });
  socket.on("disconnect", () => {
    if (announced !== null && online.get(announced) === socket.id) {
      online.delete(announced);
      broadcastCount();
    }
  });
});

server.listen(port, "127.0.0.1", () => {
  console.log(`presence-peer listening on http://127.0.0.1:${server.address().port}`);
});
process.on("SIGTERM", () => process.exit(0));
