#!/usr/bin/env python3
"""scripts/setup while another package manager holds the package system's locks.

apt's own configuration (APT_CONFIG) points it at a package system of this test's
own: an empty lists folder, a dpkg status that holds one package, no sources, no
configuration parts. A process of the test holds the lists' lock and dpkg's
frontend lock with fcntl, as apt does (flock would not stop apt). A stand-in
dpkg-query tells setup that package is missing, and a stand-in sudo runs the
command as it is, so nothing needs root and the machine's own package state is
never read or written by apt.
"""

import os
import subprocess
import sys
import tempfile
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SETUP = os.path.join(HERE, "..", "..", "scripts", "setup")
PACKAGE = "cmake"  # one of setup's packages; the status below has it installed

# Holds an fcntl lock on each file named; "release <file>" on its input lets one go.
HOLDER = r"""
import fcntl, sys
held = {}
for path in sys.argv[1:]:
    f = open(path, "a")
    fcntl.lockf(f, fcntl.LOCK_EX | fcntl.LOCK_NB)
    held[path] = f
print("held", flush=True)
for line in sys.stdin:
    held.pop(line.split(" ", 1)[1].strip()).close()
    print("released", flush=True)
"""


class SetupWaitsForLocks(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory(prefix="setup-locks-")
        d = self.dir.name
        for sub in ("lists/partial", "dpkg", "state", "cache/archives/partial", "parts", "sources.d", "log", "bin"):
            os.makedirs(os.path.join(d, sub))
        self.lists_lock = os.path.join(d, "lists", "lock")
        self.frontend_lock = os.path.join(d, "dpkg", "lock-frontend")
        with open(os.path.join(d, "dpkg", "status"), "w") as f:
            f.write(f"Package: {PACKAGE}\nStatus: install ok installed\nPriority: optional\n"
                    "Architecture: all\nVersion: 1.0\nMaintainer: Test <test@example.org>\n"
                    "Description: stands in for the real package\n\n")
        open(os.path.join(d, "sources.list"), "w").close()
        with open(os.path.join(d, "apt.conf"), "w") as f:
            f.write(f'Dir::Etc::parts "{d}/parts/";\nDir::Etc::sourcelist "{d}/sources.list";\n'
                    f'Dir::Etc::sourceparts "{d}/sources.d/";\nDir::State "{d}/state/";\n'
                    f'Dir::State::Lists "{d}/lists/";\nDir::State::status "{d}/dpkg/status";\n'
                    f'Dir::Cache "{d}/cache/";\nDir::Log "{d}/log/";\n')
        stand_ins = {
            # setup asks for the packages' status: every one is installed but PACKAGE.
            "dpkg-query": "#!/bin/sh\nfor p; do case $p in -*) ;; " + PACKAGE + ") ;; "
                          "*) printf '%s\\tinstall ok installed\\n' \"$p\" ;; esac; done\n",
            "sudo": '#!/bin/sh\nexec "$@"\n',
        }
        for name, text in stand_ins.items():
            path = os.path.join(d, "bin", name)
            with open(path, "w") as f:
                f.write(text)
            os.chmod(path, 0o755)
        self.env = dict(os.environ, APT_CONFIG=os.path.join(d, "apt.conf"),
                        PATH=os.path.join(d, "bin") + os.pathsep + os.environ["PATH"], LC_ALL="C")
        self.holder = None

    def tearDown(self):
        self.stop_holder()
        self.dir.cleanup()

    def stop_holder(self):
        if self.holder:
            self.holder.kill()
            self.holder.communicate()
            self.holder = None

    def hold(self, *locks):
        self.holder = subprocess.Popen([sys.executable, "-c", HOLDER, *locks], stdin=subprocess.PIPE,
                                       stdout=subprocess.PIPE, text=True)
        self.assertEqual(self.holder.stdout.readline().strip(), "held")
        with open(f"/proc/{self.holder.pid}/comm") as f:
            return f"process {self.holder.pid} ({f.read().strip()})"

    def release(self, lock):
        self.holder.stdin.write(f"release {lock}\n")
        self.holder.stdin.flush()
        self.assertEqual(self.holder.stdout.readline().strip(), "released")

    def start_setup(self, wait_seconds):
        env = dict(self.env, VENDREL_SETUP_WAIT=str(wait_seconds))
        return subprocess.Popen(["bash", SETUP], env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)

    def read_until(self, setup, words):
        """setup's output lines up to the first holding every one of words."""
        lines = []
        for line in setup.stdout:
            lines.append(line)
            if all(w in line for w in words):
                return line
        self.fail(f"setup never said {words}; it said:\n{''.join(lines)}{setup.stderr.read()}")

    def test_waits_for_each_lock_and_then_installs(self):
        holder = self.hold(self.lists_lock, self.frontend_lock)
        setup = self.start_setup(60)
        try:
            # The list update waits for the lists' lock, naming the process that holds it...
            self.read_until(setup, ["waiting up to 60 seconds", self.lists_lock, holder])
            time.sleep(3)
            self.assertIsNone(setup.poll(), "setup stopped while the lists' lock was held")
            self.release(self.lists_lock)
            # ...then the install waits for dpkg's lock.
            self.read_until(setup, ["waiting up to 60 seconds", self.frontend_lock, holder])
            time.sleep(3)
            self.assertIsNone(setup.poll(), "setup stopped while dpkg's lock was held")
            self.release(self.frontend_lock)
            out, err = setup.communicate(timeout=60)
            self.assertEqual(setup.returncode, 0, out + err)
            self.assertNotIn("gave up", out + err)
        finally:
            if setup.poll() is None:
                setup.kill()
                setup.communicate()

    def test_gives_up_past_the_wait_naming_the_lock(self):
        for lock, what in ((self.lists_lock, "package lists' lock"), (self.frontend_lock, "package system's lock")):
            with self.subTest(lock=lock):
                holder = self.hold(lock)
                began = time.monotonic()
                setup = self.start_setup(4)
                out, err = setup.communicate(timeout=120)
                took = time.monotonic() - began
                self.assertNotEqual(setup.returncode, 0, out + err)
                self.assertGreaterEqual(took, 4, "setup did not wait before it failed")
                self.assertIn(f"setup: gave up after 4 seconds: the {what} {lock} is still held by {holder}; "
                              "run scripts/setup again once it has finished.", err)
                self.assertIn(f"waiting up to 4 seconds for the {what} {lock}, held by {holder}...", out)
                self.stop_holder()

    def test_another_failure_is_not_waited_for(self):
        # Nothing holds a lock, and the package is not to be had: setup fails at once, with apt's words.
        with open(os.path.join(self.dir.name, "dpkg", "status"), "w"):
            pass
        began = time.monotonic()
        setup = self.start_setup(60)
        out, err = setup.communicate(timeout=60)
        self.assertEqual(setup.returncode, 100, out + err)
        self.assertLess(time.monotonic() - began, 30)
        self.assertIn(f"Unable to locate package {PACKAGE}", err)
        self.assertNotIn("waiting", out)


if __name__ == "__main__":
    unittest.main(verbosity=2)
