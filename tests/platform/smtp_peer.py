#!/usr/bin/python3
"""A real SMTP server on 127.0.0.1 for the mail tests (aiosmtpd).

It listens on a port the system picks, prints "PORT <n>" on one line, and runs
until its standard input closes. Every message it accepts is written to the
folder as one JSON file, parsed by Python's own e-mail reader, so the tests read
what an independent mail program makes of the message. Every login attempt is
recorded the same way.
"""

import argparse
import asyncio
import email
import email.policy
import email.utils
import json
import logging
import os
import ssl
import sys

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword


def save(folder, prefix, record):
    names = [n for n in os.listdir(folder) if n.startswith(prefix)]
    path = os.path.join(folder, "%s-%d.json" % (prefix, len(names) + 1))
    with open(path + ".part", "w", encoding="utf-8") as f:
        json.dump(record, f)
    os.replace(path + ".part", path)


class Handler:
    def __init__(self, args):
        self.args = args

    async def handle_RCPT(self, server, session, envelope, address, options):
        if self.args.reject_rcpt:
            return self.args.reject_rcpt
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        if self.args.reject_data:
            return self.args.reject_data
        raw = envelope.original_content
        parsed = email.message_from_bytes(raw, policy=email.policy.default)
        date = None
        if parsed["Date"]:
            try:
                date = email.utils.parsedate_to_datetime(parsed["Date"]).timestamp()
            except (TypeError, ValueError):
                date = None
        save(self.args.folder, "message", {
            "mail_from": envelope.mail_from,
            "rcpt_tos": envelope.rcpt_tos,
            "tls": server.transport.get_extra_info("ssl_object") is not None,
            "login": session.auth_data.login.decode() if session.auth_data else None,
            "raw": raw.decode("utf-8", "replace"),
            "longest_line": max(len(line) for line in raw.split(b"\r\n")),
            "bare_line_feeds": raw.replace(b"\r\n", b"").count(b"\n"),
            "headers": [[k, str(v)] for k, v in parsed.items()],
            "subject": str(parsed["Subject"]),
            "date": date,
            "content_type": parsed.get_content_type(),
            "charset": parsed.get_content_charset(),
            "body": parsed.get_content(),
        })
        return "250 Message accepted for delivery"


class Silent(asyncio.Protocol):
    """Accepts a connection and never says a word."""

    def connection_made(self, transport):
        self.transport = transport


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--folder", required=True)
    p.add_argument("--tls", choices=["none", "starttls", "implicit"], default="none")
    p.add_argument("--cert")
    p.add_argument("--key")
    p.add_argument("--user", help="the one login the server accepts")
    p.add_argument("--password")
    p.add_argument("--auth-without-tls", action="store_true",
                   help="offer AUTH on a plain connection too")
    p.add_argument("--reject-rcpt", help="the reply to every RCPT TO, e.g. '550 No such user'")
    p.add_argument("--reject-data", help="the reply at the end of every message")
    p.add_argument("--silent", action="store_true", help="accept connections and never answer")
    args = p.parse_args()
    # The failures the tests provoke on purpose are no news.
    logging.getLogger("mail.log").setLevel(logging.CRITICAL)

    context = None
    if args.tls != "none":
        context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        context.load_cert_chain(args.cert, args.key)

    def authenticate(server, session, envelope, mechanism, auth_data):
        ok = (isinstance(auth_data, LoginPassword)
              and auth_data.login.decode() == args.user
              and auth_data.password.decode() == args.password)
        save(args.folder, "login", {
            "login": auth_data.login.decode() if isinstance(auth_data, LoginPassword) else None,
            "tls": server.transport.get_extra_info("ssl_object") is not None,
            "accepted": ok,
        })
        return AuthResult(success=ok, handled=False, auth_data=auth_data)

    loop = asyncio.new_event_loop()
    asyncio.set_event_loop(loop)

    def protocol():
        if args.silent:
            return Silent()
        return SMTP(Handler(args), hostname="peer.test", loop=loop,
                    tls_context=context if args.tls == "starttls" else None,
                    # aiosmtpd counts only STARTTLS as TLS for AUTH
                    auth_require_tls=not args.auth_without_tls and args.tls != "implicit",
                    authenticator=authenticate)

    server = loop.run_until_complete(loop.create_server(
        protocol, "127.0.0.1", 0, ssl=context if args.tls == "implicit" else None))
    print("PORT %d" % server.sockets[0].getsockname()[1], flush=True)

    def stdin_closed():
        if not sys.stdin.buffer.read1(4096):
            loop.stop()

    loop.add_reader(sys.stdin.fileno(), stdin_closed)
    loop.run_forever()
    server.close()


if __name__ == "__main__":
    main()
