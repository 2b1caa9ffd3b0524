"""The release is built only for hosts a decorator's PC reaches: scripts/package refuses, in one
line naming the variable and before it builds anything, to package without them or for this
machine's own addresses."""
import os
import subprocess
import sys
import tempfile
import unittest

CHECKOUT = os.path.abspath(os.path.join(os.path.dirname(__file__), '..', '..'))
sys.path.insert(0, os.path.join(CHECKOUT, 'src', 'app', 'win32'))
import release_hosts  # noqa: E402


class ReleaseHosts(unittest.TestCase):
    def test_hostsOtherMachinesReach_areAccepted(self):
        for value in ['templates.lingdan.test', 'img.lingdan.test:8080', 'Templates.Example.COM.',
                      '203.0.113.7', '203.0.113.7:80', '[2001:db8::1]', '[2001:db8::1]:8080',
                      '127.example.com', 'localhost.example.com', 'xn--fiq228c.example']:
            with self.subTest(value=value):
                self.assertIsNone(release_hosts.problem('TEMPLATE_HOST', value))

    def test_loopbackInAnySpelling_isRefusedAsLoopback(self):
        for value in ['127.0.0.1:18321', '127.0.0.1', '127.8.9.10:80', '127.1', '0x7f000001',
                      '2130706433', '0177.0.0.1', 'localhost', 'LOCALHOST.:80', 'shop.localhost',
                      '::1', '[::1]:8080', '[0:0:0:0:0:0:0:1]', '::ffff:127.0.0.1',
                      '[::ffff:127.0.0.2]:80', '0.0.0.0', '[::]:80']:
            with self.subTest(value=value):
                self.assertIn('is a loopback address', release_hosts.problem('IMAGE_HOST', value))

    def test_whatIsNoHost_isRefusedAsSuch(self):
        cases = [('', 'IMAGE_HOST is not set'),
                 ('http://templates.example.com/', 'is not a host name or address'),
                 ('templates.example.com/ldxz', 'is not a host name or address'),
                 ('two words', 'is not a host name or address'),
                 ('user@templates.example.com', 'is not a host name or address'),
                 ('templates.example.com:', 'is not a host name or address'),
                 ('templates.example.com:http', 'is not a host name or address'),
                 ('templates.example.com:0', 'has no port from 1 to 65535'),
                 ('templates.example.com:65536', 'has no port from 1 to 65535'),
                 ('-templates.example.com', 'is not a host name or address'),
                 ('2001:db8::1', 'write it in brackets')]
        for value, expected in cases:
            with self.subTest(value=value):
                self.assertIn(expected, release_hosts.problem('IMAGE_HOST', value))


class PackageRefuses(unittest.TestCase):
    def run_package(self, **hosts):
        with tempfile.TemporaryDirectory() as scratch:
            build = os.path.join(scratch, 'build-release-win')
            environment = {key: value for key, value in os.environ.items()
                           if key not in ('TEMPLATE_HOST', 'IMAGE_HOST')}
            environment.update(hosts, LD_PACKAGE_BUILD_DIR=build)
            result = subprocess.run([os.path.join(CHECKOUT, 'scripts', 'package')],
                                    env=environment, capture_output=True, text=True, timeout=60)
            return result, os.path.exists(build)

    def test_withoutRealHosts_refusesInOneLineNamingTheVariable_beforeBuilding(self):
        cases = [
            ({}, 'TEMPLATE_HOST is not set'),
            ({'TEMPLATE_HOST': 'templates.lingdan.test'}, 'IMAGE_HOST is not set'),
            ({'TEMPLATE_HOST': '', 'IMAGE_HOST': 'img.lingdan.test'}, 'TEMPLATE_HOST is not set'),
            ({'TEMPLATE_HOST': '127.0.0.1:18321', 'IMAGE_HOST': 'img.lingdan.test'},
             'TEMPLATE_HOST=127.0.0.1:18321 is a loopback address'),
            ({'TEMPLATE_HOST': 'templates.lingdan.test', 'IMAGE_HOST': 'localhost:18321'},
             'IMAGE_HOST=localhost:18321 is a loopback address'),
            ({'TEMPLATE_HOST': '[::1]:80', 'IMAGE_HOST': 'img.lingdan.test'},
             'TEMPLATE_HOST=[::1]:80 is a loopback address'),
        ]
        for hosts, expected in cases:
            with self.subTest(hosts=hosts):
                result, built = self.run_package(**hosts)
                self.assertEqual(result.returncode, 2)
                self.assertEqual(result.stdout, '')
                lines = result.stderr.splitlines()
                self.assertEqual(len(lines), 1, result.stderr)
                self.assertTrue(lines[0].startswith('scripts/package: ' + expected), lines[0])
                self.assertFalse(built)


if __name__ == '__main__':
    unittest.main()
