#!/usr/bin/env python3
# A static server for a look at the site (script/web serve): the regular files of one folder, by
# their plain names, with the headers the build wrote for static hosts (_headers) and the
# compressed copy a browser takes.
#   serve.py SITE HOST PORT     (PORT 0: any free port; the address is printed once it listens)
#
# On a shop's network it keeps answering whoever asks while other connections are idle or slow:
# one thread runs every connection, each waits a bounded time for its request and for its
# answer to be taken, and when the open files would run out, the connection that has waited
# longest for a request is closed to make room for a new one.
import asyncio
import collections
import errno
import os
import re
import resource
import socket
import stat
import sys
import time

HEAD_WAIT = 10  # s for a request's head, from the connection or the previous answer
SEND_WAIT = 30  # s for a client to take an answer
HEAD_LIMIT = 16384  # bytes of a request's head
SPARE_FILES = 64  # open files kept for the files served and the connections being closed

TYPES = {".html": "text/html; charset=utf-8", ".css": "text/css; charset=utf-8",
         ".js": "text/javascript; charset=utf-8", ".wasm": "application/wasm",
         ".webmanifest": "application/manifest+json", ".svg": "image/svg+xml",
         ".png": "image/png", ".woff2": "font/woff2", ".txt": "text/plain; charset=utf-8"}
CODINGS = (("br", ".br"), ("gzip", ".gz"))  # by preference, where a client weighs them the same
REASONS = {200: "OK", 400: "Bad Request", 404: "Not Found", 405: "Method Not Allowed",
           431: "Request Header Fields Too Large", 505: "HTTP Version Not Supported"}


def read_rules(root):
    """_headers: path or "/*" → [(header, value)]."""
    rules, current = {}, None
    with open(os.path.join(root, "_headers"), encoding="utf-8") as f:
        for line in f:
            if line.startswith("/"):
                current = rules.setdefault(line.strip(), [])
            elif line.strip() and current is not None:
                name, value = line.strip().split(":", 1)
                current.append((name.strip(), value.strip()))
    return rules


def weights(accept_encoding):
    """The weight a client gives each content coding, by lower-case name ("*" for the others). A
    weight it does not write as HTTP does (0 to 1, at most three decimals) is a refusal."""
    found = {}
    for part in accept_encoding.split(","):
        name, *params = [p.strip() for p in part.split(";")]
        if not name:
            continue
        weight = 1.0
        for p in params:
            key, _, value = p.partition("=")
            if key.strip().lower() == "q":
                value = value.strip()
                weight = float(value) if re.fullmatch(r"0(\.[0-9]{0,3})?|1(\.0{0,3})?", value) else 0.0
        found[name.lower()] = weight
    return found


def choose_coding(accept_encoding, has_copy):
    """The coding of the copy to send, None for the file itself: the one the client weighs most of
    those it takes (weight above 0) that the site has a copy in."""
    w = weights(accept_encoding)
    best, best_weight = None, 0.0
    for coding, suffix in CODINGS:
        weight = w.get(coding, w.get("*", 0.0))
        if weight > best_weight and has_copy(suffix):
            best, best_weight = coding, weight
    return best


class Site:
    def __init__(self, root):
        self.root = root
        self.dir = os.open(root, os.O_RDONLY | os.O_DIRECTORY)
        self.rules = read_rules(root)

    def read(self, name):
        """The bytes of the regular file `name` directly in the site's folder, or None: a link is
        not followed (out of the folder or within it), and a folder, device or pipe is no file."""
        try:
            fd = os.open(name, os.O_RDONLY | os.O_NOFOLLOW | os.O_NONBLOCK | os.O_CLOEXEC,
                         dir_fd=self.dir)
        except OSError:
            return None
        try:
            if not stat.S_ISREG(os.fstat(fd).st_mode):
                return None
            with os.fdopen(fd, "rb", closefd=False) as f:
                return f.read()
        finally:
            os.close(fd)

    def is_file(self, name):
        try:
            return stat.S_ISREG(os.stat(name, dir_fd=self.dir, follow_symlinks=False).st_mode)
        except OSError:
            return False

    def answer(self, method, target, accept_encoding):
        """(status, headers, body) for a GET or HEAD of `target`."""
        path = target.split("?", 1)[0].split("#", 1)[0]
        name = "index.html" if path == "/" else path[1:]
        headers = dict(self.rules.get("/*", []))
        data = None
        # Only the folder's own files, by their plain names.
        if re.fullmatch(r"[A-Za-z0-9][A-Za-z0-9._-]*", name) and name != "_headers":
            coding = choose_coding(accept_encoding, lambda suffix: self.is_file(name + suffix))
            suffix = dict(CODINGS).get(coding, "")
            data = self.read(name + suffix)
            if data is None and coding:  # the copy went since it was looked at
                coding, data = None, self.read(name)
        if data is None:
            headers["Content-Type"] = "text/plain; charset=utf-8"
            return 404, headers, b"Not found\n"
        headers.update(self.rules.get(path, []))
        headers.setdefault("Content-Type", TYPES.get(os.path.splitext(name)[1], "application/octet-stream"))
        if coding:
            headers["Content-Encoding"] = coding
        if any(self.is_file(name + s) for _, s in CODINGS):
            headers["Vary"] = "Accept-Encoding"
        return 200, headers, data


class Server:
    def __init__(self, site):
        self.site = site
        soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
        if soft != hard:
            resource.setrlimit(resource.RLIMIT_NOFILE, (hard, hard))
            soft = hard
        self.capacity = max(8, soft - SPARE_FILES)  # connections open at once
        self.open = 0
        self.paused = False
        # The connections waiting for a request, the longest waiting first: socket → its task.
        self.waiting = collections.OrderedDict()

    def listen(self, host, port):
        family = socket.AF_INET6 if ":" in host else socket.AF_INET
        self.sock = socket.socket(family, socket.SOCK_STREAM)
        self.sock.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        self.sock.bind((host, port))
        self.sock.listen(socket.SOMAXCONN)
        self.sock.setblocking(False)
        asyncio.get_running_loop().add_reader(self.sock, self.accept)
        return self.sock.getsockname()[1]

    def pause(self, seconds=None):
        """Takes no connection until one ends, or for `seconds`."""
        loop = asyncio.get_running_loop()
        if not self.paused:
            self.paused = True
            loop.remove_reader(self.sock)
        if seconds is not None:
            loop.call_later(seconds, self.resume)

    def resume(self):
        if self.paused:
            self.paused = False
            asyncio.get_running_loop().add_reader(self.sock, self.accept)

    def accept(self):
        # A few at a time, so that the connections closed to make room have let their files go
        # (a closed socket's file is freed on the loop's next turn) before more are taken.
        for _ in range(SPARE_FILES // 2):
            if self.open >= self.capacity:
                if not self.waiting:
                    self.pause()  # every connection is being answered: the new ones wait their turn
                    return
                sock, task = self.waiting.popitem(last=False)
                task.cancel()
                self.open -= 1
            try:
                conn, address = self.sock.accept()
            except BlockingIOError:
                return
            except OSError as e:
                if e.errno == errno.ECONNABORTED:
                    continue  # the client gave up before it was taken
                self.pause(0.1)  # out of files (other than the connections') or memory
                return
            self.open += 1
            conn.setblocking(False)
            task = asyncio.get_running_loop().create_task(self.connection(conn, address[0]))
            # Closed however the task ends, even when it is closed to make room before it has run.
            task.add_done_callback(lambda _, conn=conn: conn.close())
            self.waiting[conn] = task

    async def connection(self, conn, peer):
        counted = True
        writer = None
        try:
            reader, writer = await asyncio.open_connection(sock=conn, limit=HEAD_LIMIT)
            writer.transport.set_write_buffer_limits(high=0)  # so that a drain is the whole answer
            while True:
                self.waiting[conn] = asyncio.current_task()
                self.waiting.move_to_end(conn)
                try:
                    head = await asyncio.wait_for(reader.readuntil(b"\r\n\r\n"), HEAD_WAIT)
                except asyncio.LimitOverrunError:
                    await self.send(writer, 431, None, b"", False)
                    return
                except (asyncio.IncompleteReadError, asyncio.TimeoutError, ConnectionError):
                    return
                self.waiting.pop(conn, None)
                if not await self.request(writer, head, peer):
                    return
        except asyncio.CancelledError:
            counted = False  # closed to make room; no longer counted
        except (ConnectionError, asyncio.TimeoutError):
            pass
        finally:
            self.waiting.pop(conn, None)
            if counted:
                self.open -= 1
            # Every answer has been taken by the system whole (the transport buffers nothing).
            if writer is not None:
                writer.transport.abort()
            else:
                conn.close()
            if self.paused and self.open < self.capacity:
                self.resume()

    async def request(self, writer, head, peer):
        """Answers one request; whether the connection may take another."""
        lines = head.decode("latin-1").split("\r\n")
        parts = lines[0].split(" ")
        fields = {}
        for line in lines[1:]:
            if line:
                name, colon, value = line.partition(":")
                if not colon or not name or name != name.strip():
                    await self.send(writer, 400, None, b"", False)
                    return False
                key = name.lower()
                fields[key] = f"{fields[key]}, {value.strip()}" if key in fields else value.strip()
        if len(parts) != 3 or not parts[1].startswith("/"):
            await self.send(writer, 400, None, b"", False)
            return False
        method, target, version = parts
        if version not in ("HTTP/1.0", "HTTP/1.1"):
            await self.send(writer, 505, None, b"", False)
            return False
        tokens = [t.strip().lower() for t in fields.get("connection", "").split(",")]
        again = (version == "HTTP/1.1" and "close" not in tokens) or \
                (version == "HTTP/1.0" and "keep-alive" in tokens)
        # A body is not read, so nothing more can be told apart on this connection.
        if fields.get("content-length", "0").strip() != "0" or "transfer-encoding" in fields:
            again = False
        if method not in ("GET", "HEAD"):
            status, headers, body = 405, dict(self.site.rules.get("/*", [])), b""
            headers["Allow"] = "GET, HEAD"
        else:
            status, headers, body = self.site.answer(method, target, fields.get("accept-encoding", ""))
        print(f'{peer} "{method} {target[:200]} {version}" {status}', file=sys.stderr, flush=True)
        await self.send(writer, status, headers, body if method != "HEAD" else b"", again,
                        len(body))
        return again

    async def send(self, writer, status, headers, body, again, length=None):
        head = [f"HTTP/1.1 {status} {REASONS[status]}",
                f"Date: {time.strftime('%a, %d %b %Y %H:%M:%S GMT', time.gmtime())}"]
        if headers is None:
            headers = dict(self.site.rules.get("/*", []))
        head += [f"{k}: {v}" for k, v in headers.items()]
        head.append(f"Content-Length: {len(body) if length is None else length}")
        if not again:
            head.append("Connection: close")
        writer.write(("\r\n".join(head) + "\r\n\r\n").encode("latin-1") + body)
        await asyncio.wait_for(writer.drain(), SEND_WAIT)


async def main(root, host, port):
    server = Server(Site(root))
    bound = server.listen(host, port)
    shown = f"[{host}]" if ":" in host else host
    print(f"Serving {root} on http://{shown}:{bound}/", flush=True)
    await asyncio.Event().wait()


if __name__ == "__main__":
    try:
        asyncio.run(main(sys.argv[1], sys.argv[2], int(sys.argv[3])))
    except KeyboardInterrupt:
        pass
