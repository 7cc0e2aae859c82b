# A package server for the update page's tests, on 127.0.0.1 only: serves the folder given
# (its index.html in place of a listing where there is one) and, under /slow/, a listing
# whose second half comes five seconds after the first. Writes the port it listens on to
# the file given, then serves until it is killed.
import http.server
import socketserver
import sys
import time

folder, port_file = sys.argv[1], sys.argv[2]


class Handler(http.server.SimpleHTTPRequestHandler):
    def __init__(self, *args, **kwargs):
        super().__init__(*args, directory=folder, **kwargs)

    def log_message(self, *args):
        pass

    def do_GET(self):
        if '/slow/' not in self.path:
            return super().do_GET()
        self.send_response(200)
        self.send_header('Content-Type', 'text/html')
        self.end_headers()
        self.wfile.write(b'<html><body><a href="early.zip">early.zip</a>\n' + b' ' * 4096)
        self.wfile.flush()
        time.sleep(5)
        try:
            self.wfile.write(b'<a href="late.zip">late.zip</a></body></html>')
        except OSError:
            pass


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True


with Server(('127.0.0.1', 0), Handler) as server:
    with open(port_file + '.tmp', 'w') as out:
        out.write(str(server.server_address[1]))
    import os
    os.replace(port_file + '.tmp', port_file)
    server.serve_forever()
