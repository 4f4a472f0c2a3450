"""Test certificates for the loopback fake service, made with the openssl CLI.

make_certs(directory) creates (once; existing files are kept):
  ca.crt / ca.key                 the test CA that clients are told to trust
  good.crt / good.key             server certificate for 127.0.0.1 and localhost
  expired.crt / expired.key       same names, signed by the test CA, validity in the past
  wronghost.crt / wronghost.key   signed by the test CA for another host name only
  untrusted.crt / untrusted.key   right names, signed by a CA nobody trusts
Keys are P-256 so that generation stays fast.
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


def _key(cwd, name):
    _run(["genpkey", "-algorithm", "EC", "-pkeyopt", "ec_paramgen_curve:P-256",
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
        ca = os.path.join(directory, "ca.crt")
        if os.path.exists(ca) and time.time() - os.path.getmtime(ca) < _MAX_AGE_SECONDS:
            return
        _make_all(directory)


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
        names = ["ca.crt", "ca.key"] + [m + s for m in MODES for s in (".crt", ".key")]
        # The CA certificate goes last: its presence marks a complete set.
        for name in sorted(names, key=lambda n: n == "ca.crt"):
            os.replace(os.path.join(work, name), os.path.join(directory, name))


if __name__ == "__main__":
    import sys
    make_certs(sys.argv[1] if len(sys.argv) > 1 else ".")
