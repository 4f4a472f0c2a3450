"""Test certificates for the loopback fake service, made with the openssl CLI.

make_certs(directory) creates (once; existing files are kept):
  ca.crt / ca.key                 the test CA that clients are told to trust
  good.crt / good.key             server certificate for 127.0.0.1 and localhost
  expired.crt / expired.key       same names, signed by the test CA, validity in the past
  wronghost.crt / wronghost.key   signed by the test CA for another host name only
  untrusted.crt / untrusted.key   right names, signed by a CA nobody trusts
Keys are RSA-2048: the client checks two signatures at every full
handshake (the CA's on the server certificate, the server's on its key
exchange), and an RSA check costs Mbed TLS a small fraction of an ECDSA
P-256 one (about 4 ms of the client's CPU a handshake instead of 13), while
the server's one RSA signature adds about a millisecond on its side. The
set is made once a build tree; a set of another kind is made again.
"""

import fcntl
import os
import time

# subprocess and tempfile are imported where the certificates are made: a
# service finds them made nearly always, and its start-up server then
# need not import them.

MODES = ("good", "expired", "wronghost", "untrusted")

_GOOD_SAN = "DNS:localhost,DNS:127.0.0.1,IP:127.0.0.1"
_WRONG_SAN = "DNS:wrong.invalid"


def _run(args, cwd):
    import subprocess
    subprocess.run(["openssl"] + args, cwd=cwd, check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)


# What the files are made of, kept beside them: a set made by an earlier
# version of this file (other keys) is made again rather than used.
KIND = "rsa-2048 sha256 1\n"
_KIND_FILE = "kind"


def _key(cwd, name):
    _run(["genpkey", "-algorithm", "RSA", "-pkeyopt", "rsa_keygen_bits:2048",
          "-out", name], cwd)


def _ca(cwd, stem, cn):
    _key(cwd, stem + ".key")
    _run(["req", "-x509", "-new", "-key", stem + ".key", "-sha256", "-days", "3650",
          "-subj", "/CN=" + cn, "-addext", "basicConstraints=critical,CA:TRUE",
          "-addext", "keyUsage=critical,keyCertSign,cRLSign",
          "-out", stem + ".crt"], cwd)


def _leaf(cwd, stem, ca_stem, cn, san, start=None, end=None):
    _key(cwd, stem + ".key")
    _run(["req", "-new", "-key", stem + ".key", "-subj", "/CN=" + cn, "-out", stem + ".csr"], cwd)
    ext = stem + ".ext"
    with open(os.path.join(cwd, ext), "w") as f:
        f.write("basicConstraints=CA:FALSE\n"
                "keyUsage=critical,digitalSignature\n"
                "extendedKeyUsage=serverAuth\n"
                "subjectAltName=" + san + "\n")
    if start is None:
        _run(["x509", "-req", "-in", stem + ".csr", "-CA", ca_stem + ".crt", "-CAkey", ca_stem + ".key",
              "-CAcreateserial", "-sha256", "-days", "30", "-extfile", ext, "-out", stem + ".crt"], cwd)
        return
    # A validity window in the past needs "openssl ca" and its small database.
    db = stem + ".db"
    open(os.path.join(cwd, db), "w").close()
    conf = stem + ".cnf"
    with open(os.path.join(cwd, conf), "w") as f:
        f.write("[ca]\ndefault_ca=test\n"
                "[test]\n"
                "database=" + db + "\n"
                "new_certs_dir=.\n"
                "certificate=" + ca_stem + ".crt\n"
                "private_key=" + ca_stem + ".key\n"
                "serial=" + stem + ".srl\n"
                "default_md=sha256\n"
                "policy=anything\n"
                "unique_subject=no\n"
                "copy_extensions=none\n"
                "[anything]\ncommonName=supplied\n")
    with open(os.path.join(cwd, stem + ".srl"), "w") as f:
        f.write("1000\n")
    _run(["ca", "-batch", "-config", conf, "-in", stem + ".csr", "-startdate", start,
          "-enddate", end, "-extfile", ext, "-notext", "-out", stem + ".crt"], cwd)


# A set older than this is made again, well before the 30-day leaves expire.
_MAX_AGE_SECONDS = 7 * 24 * 3600


def make_certs(directory):
    """Creates every certificate in `directory` unless a recent set is there.

    Several test processes may share `directory`: a lock file serialises them.
    """
    os.makedirs(directory, exist_ok=True)
    with open(os.path.join(directory, ".lock"), "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        if not is_current(directory):
            _make_all(directory)


def ready(directory):
    """Whether `directory` holds a whole, current set; makes none (waits
    for one being made)."""
    try:
        with open(os.path.join(directory, ".lock"), "a") as lock:
            fcntl.flock(lock, fcntl.LOCK_SH)
            return is_current(directory)
    except OSError:
        return False


def is_current(directory):
    """Whether `directory` holds a set of this kind, recent enough to use
    (make_certs holds the lock while it asks)."""
    ca = os.path.join(directory, "ca.crt")
    try:
        with open(os.path.join(directory, _KIND_FILE)) as f:
            kind = f.read()
        age = time.time() - os.path.getmtime(ca)
    except OSError:
        return False
    return kind == KIND and age < _MAX_AGE_SECONDS


def _make_all(directory):
    # Build in a private directory and move the results in, so that two
    # processes sharing `directory` never see half-written files.
    import tempfile
    with tempfile.TemporaryDirectory(dir=directory) as work:
        _ca(work, "ca", "Quorvane Test CA")
        _ca(work, "otherca", "Untrusted Test CA")
        _leaf(work, "good", "ca", "127.0.0.1", _GOOD_SAN)
        _leaf(work, "expired", "ca", "127.0.0.1", _GOOD_SAN,
              start="20200101000000Z", end="20200201000000Z")
        _leaf(work, "wronghost", "ca", "wrong.invalid", _WRONG_SAN)
        _leaf(work, "untrusted", "otherca", "127.0.0.1", _GOOD_SAN)
        with open(os.path.join(work, _KIND_FILE), "w") as f:
            f.write(KIND)
        names = [_KIND_FILE, "ca.crt", "ca.key"] + [m + s for m in MODES for s in (".crt", ".key")]
        # The CA certificate goes last: its presence marks a complete set.
        for name in sorted(names, key=lambda n: n == "ca.crt"):
            os.replace(os.path.join(work, name), os.path.join(directory, name))


if __name__ == "__main__":
    import sys
    make_certs(sys.argv[1] if len(sys.argv) > 1 else ".")
