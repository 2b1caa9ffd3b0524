#!/usr/bin/env python3
"""Checks the hosts a release is built for. A decorator's program fetches its shop frames from
TEMPLATE_HOST and its pages load pictures from IMAGE_HOST, so each must be a host name or address,
optionally with a port, that reaches a server from any PC: set, and not this machine's loopback
(on a shared PC any other user could answer there).
  release_hosts.py NAME VALUE [NAME VALUE ...]
Prints one line naming the first host that is not fit and exits 1; exits 0 when all are."""
import ipaddress
import re
import socket
import sys

LABEL = r'[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?'
HOST_NAME = re.compile(r'^%s(\.%s)*\.?$' % (LABEL, LABEL))


def split_host(value):
    """(host, port) of 'host', 'host:port', '[v6]' or '[v6]:port'; None when it is none of them."""
    if value.startswith('['):
        match = re.fullmatch(r'\[([0-9A-Fa-f:.]+)\](?::(\d+))?', value)
        return (match.group(1), match.group(2)) if match else None
    host, colon, port = value.partition(':')
    if colon and not port.isdigit():
        return None
    return host, port or None


def is_this_machine(host):
    """Loopback or unspecified, in any spelling a client resolves: 127.1, 0x7f000001, ::1,
    ::ffff:127.0.0.1, localhost and its subdomains."""
    name = host.rstrip('.').lower()
    if name == 'localhost' or name.endswith('.localhost'):
        return True
    try:
        address = ipaddress.ip_address(host)
    except ValueError:
        address = None
        if re.fullmatch(r'[0-9A-Fa-fxX.]+', host):
            try:
                address = ipaddress.IPv4Address(socket.inet_aton(host))
            except OSError:
                return False
    if address is None:
        return False
    if isinstance(address, ipaddress.IPv6Address) and address.ipv4_mapped:
        address = address.ipv4_mapped
    return address.is_loopback or address.is_unspecified


def problem(name, value):
    if not value:
        return ('%s is not set: a release is built for the hosts decorators reach, '
                'e.g. %s=templates.example.com' % (name, name))
    if value.count(':') > 1 and not value.startswith('['):
        try:
            ipaddress.ip_address(value)
        except ValueError:
            return '%s=%s is not a host name or address with an optional :port' % (name, value)
        if not is_this_machine(value):
            return '%s=%s is an IPv6 address: write it in brackets, [%s]' % (name, value, value)
        parts = (value, None)
    else:
        parts = split_host(value)
    if parts is None:
        return '%s=%s is not a host name or address with an optional :port' % (name, value)
    host, port = parts
    if port is not None and not 0 < int(port) < 65536:
        return '%s=%s has no port from 1 to 65535' % (name, value)
    try:
        ipaddress.ip_address(host)
    except ValueError:
        if not HOST_NAME.match(host):
            return '%s=%s is not a host name or address with an optional :port' % (name, value)
    if is_this_machine(host):
        return ("%s=%s is a loopback address: on a decorator's PC it reaches no server"
                % (name, value))
    return None


def main(arguments):
    if not arguments or len(arguments) % 2:
        print('usage: release_hosts.py NAME VALUE [NAME VALUE ...]', file=sys.stderr)
        return 2
    for name, value in zip(arguments[0::2], arguments[1::2]):
        found = problem(name, value)
        if found:
            print(found)
            return 1
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
