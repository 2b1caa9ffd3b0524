"""The template server as it is deployed: scripts/serve-templates runs Debian's nginx with the
shipped server block on a copy of the build's served folder, on a loopback port, as an unprivileged
user when the tests run as root. The program's own HTTP client and a plain HTTP/1.0 client ask it
for what a decorator's program and browser ask for.

Environment (set by CMake):
  LD_SERVE_TEMPLATES  scripts/serve-templates
  LD_SERVED_DIR       the build's served folder
  LD_FETCH_URL        ld_fetch_url: fetches a URL with the backend's client into a file
  LD_FETCH_EMULATOR   what runs it ('|' between words), empty for a native program
"""
import os
import shutil
import signal
import socket
import subprocess
import tempfile
import time
import unittest

SERVE_TEMPLATES = os.environ['LD_SERVE_TEMPLATES']
SERVED_DIR = os.environ['LD_SERVED_DIR']
FETCH_URL = os.environ['LD_FETCH_URL']
FETCH_EMULATOR = [word for word in os.environ.get('LD_FETCH_EMULATOR', '').split('|') if word]

FRAMES = ['/ldxz/lddmylq/jsb.txt', '/ldxz/lddmylq/tmb.txt']
STYLE_SHEET = '/ldxz/lddmylq/ld.css'
HEADER_IMAGE = '/bao/uploaded/i3/TB18PFyGXXXXXXDapXXSutbFXXX.jpg'
SECRET = b'a file beside the served folder, never to be served\n'
NOBODY = 65534


def served_bytes(path):
    with open(os.path.join(SERVED_DIR, path.lstrip('/')), 'rb') as served:
        return served.read()


def free_port():
    with socket.socket() as probe:
        probe.bind(('127.0.0.1', 0))
        return probe.getsockname()[1]


def port_answers(port):
    with socket.socket() as probe:
        probe.settimeout(0.5)
        return probe.connect_ex(('127.0.0.1', port)) == 0


def get(port, path, headers=(), version='1.0'):
    """A bare GET, by default HTTP/1.0 as the program sends it; a browser's HTTP/1.1 one must ask
    for the connection to close. Returns (status, lower-case fields, body)."""
    request = 'GET %s HTTP/%s\r\nHost: templates.lingdan.test\r\nAccept: */*\r\n' % (path, version)
    request += ''.join('%s: %s\r\n' % field for field in headers) + '\r\n'
    answer = b''
    with socket.create_connection(('127.0.0.1', port), timeout=10) as connection:
        connection.sendall(request.encode('latin-1'))
        while True:
            chunk = connection.recv(65536)
            if not chunk:
                break
            answer += chunk
    head, _, body = answer.partition(b'\r\n\r\n')
    lines = head.decode('latin-1').split('\r\n')
    fields = {}
    for line in lines[1:]:
        name, _, value = line.partition(':')
        fields[name.strip().lower()] = value.strip()
    return int(lines[0].split()[1]), fields, body


class ServedTemplates:
    """serve-templates on a scratch copy of the served folder, with a file beside that folder and a
    link inside it pointing at that file. When the tests run as root the server runs as nobody from
    copies of the script and the server block, so the checkout's own permissions do not matter."""

    def __init__(self):
        self.as_nobody = os.geteuid() == 0
        # nobody must reach the scratch folder: /tmp is open to all, a TMPDIR may not be.
        self.scratch = tempfile.mkdtemp(prefix='ld-nginx-test.',
                                        dir='/tmp' if self.as_nobody else None)
        os.chmod(self.scratch, 0o755)
        self.served = os.path.join(self.scratch, 'served')
        shutil.copytree(SERVED_DIR, self.served)
        self.secret = os.path.join(self.scratch, 'secret.txt')
        with open(self.secret, 'wb') as secret:
            secret.write(SECRET)
        os.symlink(self.secret, os.path.join(self.served, 'ldxz', 'lddmylq', 'link.txt'))
        checkout = os.path.dirname(os.path.dirname(os.path.abspath(SERVE_TEMPLATES)))
        tools = os.path.join(self.scratch, 'tools')
        os.makedirs(os.path.join(tools, 'scripts'))
        os.makedirs(os.path.join(tools, 'server', 'nginx'))
        shutil.copy(SERVE_TEMPLATES, os.path.join(tools, 'scripts'))
        shutil.copy(os.path.join(checkout, 'server', 'nginx', 'lingdan-templates.conf'),
                    os.path.join(tools, 'server', 'nginx'))
        self.runtime_parent = os.path.join(self.scratch, 'run')
        os.mkdir(self.runtime_parent)
        self.log_paths = [os.path.join(self.scratch, name) for name in ('access.log', 'nginx.log')]
        for path in self.log_paths:
            open(path, 'wb').close()
        if self.as_nobody:
            for path in [self.runtime_parent] + self.log_paths:
                os.chown(path, NOBODY, NOBODY)
        self.port = free_port()
        command = [os.path.join(tools, 'scripts', 'serve-templates'), str(self.port)]
        if self.as_nobody:
            command = ['setpriv', '--reuid=%d' % NOBODY, '--regid=%d' % NOBODY,
                       '--clear-groups', '--'] + command
        environment = dict(os.environ, LD_SERVER_DIR=self.served, TMPDIR=self.runtime_parent)
        self.logs = [open(path, 'ab') for path in self.log_paths]
        self.process = subprocess.Popen(command, env=environment, stdin=subprocess.DEVNULL,
                                        stdout=self.logs[0], stderr=self.logs[1],
                                        start_new_session=True)
        deadline = time.monotonic() + 20
        while not port_answers(self.port):
            if self.process.poll() is not None or time.monotonic() > deadline:
                self.stop()
                raise AssertionError('serve-templates did not start: ' + self.nginx_log())
            time.sleep(0.05)

    def nginx_log(self):
        with open(self.log_paths[1], 'rb') as log:
            return log.read().decode('utf-8', 'replace')

    def stop(self):
        """Asks the script to end as Ctrl-C would; returns its exit status (None: it hung)."""
        status = None
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
        try:
            status = self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            os.killpg(self.process.pid, signal.SIGKILL)
            self.process.wait()
        for log in self.logs:
            log.close()
        return status

    def remove(self):
        shutil.rmtree(self.scratch, ignore_errors=True)


class NginxServesTheTemplates(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = ServedTemplates()

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()
        cls.server.remove()

    def url(self, path):
        return 'http://127.0.0.1:%d%s' % (self.server.port, path)

    def test_bothFrames_reachTheProgramsOwnClient_byteForByte(self):
        for path in FRAMES:
            with self.subTest(path=path):
                output = os.path.join(self.server.scratch, os.path.basename(path) + '.fetched')
                fetched = subprocess.run(FETCH_EMULATOR + [FETCH_URL, self.url(path), output],
                                         cwd=self.server.scratch, stdin=subprocess.DEVNULL,
                                         capture_output=True, timeout=180)
                self.assertEqual(fetched.returncode, 0, fetched.stderr)
                with open(output, 'rb') as received:
                    body = received.read()
                self.assertGreater(len(body), 1000)
                self.assertEqual(body, served_bytes(path))

    def test_eachServedFile_comesWhole_withItsTypeAndValidators(self):
        cases = [(FRAMES[0], 'text/plain; charset=gbk'), (FRAMES[1], 'text/plain; charset=gbk'),
                 (STYLE_SHEET, 'text/css; charset=gbk'), (HEADER_IMAGE, 'image/jpeg')]
        for path, content_type in cases:
            # The program asks for nothing over HTTP/1.0; a browser asks for compression over 1.1.
            askers = [('1.0', []),
                      ('1.1', [('Accept-Encoding', 'gzip, deflate'), ('Connection', 'close')])]
            for version, headers in askers:
                with self.subTest(path=path, version=version):
                    status, fields, body = get(self.server.port, path, headers, version)
                    self.assertEqual(status, 200)
                    self.assertEqual(body, served_bytes(path))
                    self.assertEqual(fields.get('content-type'), content_type)
                    self.assertNotIn('content-encoding', fields)
                    self.assertIn('etag', fields)
                    self.assertIn('last-modified', fields)

    def test_aBrowserThatHoldsAFile_isToldItIsUnchanged(self):
        for path in (STYLE_SHEET, HEADER_IMAGE):
            _, fields, _ = get(self.server.port, path)
            validators = [('If-None-Match', fields['etag']),
                          ('If-Modified-Since', fields['last-modified'])]
            for validator in validators:
                with self.subTest(path=path, validator=validator[0]):
                    status, _, body = get(self.server.port, path, [validator])
                    self.assertEqual(status, 304)
                    self.assertEqual(body, b'')
            with self.subTest(path=path, validator='a stale ETag'):
                status, _, body = get(self.server.port, path,
                                             [('If-None-Match', '"stale"')])
                self.assertEqual(status, 200)
                self.assertEqual(body, served_bytes(path))

    def test_foldersLinksAndPathsOutOfTheServedFolder_areRefused(self):
        cases = [
            ('/', 404), ('/ldxz/', 404), ('/ldxz/lddmylq', 404), ('/ldxz/lddmylq/', 404),
            ('/nothing.txt', 404), ('/ldxz/lddmylq/jsb.txt/', 404),
            ('/ldxz/lddmylq/link.txt', 404),
            ('/../secret.txt', 400), ('/ldxz/../../secret.txt', 400),
            ('/%2e%2e/secret.txt', 400), ('/ldxz/lddmylq/%2E%2E/%2E%2E/%2e%2e/secret.txt', 400),
        ]
        for path, expected in cases:
            with self.subTest(path=path):
                status, _, body = get(self.server.port, path)
                self.assertEqual(status, expected)
                self.assertNotIn(SECRET, body)
                self.assertNotIn(b'jsb.txt', body)


class ServeTemplatesEnds(unittest.TestCase):
    def test_aStoppedServer_freesItsPort_andLeavesNoRuntimeFilesBehind(self):
        server = ServedTemplates()
        try:
            self.assertEqual(get(server.port, FRAMES[0])[0], 200)
            self.assertEqual(len(os.listdir(server.runtime_parent)), 1)
            status = server.stop()
            self.assertIsNotNone(status, 'serve-templates did not end on SIGTERM')
            self.assertFalse(port_answers(server.port))
            self.assertEqual(os.listdir(server.runtime_parent), [])
        finally:
            server.stop()
            server.remove()


if __name__ == '__main__':
    unittest.main()
