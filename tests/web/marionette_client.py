"""A small client of Firefox's Marionette protocol, enough for the page's
tests: no geckodriver is packaged, and Firefox speaks the WebDriver commands
itself over Marionette.

Messages are framed as `LENGTH:JSON`. The server greets first; a command is
`[0, id, name, parameters]` and its answer `[1, id, error, result]`, the error
null or an object with `error` and `message`.
"""

import json
import socket

# The key WebDriver names an element reference by.
ELEMENT = "element-6066-11e4-a52e-4f735466cecf"


class MarionetteError(Exception):
    """A command the browser answered with an error: its WebDriver error
    name (`no such element`, `javascript error`, ...) and message."""

    def __init__(self, name, error):
        self.error = error.get("error", "unknown error")
        super().__init__(f"{name}: {self.error}: {error.get('message', '')}")


class Marionette:
    """One connection to a Marionette server, with its session. Every call
    waits for its answer at most `timeout_s` (a browser that never answers
    fails the test rather than holding it)."""

    def __init__(self, port, timeout_s=60):
        self.sock = socket.create_connection(("127.0.0.1", port), timeout=timeout_s)
        self.buffer = b""
        self.last_id = 0
        hello = self._receive()
        if not isinstance(hello, dict) or hello.get("marionetteProtocol", 0) < 3:
            raise MarionetteError("hello", {"message": f"not a Marionette server: {hello!r}"})

    def _receive(self):
        """The next message, once all its bytes are in."""
        while True:
            length, colon, rest = self.buffer.partition(b":")
            if colon and len(rest) >= int(length):
                self.buffer = rest[int(length):]
                return json.loads(rest[:int(length)])
            self._read()

    def _read(self):
        data = self.sock.recv(65536)
        if not data:
            raise ConnectionError("Marionette closed the connection")
        self.buffer += data

    def call(self, name, parameters=None):
        """Sends command NAME and returns its result; raises MarionetteError
        on the browser's error."""
        self.last_id += 1
        body = json.dumps([0, self.last_id, name, parameters or {}]).encode()
        self.sock.sendall(str(len(body)).encode() + b":" + body)
        while True:
            message = self._receive()
            if message[0] == 1 and message[1] == self.last_id:
                break
        _, _, error, result = message
        if error:
            raise MarionetteError(name, error)
        return result

    def new_session(self, capabilities=None):
        return self.call("WebDriver:NewSession", {"capabilities": {"alwaysMatch": capabilities or {}}})

    def execute(self, script, arguments=()):
        """Runs SCRIPT (a function body that sees `arguments`) in the page;
        its return value, element references as they came."""
        return self.call("WebDriver:ExecuteScript", {"script": script, "args": list(arguments)})["value"]

    def find(self, css):
        """The element reference of the first element matching CSS."""
        return self.call("WebDriver:FindElement", {"using": "css selector", "value": css})["value"]

    def quit(self):
        """Ends the browser; the connection is gone with it."""
        try:
            self.call("Marionette:Quit", {"flags": ["eForceQuit"]})
        except (ConnectionError, OSError):
            pass
        finally:
            self.close()

    def close(self):
        self.sock.close()
